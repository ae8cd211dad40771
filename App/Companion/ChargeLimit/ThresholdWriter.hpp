// SPDX-License-Identifier: MIT
#pragma once
// How the companion gets thresholds written: straight into the files of a test tree, or through
// the privileged helper (pkexec) for the real /sys, whose files are root's.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "App/Companion/ChargeLimit/ThresholdFiles.hpp"

namespace companion {

// Writes one battery's thresholds and returns what its driver kept. Throws ThresholdError.
using ThresholdWriter =
    std::function<Thresholds(const std::string& battery, std::int64_t start, std::int64_t end)>;

// Writes the files under SYSFS/class/power_supply/BATTERY itself.
ThresholdWriter directWriter(const std::filesystem::path& sysfsRoot);

// Runs `pkexec HELPER BATTERY START END` and reads the kept values from its output.
ThresholdWriter helperWriter(const std::filesystem::path& helperProgram);

}  // namespace companion
