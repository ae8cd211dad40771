// SPDX-License-Identifier: MIT
#pragma once
// Follows the battery widget's timeline in a GLib main loop, with the same schedule and folder
// watch as `watch`: each entry is shown when its date comes, the entry on show again when its
// snapshot turns stale, the provider is asked again as the reload policy says and at once when
// snapshot.json is created, replaced, written or removed. Idle, it holds one timeout (the next
// due moment) and the inotify descriptor, and uses no CPU.
#include <glib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Host/Watch/WatchFolder.hpp"
#include "Host/Watch/WatchSchedule.hpp"
#include "Platform/Foundation/Date.hpp"
#include "Platform/WidgetKit/TimelineProvider.hpp"
#include "Platform/WidgetKit/WidgetFamily.hpp"

namespace host::window {

class TimelineFollower {
 public:
  // The entry to show now (its view is to be built with the clock at about `at`).
  using Show = std::function<void(const wk::AnyEntry& entry, fnd::Date at)>;
  // The provider was asked again; what it reads (such as a control's state) may have changed.
  using Reloaded = std::function<void()>;
  // A problem that does not stop the window, in one line.
  using Warn = std::function<void(const std::string& message)>;
  // An error it cannot go on from (the provider failed, say), in one line; it has stopped.
  using Failed = std::function<void(const std::string& message)>;

  // With `placeholder`, the provider's placeholder entry stands in for every timeline.
  TimelineFollower(bool placeholder, Show show, Reloaded reloaded, Warn warn, Failed failed);
  ~TimelineFollower();
  TimelineFollower(const TimelineFollower&) = delete;
  TimelineFollower& operator=(const TimelineFollower&) = delete;

  // Watches the snapshot's folder and asks for the first timeline.
  void start(wk::WidgetFamily family);
  // The family that the provider is told of from the next request on.
  void setFamily(wk::WidgetFamily family) { family_ = family; }
  // The entry on show, if any.
  const wk::AnyEntry* shown() const;

 private:
  gboolean onTimeout();
  gboolean onFolder(gint fd, GIOCondition condition);

  // Does what is due, shows the latest entry that came due, and waits for the next moment.
  void step();
  // step() from the main loop, where nothing may be thrown: a failure stops the following.
  void stepOrStop();
  void reload(const std::string& why);
  void armTimer();
  void stopWatchingFolder();

  bool placeholder_;
  Show show_;
  Reloaded reloaded_;
  Warn warn_;
  Failed failed_;
  wk::WidgetFamily family_ = wk::WidgetFamily::systemSmall;
  watch::Schedule schedule_;
  std::vector<wk::AnyEntry> entries_;
  std::optional<std::size_t> shown_;
  std::optional<watch::FolderWatch> folder_;
  guint timer_ = 0;
  guint folderSource_ = 0;
};

}  // namespace host::window
