// SPDX-License-Identifier: MIT
#include "Host/Follow/FollowLoop.hpp"

#include <glib-unix.h>

#include <stdexcept>
#include <utility>

#include "Platform/Foundation/Clock.hpp"

namespace host::follow {

FollowLoop::FollowLoop(std::function<void(int signal)> onSignal)
    : loop_(g_main_loop_new(nullptr, FALSE)), onSignal_(std::move(onSignal)) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int i = 0; i < 3; ++i) {
    // Each Stop points back at this loop for the static callback; copying is deleted, which keeps
    // that pointer valid.
    stops_[i] = {this, signals[i], 0};
    struct sigaction previous {};
    const bool ignored =
        sigaction(signals[i], nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN;
    // Adding a GLib signal source would install a handler of its own, so a signal that was ignored
    // at start gets no source and stays ignored.
    if (!ignored)
      stops_[i].source = g_unix_signal_add(signals[i], &FollowLoop::onStopSignal, &stops_[i]);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // Keeps the previous SIGPIPE action so that the destructor can put it back.
  sigaction(SIGPIPE, &ignore, &previousPipe_);
}

FollowLoop::~FollowLoop() {
  for (const Stop& stop : stops_) {
    if (stop.source != 0) g_source_remove(stop.source);
  }
  sigaction(SIGPIPE, &previousPipe_, nullptr);
  g_main_loop_unref(loop_);
}

void FollowLoop::run() {
  g_main_loop_run(loop_);
  if (failure_) throw std::runtime_error(*failure_);
}

void FollowLoop::quit() { g_main_loop_quit(loop_); }

void FollowLoop::fail(std::string message) {
  // The first failure is kept and later messages are dropped, but each call still quits.
  if (!failure_) failure_ = std::move(message);
  quit();
}

gboolean FollowLoop::onStopSignal(gpointer data) {
  const auto* stop = static_cast<Stop*>(data);
  if (stop->loop->onSignal_) stop->loop->onSignal_(stop->signal);
  stop->loop->quit();
  // The source stays attached, so a second stop signal during shutdown calls onSignal and quits
  // again; the destructor removes it.
  return G_SOURCE_CONTINUE;
}

void startClock(const std::optional<fnd::Date>& start) {
  // Resets to the system clock first, so a simulated clock left from before is replaced even
  // without --now.
  fnd::Clock::useSystem();
  if (start) fnd::Clock::setSimulated(*start, 1);
}

}  // namespace host::follow
