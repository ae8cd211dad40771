// SPDX-License-Identifier: MIT
#pragma once
// How the companion gets a battery's limit written: straight into the files of a test tree, or
// through the privileged helper (pkexec) for the real /sys, whose files are root's. Both find the
// battery's driver and write through it, so the same rules hold on either side.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "App/Companion/ChargeLimit/AttributeWriting.hpp"
#include "App/Companion/ChargeLimit/LimitInterface.hpp"

namespace companion {

// One battery's order: a limit for its driver, or a charge behaviour (auto, inhibit-charge).
struct LimitOrder {
  std::string battery;
  std::optional<LimitRequest> limit;
  std::optional<std::string> behaviour;
};

// Carries out an order; throws LimitError.
using LimitWriter = std::function<void(const LimitOrder&)>;

// Finds the battery's interface below ROOT and writes the order through it, checking it against
// the driver's values and files. Throws LimitError.
void carryOutOrder(const std::filesystem::path& root, const LimitOrder& order,
                   const AttributeStore& store = storeAttribute);

// Writes below the sysfs root itself (a test tree); `store` stands for the drivers.
LimitWriter directWriter(const std::filesystem::path& sysfsRoot,
                         AttributeStore store = storeAttribute);

// Runs `pkexec HELPER BATTERY START END [TYPE]` or `pkexec HELPER BATTERY behaviour WORD`.
LimitWriter helperWriter(const std::filesystem::path& helperProgram);

}  // namespace companion
