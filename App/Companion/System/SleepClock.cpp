// SPDX-License-Identifier: MIT
#include "App/Companion/System/SleepClock.hpp"

#include <time.h>

namespace companion {
namespace {

// Clock readings a few microseconds apart differ by that much; a sleep is far longer.
constexpr double slept = 1.0;

double clockSeconds(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double secondsAsleep() { return clockSeconds(CLOCK_BOOTTIME) - clockSeconds(CLOCK_MONOTONIC); }

bool ResumeWatch::resumedSinceLastLook() {
  const double now = asleep_();
  const bool resumed = last_ && now - *last_ > slept;
  last_ = now;
  return resumed;
}

}  // namespace companion
