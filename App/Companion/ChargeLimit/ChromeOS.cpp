// SPDX-License-Identifier: MIT
// Chromebooks and Framework laptops (cros_charge-control): start and end on embedded
// controllers with command version 3, the end alone on version 2; charge_behaviour offers
// inhibit-charge.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findChromeOS(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = batteryFolderOf(battery.name);
  if (!tree.hasModule("cros_charge_control") || !tree.exists(folder + "/" + endThresholdFile)) {
    return std::nullopt;
  }
  ThresholdShape shape;
  if (tree.exists(folder + "/" + startThresholdFile)) shape.startKeeps = KeptValues{{0, 99}};
  LimitInterface limit = named(thresholdInterface(tree, battery, shape), "cros_charge-control",
                               "Chromebook / Framework");
  addBehaviour(limit, tree);
  return limit;
}

}  // namespace companion
