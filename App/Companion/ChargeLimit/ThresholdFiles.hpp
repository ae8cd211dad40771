// SPDX-License-Identifier: MIT
#pragma once
// Writing a battery's charge thresholds (charge_control_start_threshold and
// charge_control_end_threshold) in the order that keeps start below end at every step, and
// reading back what the driver kept. Shared by the companion (on test trees) and by the
// privileged helper (on the real /sys).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace companion {

struct Thresholds {
  std::optional<std::int64_t> start;  // absent when the driver has no start threshold
  std::optional<std::int64_t> end;
};

// Why a write failed, for one line to the user.
class ThresholdError : public std::runtime_error {
 public:
  enum class Kind { permission, refused, missing, other };
  ThresholdError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
  Kind kind;
};

// Writes `end` and, when the battery has a start threshold, `start`, then reads both back.
// The start goes first when it moves down, the end first when the start moves up. Files are
// opened without following symbolic links and never created. Throws ThresholdError.
Thresholds writeThresholds(const std::filesystem::path& batteryFolder, std::int64_t start,
                           std::int64_t end);

// The two files as they read now.
Thresholds readThresholds(const std::filesystem::path& batteryFolder);

}  // namespace companion
