// SPDX-License-Identifier: MIT
// ThinkPads (thinkpad_acpi): start 0–99 and end 1–100, the start never above the end; kernels
// before 5.9 name the files charge_start_threshold and charge_stop_threshold. charge_behaviour
// offers inhibit-charge on most models.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findThinkPad(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = batteryFolderOf(battery.name);
  ThresholdShape shape = startAndEnd({{0, 99}}, {{1, 100}});
  const char* title = "ThinkPad";
  if (tree.hasModule("thinkpad_acpi") && tree.exists(folder + "/" + endThresholdFile)) {
    // the kernel's standard names
  } else if (tree.exists(folder + "/charge_stop_threshold")) {
    shape.startFile = "charge_start_threshold";
    shape.endFile = "charge_stop_threshold";
    title = "ThinkPad (older kernel)";
  } else {
    return std::nullopt;
  }
  LimitInterface limit = named(thresholdInterface(tree, battery, shape), "thinkpad_acpi", title);
  addBehaviour(limit, tree);
  return limit;
}

}  // namespace companion
