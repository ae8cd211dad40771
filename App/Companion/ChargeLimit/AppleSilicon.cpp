// SPDX-License-Identifier: MIT
// Apple silicon Macs under Asahi Linux (macsmc_power, battery macsmc-battery): the end threshold
// keeps 80 or 100 (95 and below read back 80, above it 100); the start reads 75 or 100 and
// ignores writes, so it is never written. charge_behaviour offers inhibit-charge, through which
// the daemon holds any other limit itself.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findAppleSilicon(const SysfsTree& tree, const PowerSupply& battery) {
  if (battery.name != "macsmc-battery" ||
      !tree.exists(batteryFolderOf(battery.name) + "/" + endThresholdFile)) {
    return std::nullopt;
  }
  LimitInterface limit =
      named(thresholdInterface(tree, battery, endOnly(KeptValues::only({80, 100}))), "macsmc_power",
            "Apple silicon");
  addBehaviour(limit, tree);
  return limit;
}

}  // namespace companion
