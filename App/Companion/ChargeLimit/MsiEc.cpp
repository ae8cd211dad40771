// SPDX-License-Identifier: MIT
// MSI laptops (msi-ec): start and end are one byte of the embedded controller, always 10 apart;
// the end takes 10–100 and the start 0–90. Writing one moves the other, so only the end is
// written, once, and the start follows.
#include "App/Companion/ChargeLimit/Drivers.hpp"

namespace companion {

std::optional<LimitInterface> findMsiEc(const SysfsTree& tree, const PowerSupply& battery) {
  return endThresholdOf(tree, battery, "msi_ec", "msi-ec", "MSI", {{10, 100}});
}

}  // namespace companion
