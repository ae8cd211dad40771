// SPDX-License-Identifier: MIT
// The kernel's standard files under a driver no family knows: the end threshold (1–100) and a
// start threshold where there is one; or charge_behaviour alone, through which the daemon holds
// the limit itself.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findStandard(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = batteryFolderOf(battery.name);
  LimitInterface limit;
  if (tree.exists(folder + "/" + endThresholdFile)) {
    ThresholdShape shape;
    if (tree.exists(folder + "/" + startThresholdFile)) shape.startKeeps = KeptValues{{0, 99}};
    limit = named(thresholdInterface(tree, battery, shape), "", "the battery's driver");
  } else {
    // No threshold: the firmware keeps only "no limit", and charge_behaviour does the rest.
    limit.battery = battery.name;
    limit.batteryFolder = folder;
    limit.driver = "";
    limit.title = "the battery's driver";
    limit.keeps = KeptValues::only({100});
    limit.read = [](const SysfsTree&) {
      return DriverHolds{std::nullopt, 100, std::nullopt, std::nullopt};
    };
    limit.plan = [](const LimitRequest&, const DriverHolds&) {
      return std::vector<AttributeWrite>{};
    };
  }
  addBehaviour(limit, tree);
  if (limit.writable.empty() && !limit.canInhibit) return std::nullopt;
  if (limit.files.rfind(", ", 0) == 0) limit.files.erase(0, 2);
  return limit;
}

}  // namespace companion
