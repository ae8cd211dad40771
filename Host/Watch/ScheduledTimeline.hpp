// SPDX-License-Identifier: MIT
#pragma once
// The battery widget's timeline as the schedule sees it, for every host that follows it (the
// picture files of `watch`, the desktop window): each entry's date and the moment after which
// its look changes, and whether an entry is drawn dimmed at a given moment.
#include <vector>

#include "Host/Watch/WatchSchedule.hpp"
#include "Platform/Foundation/Date.hpp"
#include "Platform/WidgetKit/TimelineProvider.hpp"

namespace host::watch {

// An entry with a snapshot changes once the snapshot turns stale.
std::vector<ScheduledEntry> scheduledEntries(const std::vector<wk::AnyEntry>& entries);

// Whether the widget dims `entry` when its view is built with the clock at `at`.
bool dimmedAt(const wk::AnyEntry& entry, fnd::Date at);

}  // namespace host::watch
