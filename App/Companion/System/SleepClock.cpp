// SPDX-License-Identifier: MIT
#include "App/Companion/System/SleepClock.hpp"

#include <time.h>

#include <algorithm>

namespace companion {

std::optional<double> secondsAsleep() {
  timespec boot{}, monotonic{};
  if (::clock_gettime(CLOCK_BOOTTIME, &boot) != 0 || ::clock_gettime(CLOCK_MONOTONIC, &monotonic) != 0) {
    return std::nullopt;
  }
  const auto seconds = [](const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; };
  // Read one after the other, the two may differ by a little less than nothing.
  return std::max(0.0, seconds(boot) - seconds(monotonic));
}

}  // namespace companion
