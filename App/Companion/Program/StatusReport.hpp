// SPDX-License-Identifier: MIT
#pragma once
// `pellora status`: the batteries found, each one's charge-limit driver with what it keeps and
// holds, the wanted limit, a running full charge and its deadline, and whether the driver keeps
// what it was given.
#include <string>
#include <vector>

#include "App/Companion/ChargeLimit/ChargeControl.hpp"
#include "App/Companion/Readings/BatteryReading.hpp"
#include "App/Companion/Program/CompanionState.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"

namespace companion {

struct StatusReport {
  std::vector<PowerSupply> supplies;
  std::vector<FoundLimit> limits;
  std::optional<BatteryReading> reading;
  CompanionState state;
  pellora::Date now;
};

// Throws std::runtime_error when the power supplies cannot be read at all (one line why).
StatusReport makeStatusReport(const std::filesystem::path& sysfs, const CompanionState& state,
                              pellora::Date now);

std::string statusText(const StatusReport& report);
std::string statusJSON(const StatusReport& report);

// "2025-12-09T10:00:00Z"
std::string isoTime(pellora::Date date);

}  // namespace companion
