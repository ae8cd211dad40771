// SPDX-License-Identifier: MIT
#pragma once
// The URL handlers that the window's controls start, waited for in the main loop rather than
// in place, so that the window stays live meanwhile, but kept as `press` keeps its one: each
// has the opener's time limit (then SIGTERM, and SIGKILL after a grace), its failure is one
// line on standard error, and a stop signal that reaches the window is passed on to those
// still running. They run in the user's environment, not in what the window set for itself.
#include <glib.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/URL.hpp"
#include "Platform/Foundation/URLOpener.hpp"

namespace host::window {

// Variables the program changed in its own environment, with the user's values (absent:
// unset), to be put back for the programs it starts.
using UserEnvironment = std::map<std::string, std::optional<std::string>>;

class HandlerRuns {
 public:
  HandlerRuns(UserEnvironment user, std::function<void(const std::string&)> report);
  ~HandlerRuns();
  HandlerRuns(const HandlerRuns&) = delete;
  HandlerRuns& operator=(const HandlerRuns&) = delete;

  // Starts `opener`'s handler for `url`. Throws fnd::URLOpenError when it cannot start.
  void open(const fnd::URLOpener& opener, const fnd::URL& url);
  // Sends `signal` to every handler still running.
  void passOn(int signal);

 private:
  struct Run {
    HandlerRuns* owner;
    pid_t pid;
    fnd::URLOpener opener;
    fnd::URL url;
    guint watch = 0, timer = 0;
    bool timedOut = false;
  };
  static void onExit(GPid pid, gint status, gpointer run);
  static gboolean onTimeLimit(gpointer run);

  UserEnvironment user_;
  std::function<void(const std::string&)> report_;
  std::map<pid_t, std::unique_ptr<Run>> runs_;
};

}  // namespace host::window
