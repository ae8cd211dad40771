// SPDX-License-Identifier: MIT
#include "App/Companion/Program/Daemon.hpp"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ostream>

#include "App/Companion/System/SleepClock.hpp"
#include "App/Companion/System/MessageText.hpp"

namespace companion {
namespace {

void logProblem(std::ostream& log, const std::optional<std::string>& problem) {
  if (problem) log << "pellora: " << oneLine(*problem) << std::endl;
}

// However the loop is left (a stop signal, an exception), every battery the daemon held may
// charge again.
class HoldGuard {
 public:
  HoldGuard(Companion& companion, std::ostream& log) : companion_(companion), log_(log) {
    logProblem(log_, companion_.startHolding());
  }
  ~HoldGuard() {
    try {
      logProblem(log_, companion_.stopHolding());
    } catch (...) {
    }
  }
  HoldGuard(const HoldGuard&) = delete;
  HoldGuard& operator=(const HoldGuard&) = delete;

 private:
  Companion& companion_;
  std::ostream& log_;
};

}  // namespace

int runDaemon(Companion& companion, const std::function<pellora::Date()>& clock,
              double intervalSeconds, std::ostream& log) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  // Blocked, so they arrive only in the wait below: a tick is never cut short.
  sigprocmask(SIG_BLOCK, &signals, nullptr);

  using steady = std::chrono::steady_clock;
  const auto interval = std::chrono::duration_cast<steady::duration>(
      std::chrono::duration<double>(intervalSeconds));
  auto next = steady::now();
  std::string lastProblem;
  const HoldGuard guard(companion, log);
  ResumeWatch resume;
  for (;;) {
    if (resume.resumedSinceLastLook()) companion.rewriteForgetfulDrivers();
    const TickOutcome t = companion.tick(clock());
    std::string problem = t.error.value_or(t.reading ? "" : t.why);
    if (problem != lastProblem && !problem.empty()) log << "pellora: " << oneLine(problem) << std::endl;
    lastProblem = std::move(problem);

    next += interval;
    if (next < steady::now()) next = steady::now();  // after a suspend: no burst of ticks
    // The signals are looked at after every tick, even one that outlasted the interval (a
    // wait of no time then), so that a slow tick never keeps the daemon from stopping.
    for (;;) {
      const auto left = std::max(std::chrono::nanoseconds(0),
                                 std::chrono::duration_cast<std::chrono::nanoseconds>(next - steady::now()));
      timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                       static_cast<long>(left.count() % 1000000000)};
      const int sig = sigtimedwait(&signals, nullptr, &timeout);
      if (sig == SIGTERM || sig == SIGINT) return 0;
      if (sig == SIGHUP) companion.reloadState();
      if (sig < 0 && errno == EAGAIN) break;
    }
  }
}

}  // namespace companion
