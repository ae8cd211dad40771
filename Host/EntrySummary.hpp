// SPDX-License-Identifier: MIT
#pragma once
// What the tray item and the status-bar line say of a timeline entry, in the widget's own
// words: the percent on show, the mode's title and the time line, with the minutes left counted
// down to the entry's date as the percent is projected to it. Without a snapshot, the words of
// the widget's empty state.
#include <cstdint>
#include <optional>
#include <string>

#include "App/Widget/Entry.hpp"
#include "Platform/UI/Style.hpp"

namespace host {

struct EntrySummary {
  std::optional<std::int64_t> percent;  // the entry's projected percent; absent without a snapshot
  std::string mode;                     // the mode's name ("onBattery"), or "empty"
  std::string line;                     // "71% · 5h 15m left"
  std::string details;                  // "71% · On battery · 5h 15m left"
  ui::Color tint;                       // the level bar's; the secondary level without a snapshot
  bool low = false;                     // on battery with the charge in the red
  bool operator==(const EntrySummary&) const = default;
};

EntrySummary summarize(const pellora::Entry& entry);

// The snapshot's minutes to the limit or to empty at `at`: fewer by the whole minutes (halves
// up) since it was taken, never below 0. A snapshot taken after `at`, or without minutes above
// 0, keeps what it says.
std::optional<std::int64_t> minutesLeftAt(const pellora::WidgetSnapshot& s, pellora::Date at);

}  // namespace host
