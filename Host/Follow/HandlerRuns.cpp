// SPDX-License-Identifier: MIT
#include "Host/Follow/HandlerRuns.hpp"

#include <signal.h>

#include <cmath>
#include <vector>

#include "Host/Follow/MainLoopCallback.hpp"

// The process's own environment, copied to build each handler's environment.
extern char** environ;

namespace host::window {
namespace {

// Rounds up, so 1.2 ms becomes 2 and no timer fires before its limit.
guint milliseconds(std::chrono::duration<double> d) {
  return static_cast<guint>(std::ceil(std::chrono::duration<double, std::milli>(d).count()));
}

}  // namespace

HandlerRuns::HandlerRuns(UserEnvironment user, std::function<void(const std::string&)> report)
    : user_(std::move(user)), report_(std::move(report)) {}

HandlerRuns::~HandlerRuns() {
  // Handlers still running go on by themselves; only our watch on them ends.
  for (auto& [pid, run] : runs_) {
    // The sources must go, since their data points at Runs that are freed together with runs_.
    if (run->watch != 0) g_source_remove(run->watch);
    if (run->timer != 0) g_source_remove(run->timer);
  }
}

void HandlerRuns::open(const fnd::URLOpener& opener, const fnd::URL& url) {
  std::vector<std::string> environment;
  // An inherited variable is kept unless the user map names it; a named one gets the user's value
  // below, or is left out when that value is absent (unset).
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (user_.count(entry.substr(0, entry.find('='))) == 0) environment.push_back(entry);
  }
  for (const auto& [name, value] : user_) {
    if (value) environment.push_back(name + "=" + *value);
  }
  const pid_t pid = opener.start(url, environment);
  // Heap-allocated so that the pointer handed to both sources stays fixed until onExit erases the
  // entry.
  auto run = std::make_unique<Run>(Run{this, pid, opener, url});
  run->watch = g_child_watch_add(pid, sourceCallback<&HandlerRuns::onExit>(), run.get());
  run->timer =
      g_timeout_add(milliseconds(opener.timeLimit()), sourceCallback<&HandlerRuns::onTimeLimit>(), run.get());
  runs_[pid] = std::move(run);
}

void HandlerRuns::passOn(int signal) {
  for (const auto& [pid, run] : runs_) ::kill(pid, signal);
}

void HandlerRuns::onExit(GPid pid, gint status, gpointer data) {
  auto* run = static_cast<Run*>(data);
  g_spawn_close_pid(pid);
  // The exit ends the time limit; removing the pending timer keeps onTimeLimit from reaching the
  // freed Run.
  if (run->timer != 0) g_source_remove(run->timer);
  const std::string why = run->opener.failure(run->url, status, run->timedOut);
  HandlerRuns* owner = run->owner;
  // The owner is read before the erase because erasing frees the Run, and the report comes after
  // it.
  owner->runs_.erase(run->pid);  // `run` is gone from here on
  if (!why.empty()) owner->report_(why);
}

gboolean HandlerRuns::onTimeLimit(gpointer data) {
  auto* run = static_cast<Run*>(data);
  // A second firing means the grace after SIGTERM has passed, so the handler is killed outright.
  if (run->timedOut) {
    ::kill(run->pid, SIGKILL);
    run->timer = 0;
    return G_SOURCE_REMOVE;
  }
  run->timedOut = true;
  ::kill(run->pid, SIGTERM);
  // The new timer's id replaces that of the current one, which ends by returning G_SOURCE_REMOVE,
  // so onExit always removes the pending timer.
  run->timer =
      g_timeout_add(milliseconds(fnd::URLOpener::stopGrace), sourceCallback<&HandlerRuns::onTimeLimit>(), run);
  return G_SOURCE_REMOVE;
}

}  // namespace host::window
