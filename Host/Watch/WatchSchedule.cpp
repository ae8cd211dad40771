// SPDX-License-Identifier: MIT
#include "Host/Watch/WatchSchedule.hpp"

#include <algorithm>
#include <utility>

namespace host::watch {

// Only the first request before a reload counts: "start" followed by a file change still logs
// "start".
void Schedule::requestReload(std::string why) {
  if (reloadRequested_) return;
  reloadRequested_ = true;
  requestWhy_ = std::move(why);
}

void Schedule::replace(std::vector<ScheduledEntry> entries, wk::TimelineReloadPolicy policy,
                       fnd::Date at) {
  entries_ = std::move(entries);
  // Start at the current entry: the last one whose date has come, or the first.
  nextEntry_ = 0;
  // Example: entries at 10:00, 10:15 and 10:30 arriving at 10:20 start at index 1; arriving at
  // 9:50 they start at 0.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].date <= at) nextEntry_ = i;
  }
  // Nothing of the new timeline is shown yet, a held retry is released and a pending request
  // counts as settled by this answer.
  shown_.reset();
  retryHeld_ = false;
  reloadRequested_ = false;
  requestWhy_.clear();

  // Example: replaced at 10:00:00, no policy reload comes before 10:01:00.
  const fnd::Date earliest = at + fnd::Seconds{minimumReloadInterval};
  reloadAt_.reset();
  switch (policy.kind()) {
    case wk::TimelineReloadPolicy::Kind::atEnd:
      // An empty timeline reloads after the minimum interval, any other at its last entry's date
      // but not before that interval.
      reloadAt_ = entries_.empty() ? earliest : std::max(entries_.back().date, earliest);
      reloadWhy_ = "end of timeline";
      break;
    case wk::TimelineReloadPolicy::Kind::after:
      // A policy without a date reloads after the minimum interval.
      reloadAt_ = std::max(policy.date().value_or(earliest), earliest);
      reloadWhy_ = "reload date";
      break;
    // No policy reload: only requests and a clock set back ask again.
    case wk::TimelineReloadPolicy::Kind::never:
      break;
  }
}

void Schedule::rendered(std::size_t entry, fnd::Date at) {
  shown_ = entry;
  shownAt_ = at;
  // A restyle of an earlier entry leaves the position in the timeline as it is.
  if (entry >= nextEntry_) nextEntry_ = entry + 1;
}

void Schedule::renderFailed() { retryHeld_ = true; }

// Example: an entry dated 10:00:00 shown at 10:00:01; at 9:59:56 the clock is within the 5 s
// margin, at 9:59:54 it counts as set back.
bool Schedule::clockSetBack(fnd::Date now) const {
  if (!shown_) return false;
  const fnd::Date date = entries_[*shown_].date;
  // An entry shown before its date (a timeline's first, none having come) says nothing.
  return shownAt_ >= date && now < date - fnd::Seconds{clockSetBackMargin};
}

std::optional<Action> Schedule::nextRender() const {
  // A held retry stops renders and restyles alike until wokeUp; an entry date already past makes
  // the render due at once.
  if (retryHeld_ || nextEntry_ >= entries_.size()) return std::nullopt;
  return Action{ActionKind::render, entries_[nextEntry_].date, nextEntry_, {}};
}

std::optional<Action> Schedule::nextRestyle() const {
  if (retryHeld_ || !shown_) return std::nullopt;
  const std::optional<fnd::Date>& change = entries_[*shown_].changesAfter;
  // Rendered after the change already: it shows the changed look.
  if (!change || shownAt_ > *change) return std::nullopt;
  // Example: a snapshot that turns stale at 12:00:00 is rendered again at 12:00:00.001.
  return Action{ActionKind::restyle, *change + fnd::Seconds{changeMargin}, *shown_, {}};
}

std::optional<Action> Schedule::next(fnd::Date now) const {
  // A request outranks every dated action and is due at `now`.
  if (reloadRequested_) return Action{ActionKind::reload, now, 0, requestWhy_};

  std::vector<Action> candidates;
  const std::optional<Action> render = nextRender();
  if (render) candidates.push_back(*render);
  std::optional<Action> reload;
  if (reloadAt_) reload = Action{ActionKind::reload, *reloadAt_, 0, reloadWhy_};
  if (reload) candidates.push_back(*reload);
  // A render or reload that is due as well replaces the entry on show anyway.
  if (const std::optional<Action> restyle = nextRestyle()) {
    const bool superseded =
        (render && render->due <= now) || (reload && reload->due <= now);
    if (!superseded) candidates.push_back(*restyle);
  }
  if (stopAt_) candidates.push_back(Action{ActionKind::stop, *stopAt_, 0, {}});

  if (candidates.empty()) return std::nullopt;
  // Ties go to the earlier ActionKind, so at one moment a render precedes a restyle, a reload and
  // a stop.
  return *std::min_element(candidates.begin(), candidates.end(),
                           [](const Action& a, const Action& b) {
                             if (a.due != b.due) return a.due < b.due;
                             return a.kind < b.kind;
                           });
}

}  // namespace host::watch
