// SPDX-License-Identifier: MIT
#pragma once
// Noticing that the machine slept: CLOCK_BOOTTIME counts a suspend and CLOCK_MONOTONIC does not,
// so the gap between them grows by each sleep's length.
#include <functional>
#include <optional>

namespace companion {

// Seconds spent suspended since boot; no value when a clock cannot be read.
std::optional<double> secondsAsleep();

class ResumeWatch {
 public:
  explicit ResumeWatch(std::function<std::optional<double>()> asleep = secondsAsleep)
      : asleep_(std::move(asleep)) {}
  // Whether the machine slept since the last look (the first look, and a look without a
  // reading, say no).
  bool resumedSinceLastLook();

 private:
  std::function<std::optional<double>()> asleep_;
  std::optional<double> last_;
};

}  // namespace companion
