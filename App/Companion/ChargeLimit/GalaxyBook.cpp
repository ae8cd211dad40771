// SPDX-License-Identifier: MIT
// Samsung Galaxy Books (samsung-galaxybook): the battery's end threshold, 1–100.
#include "App/Companion/ChargeLimit/Drivers.hpp"

namespace companion {

std::optional<LimitInterface> findGalaxyBook(const SysfsTree& tree, const PowerSupply& battery) {
  return endThresholdOf(tree, battery, "samsung_galaxybook", "samsung-galaxybook",
                        "Samsung Galaxy Book", {{1, 100}});
}

}  // namespace companion
