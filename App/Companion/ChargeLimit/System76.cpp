// SPDX-License-Identifier: MIT
// System76 laptops (system76_acpi): start and end thresholds.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findSystem76(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = batteryFolderOf(battery.name);
  // Both the loaded module and the battery's end threshold file must be present, or the driver is
  // not offered.
  if (!tree.hasModule("system76_acpi") || !tree.exists(folder + "/" + endThresholdFile))
    return std::nullopt;
  // The start is given 0 to 99 and the end 1 to 100, and the interface is labelled with the module
  // name and a title.
  LimitInterface limit =
      named(thresholdInterface(tree, battery, startAndEnd({{0, 99}}, {{1, 100}})), "system76_acpi",
            "System76");
  addBehaviour(limit, tree);
  return limit;
}

}  // namespace companion
