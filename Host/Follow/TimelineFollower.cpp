// SPDX-License-Identifier: MIT
#include "Host/Follow/TimelineFollower.hpp"

#include "Host/Follow/MainLoopCallback.hpp"

#include <glib-unix.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Host/HostBundle.hpp"
#include "Host/Watch/ScheduledTimeline.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"
#include "Platform/Foundation/Clock.hpp"

namespace host::window {
namespace {

// The longest single wait, as in `watch`: a timeout does not count time the machine spends
// suspended, nor follow changes of the system time; waking now and then bounds how late an
// entry can be after either.
constexpr double longestWaitMilliseconds = 5 * 60 * 1000;

// Due actions done in one turn before the loop looks at input again.
constexpr int actionsPerTurn = 64;

const char* const snapshotFileName = "snapshot.json";

}  // namespace

TimelineFollower::TimelineFollower(bool placeholder, Show show, Reloaded reloaded, Warn warn,
                                   Failed failed)
    : placeholder_(placeholder),
      show_(std::move(show)),
      reloaded_(std::move(reloaded)),
      warn_(std::move(warn)),
      failed_(std::move(failed)) {}

TimelineFollower::~TimelineFollower() {
  if (timer_ != 0) g_source_remove(timer_);
  stopWatchingFolder();
}

void TimelineFollower::start(wk::WidgetFamily family) {
  family_ = family;
  try {
    folder_.emplace(pellora::WidgetSnapshot::folder(), snapshotFileName);
    folderSource_ = g_unix_fd_add(folder_->fd(), G_IO_IN, sourceCallback<&TimelineFollower::onFolder>(), this);
  } catch (const std::system_error& e) {
    warn_(std::string(e.what()) + "; the snapshot is read again only as the timeline says");
  }
  schedule_.requestReload("start");
  step();
}

const wk::AnyEntry* TimelineFollower::shown() const {
  return shown_ ? &entries_.at(*shown_) : nullptr;
}

gboolean TimelineFollower::onTimeout() {
  TimelineFollower* follower = this;
  follower->timer_ = 0;
  follower->stepOrStop();
  return G_SOURCE_REMOVE;
}

gboolean TimelineFollower::onFolder(gint, GIOCondition) {
  TimelineFollower* follower = this;
  std::optional<std::string> changes;
  try {
    changes = follower->folder_->readChanges();
  } catch (const std::system_error& e) {
    follower->warn_(std::string(e.what()) + "; the snapshot is read again only as the timeline says");
    follower->folderSource_ = 0;
    follower->folder_.reset();
    return G_SOURCE_REMOVE;
  }
  if (changes) {
    follower->schedule_.requestReload(*changes);
    follower->stepOrStop();
  }
  return follower->folder_ ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void TimelineFollower::stepOrStop() {
  try {
    step();
  } catch (const std::exception& e) {
    // Without its timer armed again it could only go on showing an old entry as current.
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
    stopWatchingFolder();
    failed_(e.what());
  }
}

void TimelineFollower::step() {
  // Waiting for the dates of a timeline made before the clock went back would freeze the
  // widget until they came again.
  if (schedule_.clockSetBack(fnd::Clock::now())) schedule_.requestReload("clock set back");
  std::optional<std::size_t> show;
  for (int turn = 0; turn < actionsPerTurn; ++turn) {
    const fnd::Date now = fnd::Clock::now();
    const std::optional<watch::Action> action = schedule_.next(now);
    if (!action || action->due > now) break;
    switch (action->kind) {
      case watch::ActionKind::reload:
        reload(action->why);
        show.reset();
        break;
      case watch::ActionKind::render:
      case watch::ActionKind::restyle:
        // Entries that came due together are shown as the last of them: only it stays on
        // screen.
        schedule_.rendered(action->entry, now);
        show = action->entry;
        break;
      case watch::ActionKind::stop:
        break;  // the window has no stop moment
    }
  }
  if (show) {
    shown_ = show;
    show_(entries_.at(*show), fnd::Clock::now());
  }
  armTimer();
}

void TimelineFollower::reload(const std::string&) {
  const wk::StaticConfiguration widget = batteryWidget();
  wk::TimelineProviderContext context;
  context.family = family_;
  wk::Timeline<wk::AnyEntry> timeline =
      placeholder_ ? wk::Timeline<wk::AnyEntry>({widget.provider().placeholder(context)},
                                                wk::TimelineReloadPolicy::never)
                   : widget.provider().timeline(context);
  const fnd::Date at = fnd::Clock::now();
  schedule_.replace(watch::scheduledEntries(timeline.entries), timeline.policy, at);
  entries_ = std::move(timeline.entries);
  shown_.reset();
  reloaded_();
}

void TimelineFollower::armTimer() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = 0;
  const fnd::Date now = fnd::Clock::now();
  const std::optional<watch::Action> next = schedule_.next(now);
  double wait = longestWaitMilliseconds;
  if (next) wait = std::clamp(std::ceil((next->due - now).count() * 1000), 0.0, wait);
  timer_ = g_timeout_add(static_cast<unsigned>(wait), sourceCallback<&TimelineFollower::onTimeout>(), this);
}

void TimelineFollower::stopWatchingFolder() {
  if (folderSource_ != 0) g_source_remove(folderSource_);
  folderSource_ = 0;
  folder_.reset();
}

}  // namespace host::window
