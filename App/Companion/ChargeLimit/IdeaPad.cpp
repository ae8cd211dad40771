// SPDX-License-Identifier: MIT
// Lenovo IdeaPads and Legions (ideapad-laptop): conservation mode, where the firmware picks the
// level (about 60 or 80 percent, by model). Newer kernels show it as the battery's charge_types
// ("[Standard] Long_Life"), older ones as the platform device's conservation_mode (1 on, 0 off).
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findIdeaPad(const SysfsTree& tree, const PowerSupply& battery) {
  const auto types = tree.line(batteryFolderOf(battery.name) + "/charge_types");
  if (types && parseChoices(*types).offers("Long_Life")) {
    return named(chargeTypeInterface(battery, "Long_Life", "Standard"), "ideapad-laptop",
                 "Lenovo conservation mode");
  }
  const std::string drivers = "bus/platform/drivers/ideapad_acpi";
  for (const std::string& device : tree.names(drivers)) {
    const std::string folder = drivers + "/" + device;
    if (device.rfind("VPC2004:", 0) != 0 || !tree.exists(folder + "/conservation_mode")) continue;
    LimitInterface limit =
        named(platformInterface(battery, switchShape(folder, "conservation_mode", 80)),
              "ideapad-laptop", "Lenovo conservation mode");
    limit.firmwareChoosesLevel = true;
    return limit;
  }
  return std::nullopt;
}

}  // namespace companion
