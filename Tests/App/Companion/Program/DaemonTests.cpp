// SPDX-License-Identifier: MIT
// The daemon's loop with ticks that outlast the interval: the stop signals still end it, and
// SIGHUP does not.
#include <signal.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "App/Companion/Program/Daemon.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

// Takes whatever of the daemon's signals is still pending and puts the signal mask back, so
// that nothing reaches the test program after the case.
class SignalMaskGuard {
 public:
  SignalMaskGuard() { ::sigprocmask(SIG_SETMASK, nullptr, &saved_); }
  ~SignalMaskGuard() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    const timespec none{0, 0};
    while (::sigtimedwait(&signals, nullptr, &none) > 0) {
    }
    ::sigprocmask(SIG_SETMASK, &saved_, nullptr);
  }

 private:
  sigset_t saved_;
};

TEST_F(CompanionTest, SignalsStopTheDaemonWhenATickOutlastsTheInterval) {
  struct Case {
    const char* name;
    std::vector<int> signals;  // raised during the ticks 1, 2, …
    int ticks;                 // the ticks it runs before it returns
  };
  const Case cases[] = {
      {"SIGTERM", {SIGTERM}, 1},
      {"SIGINT", {SIGINT}, 1},
      {"SIGHUP re-reads the state and goes on", {SIGHUP, 0, SIGTERM}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SignalMaskGuard guard;
    companion::Companion daemon = makeCompanion();
    int ticks = 0;
    // Each tick takes 20 ms, twenty times the interval; the clock is read once per tick.
    const auto slowClock = [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (ticks == 10) throw std::runtime_error("the daemon did not stop");
      const std::size_t i = static_cast<std::size_t>(ticks++);
      if (i < c.signals.size() && c.signals[i] != 0) ::raise(c.signals[i]);
      return at(ticks);
    };
    std::ostringstream log;
    EXPECT_EQ(companion::runDaemon(daemon, slowClock, 0.001, log), 0);
    EXPECT_EQ(ticks, c.ticks);
  }
}

}  // namespace
}  // namespace companiontest
