// SPDX-License-Identifier: MIT
#include "App/Companion/System/SleepClock.hpp"

#include <time.h>

#include <algorithm>

namespace companion {
namespace {

// Clock readings a few microseconds apart differ by that much; a sleep is far longer.
constexpr double slept = 1.0;

}  // namespace

std::optional<double> secondsAsleep() {
  timespec boot{}, monotonic{};
  if (::clock_gettime(CLOCK_BOOTTIME, &boot) != 0 ||
      ::clock_gettime(CLOCK_MONOTONIC, &monotonic) != 0) {
    return std::nullopt;
  }
  const auto seconds = [](const timespec& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  // Read one after the other, the two may differ by a little less than nothing.
  return std::max(0.0, seconds(boot) - seconds(monotonic));
}

bool ResumeWatch::resumedSinceLastLook() {
  const std::optional<double> now = asleep_();
  if (!now) return false;
  const bool resumed = last_ && *now - *last_ > slept;
  last_ = now;
  return resumed;
}

}  // namespace companion
