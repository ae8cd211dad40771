// SPDX-License-Identifier: MIT
// Fujitsu LIFEBOOKs (fujitsu-laptop): the end threshold of the battery CMB0, 50–100.
#include "App/Companion/ChargeLimit/Drivers.hpp"

namespace companion {

std::optional<LimitInterface> findFujitsu(const SysfsTree& tree, const PowerSupply& battery) {
  if (battery.name != "CMB0") return std::nullopt;
  return endThresholdOf(tree, battery, "fujitsu_laptop", "fujitsu-laptop", "Fujitsu LIFEBOOK",
                        {{50, 100}});
}

}  // namespace companion
