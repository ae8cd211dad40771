// SPDX-License-Identifier: MIT
#pragma once
// The GLib main loop of the commands that stay and follow the widget's timeline (tray,
// panel --follow): SIGINT, SIGTERM and SIGHUP end it cleanly, except one that was ignored when
// the program started (nohup, a background job), which stays ignored; a failure reported by
// something running in it ends it too, and run() throws it. SIGPIPE is ignored while it runs,
// so that a reader that went away is a write error rather than death.
#include <glib.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.hpp"

namespace host::follow {

class FollowLoop {
 public:
  // `onSignal`, when given, hears of a stop signal before the loop ends.
  explicit FollowLoop(std::function<void(int signal)> onSignal = {});
  ~FollowLoop();
  FollowLoop(const FollowLoop&) = delete;
  FollowLoop& operator=(const FollowLoop&) = delete;

  // Runs until quit(), fail() or a stop signal. Throws std::runtime_error with the message
  // that fail() was given.
  void run();
  void quit();
  void fail(std::string message);

 private:
  static gboolean onStopSignal(gpointer self);

  GMainLoop* loop_;
  std::function<void(int)> onSignal_;
  std::optional<std::string> failure_;
  struct Stop {
    FollowLoop* loop;
    int signal;
    guint source;
  };
  Stop stops_[3];
  struct sigaction previousPipe_ {};
};

// Puts the clock in place for a command that stays: the system's, or from --now on at real
// speed.
void startClock(const std::optional<fnd::Date>& start);

}  // namespace host::follow
