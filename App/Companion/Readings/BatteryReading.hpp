// SPDX-License-Identifier: MIT
#pragma once
// What the batteries say, summed over every battery of the machine: the values of a snapshot
// that come from the kernel.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/Readings/PowerSupplies.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace companion {

struct BatteryReading {
  std::vector<std::string> batteries;  // the system batteries' names
  std::int64_t percent = 0;
  pellora::WidgetSnapshot::Mode mode = pellora::WidgetSnapshot::Mode::onBattery;
  // The instant: the driver's present rate, and the energy over it.
  std::optional<double> watts;  // the battery's present draw or charge rate
  std::optional<std::int64_t> minutesLeft;
  // What the rate estimator works from, in Wh and W: the energy left and when full (from
  // energy_*, else charge_* at the nominal voltage, else capacity × the full energy), and the
  // driver's own rate counted as that energy counts. Absent when a battery does not give it.
  std::optional<double> energy, energyFull, driverRate;
  std::int64_t limit = 100;     // the limit in force; 100 without one
  std::optional<double> health;
  std::optional<std::int64_t> cycles;
  std::optional<double> temperature;
  std::optional<double> adapterWatts;
  bool externalPower = false;   // a mains or USB supply is online
};

// No value when the machine has no battery of its own (none, or only Device-scope ones), or
// when none of its batteries says how full it is (no readable capacity or energy). The limit is
// `limitInForce` when given (what the charge limit's drivers hold), else the lowest end
// threshold the batteries show.
std::optional<BatteryReading> readBatteries(
    const std::vector<PowerSupply>& supplies,
    std::optional<std::int64_t> limitInForce = std::nullopt);

// Why readBatteries gives no value for these supplies, in one line that names `folder`.
std::string whyNoReading(const std::vector<PowerSupply>& supplies,
                         const std::filesystem::path& folder);

}  // namespace companion
