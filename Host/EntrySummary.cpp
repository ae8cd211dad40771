// SPDX-License-Identifier: MIT
#include "Host/EntrySummary.hpp"

#include <cmath>

#include "App/Widget/StatusTexts.hpp"
#include "App/Widget/Views/Tint.hpp"

namespace host {
namespace {

// The words of this summary that are not the widget's status texts.
const char* const separator = " \u00B7 ";
const char* const emptyText = "Open Pellora to start";  // the widget's empty state
const char* const emptyMode = "empty";

}  // namespace

// Example: 90 minutes left, taken at 08:00 and asked at 08:30:40, gives 30.67 elapsed minutes,
// rounded to 31, which leaves 59; asked at 09:45, the 105 minutes reach past 90, so the result is
// 0.
std::optional<std::int64_t> minutesLeftAt(const pellora::WidgetSnapshot& s, pellora::Date at) {
  if (!s.minutesLeft || *s.minutesLeft < 1) return s.minutesLeft;
  const double elapsed =
      std::round((pellora::secondsSince1970(at) - pellora::secondsSince1970(s.updated)) / 60.0);
  // An elapsed time of zero or less, from a snapshot dated at or after `at`, leaves the minutes as
  // the snapshot gives them.
  if (!(elapsed > 0)) return s.minutesLeft;  // NaN too
  if (elapsed >= static_cast<double>(*s.minutesLeft)) return 0;
  return *s.minutesLeft - static_cast<std::int64_t>(elapsed);
}

EntrySummary summarize(const pellora::Entry& entry) {
  EntrySummary summary;
  if (!entry.snapshot) {
    summary.mode = emptyMode;
    summary.line = summary.details = emptyText;
    summary.tint = ui::Color::secondary();
    return summary;
  }
  // Works on a copy, so the projected minutes feed the time line and the tint without changing the
  // entry's own snapshot.
  pellora::WidgetSnapshot now = *entry.snapshot;
  now.minutesLeft = minutesLeftAt(now, entry.date);
  const std::string percent = std::to_string(entry.percent) + "%";
  const std::string time = pellora::timeLine(now);
  summary.percent = entry.percent;
  summary.mode = std::string(pellora::toString(now.mode));
  summary.line = percent + separator + time;
  summary.details = percent + separator + pellora::modeTitle(now) + separator + time;
  summary.tint = pellora::barTint(now);
  // `low` follows from the tint alone: it holds exactly when barTint chose red.
  summary.low = summary.tint == ui::Color::red();
  return summary;
}

}  // namespace host
