// SPDX-License-Identifier: MIT
#pragma once
// The shapes that driver families share, so that each family's file says only what is its own:
// a battery's threshold files, one file of a platform device, and the battery's charge types.
#include <functional>
#include <optional>
#include <string>

#include "App/Companion/ChargeLimit/LimitInterface.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"

namespace companion {

inline constexpr const char* startThresholdFile = "charge_control_start_threshold";
inline constexpr const char* endThresholdFile = "charge_control_end_threshold";

// class/power_supply/NAME
std::string batteryFolderOf(const std::string& battery);

// The battery's end threshold in END_FILE, and a start threshold in START_FILE where `startKeeps`
// is given (written in the order that keeps start below end at every step). A start file that is
// not written (one the driver derives or ignores) is still shown.
struct ThresholdShape {
  std::string startFile = startThresholdFile;
  std::string endFile = endThresholdFile;
  KeptValues keeps{{1, 100}};
  std::optional<KeptValues> startKeeps;
};
// The standard files: the end alone, or the start too.
ThresholdShape endOnly(KeptValues keeps);
ThresholdShape startAndEnd(KeptValues startKeeps, KeptValues keeps);
LimitInterface thresholdInterface(const SysfsTree& tree, const PowerSupply& battery,
                                  const ThresholdShape& shape);

// One file of a platform device that holds the limit as a whole: `encode` turns a kept end into
// what the file takes, `decode` reads the end back from what it shows.
struct PlatformShape {
  std::string folder;  // relative to the sysfs root
  std::string file;
  KeptValues keeps;
  std::function<std::string(const LimitRequest&)> encode;
  std::function<std::optional<std::int64_t>(const std::string&)> decode;
};
LimitInterface platformInterface(const PowerSupply& battery, const PlatformShape& shape);

// A switch: "1" for a limit (shown as `level`), "0" for none.
PlatformShape switchShape(std::string folder, std::string file, std::int64_t level);

// The battery's charge_types: `on` for a limit, `off` (or the type to go back to) for none.
LimitInterface chargeTypeInterface(const PowerSupply& battery, std::string on, std::string off);

// Adds charge_behaviour when the battery offers inhibit-charge there.
void addBehaviour(LimitInterface& limit, const SysfsTree& tree);

// Fills in the driver's names.
LimitInterface named(LimitInterface limit, std::string driver, std::string title);

// A whole percent from a driver's file; garbage and values outside LOWEST–100 are none.
std::optional<std::int64_t> percentIn(const std::optional<std::string>& text,
                                      std::int64_t lowest = 0);

}  // namespace companion
