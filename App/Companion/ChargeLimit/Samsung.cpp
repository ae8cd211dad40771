// SPDX-License-Identifier: MIT
// Samsung laptops (samsung-laptop): the battery life extender, 1 to stop charging at about 80
// percent as the firmware decides, 0 for none.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findSamsung(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = "devices/platform/samsung";
  if (!tree.exists(folder + "/battery_life_extender")) return std::nullopt;
  LimitInterface limit =
      named(platformInterface(battery, switchShape(folder, "battery_life_extender", 80)),
            "samsung-laptop", "Samsung battery life extender");
  limit.firmwareChoosesLevel = true;
  return limit;
}

}  // namespace companion
