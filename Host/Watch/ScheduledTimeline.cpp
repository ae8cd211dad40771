// SPDX-License-Identifier: MIT
#include "Host/Watch/ScheduledTimeline.hpp"

#include "App/Widget/Views/Layouts.hpp"
#include "Host/HostBundle.hpp"

namespace host::watch {

std::vector<ScheduledEntry> scheduledEntries(const std::vector<wk::AnyEntry>& entries) {
  std::vector<ScheduledEntry> scheduled;
  scheduled.reserve(entries.size());
  for (const wk::AnyEntry& any : entries) {
    const pellora::Entry& e = entryOf(any);
    ScheduledEntry s{e.date, std::nullopt};
    // The look changes once the snapshot's update time plus staleAfterSeconds has passed; entries
    // without a snapshot get no such moment.
    if (e.snapshot) s.changesAfter = e.snapshot->updated + fnd::Seconds{pellora::staleAfterSeconds};
    scheduled.push_back(s);
  }
  return scheduled;
}

bool dimmedAt(const wk::AnyEntry& entry, fnd::Date at) {
  const pellora::Entry& e = entryOf(entry);
  // The comparison is strict, so at the changesAfter moment of scheduledEntries the entry is still
  // drawn fresh, and it dims only after that.
  return e.snapshot && (at - e.snapshot->updated).count() > pellora::staleAfterSeconds;
}

}  // namespace host::watch
