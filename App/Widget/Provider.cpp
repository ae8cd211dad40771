// SPDX-License-Identifier: MIT
#include "App/Widget/Provider.hpp"

#include <optional>
#include <vector>

#include "Platform/Foundation/Clock.hpp"

namespace pellora {
namespace {

// Gives nothing when the file cannot be loaded, and callers treat that as "no snapshot".
std::optional<WidgetSnapshot> readSnapshot() {
  return WidgetSnapshot::load(WidgetSnapshot::fileURL());
}

}  // namespace

// Never touches the file, so it returns at once with the placeholder's own percent.
Entry Provider::placeholder(const wk::TimelineProviderContext&) const {
  const Date now = fnd::Clock::now();
  WidgetSnapshot snapshot = WidgetSnapshot::placeholder();
  const std::int64_t percent = snapshot.percent;
  return Entry{now, std::move(snapshot), percent};
}

void Provider::getSnapshot(const wk::TimelineProviderContext& in,
                           const std::function<void(Entry)>& completion) const {
  std::optional<WidgetSnapshot> snapshot;
  // Previews skip the file and always show the placeholder.
  if (!in.isPreview) snapshot = readSnapshot();
  if (!snapshot) snapshot = WidgetSnapshot::placeholder();
  const Date now = fnd::Clock::now();  // read after the file, as late as possible
  const std::int64_t percent = snapshot->percent;
  completion(Entry{now, std::move(snapshot), percent});
}

void Provider::getTimeline(const wk::TimelineProviderContext&,
                           const std::function<void(wk::Timeline<Entry>)>& completion) const {
  const Date now = fnd::Clock::now();
  // The optional is wrapped once, so all twelve entries below share this one copy. `!snapshot`
  // tests whether it is absent.
  const fnd::SharedValue<WidgetSnapshot> snapshot = readSnapshot();
  if (!snapshot) {
    // With no snapshot there is one entry with no data and percent 0, and a new timeline is
    // requested 1800 s later.
    completion(wk::Timeline<Entry>({Entry{now, std::nullopt, 0}},
                                   wk::TimelineReloadPolicy::after(now + Seconds{retryWithoutSnapshot})));
    return;
  }
  std::vector<Entry> entries;
  entries.reserve(entryCount);
  for (int i = 0; i < entryCount; ++i) {
    // For i from 0 to 11 the dates are now, +5 min, and so on up to +55 min. Each entry carries
    // the charge projected for its own date.
    const Date date = now + Seconds{i * entrySpacing};
    entries.push_back(Entry{date, snapshot, snapshot->projectedPercent(date)});
  }
  // atEnd asks the platform for a new timeline after the last entry, so the file is read again
  // roughly hourly.
  completion(wk::Timeline<Entry>(std::move(entries), wk::TimelineReloadPolicy::atEnd));
}

}  // namespace pellora
