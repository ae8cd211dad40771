// SPDX-License-Identifier: MIT
#pragma once
// The kernel's power-supply class as files show it (class/power_supply/NAME/ATTRIBUTE). Every
// attribute that a driver does not give, or gives as garbage, is absent.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace companion {

struct PowerSupply {
  std::string name;                  // the folder's name: BAT0, AC, ucsi-source-psy-USBC000:001
  std::filesystem::path folder;
  std::optional<std::string> type;   // Battery, Mains, USB, …
  std::optional<std::string> scope;  // System, Device, Unknown
  std::optional<std::string> status; // Charging, Discharging, Not charging, Full, Unknown
  std::optional<std::int64_t> online;
  std::optional<std::int64_t> capacity;      // percent
  // Energy-unit drivers, µWh and µW.
  std::optional<std::int64_t> energyNow, energyFull, energyFullDesign, powerNow;
  // Charge-unit drivers, µAh, µA and µV.
  std::optional<std::int64_t> chargeNow, chargeFull, chargeFullDesign, currentNow;
  std::optional<std::int64_t> voltageNow, voltageMinDesign, voltageMaxDesign;
  std::optional<std::int64_t> cycleCount;
  std::optional<std::int64_t> temp;  // tenths of a degree Celsius
  std::optional<std::int64_t> startThreshold, endThreshold;  // charge_control_*_threshold
  std::optional<std::string> chargeBehaviour;  // the selected word of charge_behaviour
  std::optional<std::int64_t> voltageMax, currentMax;  // µV, µA of a USB power source

  bool isBattery() const { return type == "Battery"; }
  // A battery of the machine, not of a mouse or a phone attached to it.
  bool isSystemBattery() const { return isBattery() && scope != "Device"; }
  bool isExternalPower() const;
};

// Every supply under SYSFS/class/power_supply, in name order; none when there is no such folder.
// When the folder cannot be listed, or the process ran out of file descriptors while reading
// it, there is no answer: none, and `failure` (when given) gets one line of the folder and the
// cause, so that such a moment is never taken for a machine without a battery.
std::vector<PowerSupply> readPowerSupplies(const std::filesystem::path& sysfsRoot,
                                           std::string* failure = nullptr);

// SYSFS/class/power_supply
std::filesystem::path powerSupplyFolder(const std::filesystem::path& sysfsRoot);

}  // namespace companion
