// SPDX-License-Identifier: MIT
// Toshiba and Dynabook laptops (toshiba_acpi): the battery's end threshold, 80 or 100.
#include "App/Companion/ChargeLimit/Drivers.hpp"

namespace companion {

std::optional<LimitInterface> findToshiba(const SysfsTree& tree, const PowerSupply& battery) {
  return endThresholdOf(tree, battery, "toshiba_acpi", "toshiba_acpi", "Toshiba / Dynabook",
                        KeptValues::only({80, 100}));
}

}  // namespace companion
