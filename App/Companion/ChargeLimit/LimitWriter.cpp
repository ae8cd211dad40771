// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/LimitWriter.hpp"

#include <algorithm>

#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"

namespace companion {

void carryOutOrder(const std::filesystem::path& root, const LimitOrder& order,
                   const AttributeStore& store) {
  // The tree and the supplies are read afresh for each order, so the checks below see the battery
  // as it is now.
  const SysfsTree tree(root);
  const std::vector<PowerSupply> supplies = readPowerSupplies(root);
  const auto supply = std::find_if(supplies.begin(), supplies.end(),
                                   [&](const PowerSupply& s) { return s.name == order.battery; });
  if (supply == supplies.end()) {
    throw LimitError(LimitError::Kind::missing,
                     "no power supply \"" + order.battery + "\" under " + root.string());
  }
  // A supply that is not a battery is refused before any driver is looked up.
  if (!supply->isBattery())
    throw LimitError(LimitError::Kind::refused, "\"" + order.battery + "\" is not a battery");
  if (!supply->isSystemBattery()) {
    throw LimitError(LimitError::Kind::refused,
                     "\"" + order.battery + "\" is a device's battery, not the machine's");
  }
  const auto limit = findLimitInterface(tree, *supply);
  if (!limit) {
    throw LimitError(LimitError::Kind::refused,
                     "the driver of \"" + order.battery + "\" has no charge limit");
  }
  std::vector<AttributeWrite> writes;
  if (order.behaviour) {
    // A behaviour is taken only where charge_behaviour offers inhibit-charge, and only as "auto"
    // or "inhibit-charge".
    if (!limit->canInhibit ||
        (*order.behaviour != "auto" && *order.behaviour != "inhibit-charge")) {
      throw LimitError(
          LimitError::Kind::refused,
          "\"" + order.battery + "\" takes no charge behaviour \"" + *order.behaviour + "\"");
    }
    // The behaviour write is queued ahead of any limit writes.
    writes.push_back(limit->behaviourWrite(*order.behaviour));
  }
  if (order.limit) {
    // writesFor checks the request against the driver's kept values, and plans the order of writes
    // from what the driver holds now.
    const auto more = limit->writesFor(*order.limit, limit->read(tree));
    writes.insert(writes.end(), more.begin(), more.end());
  }
  AttributeFiles files(root, store);
  writeAll(files, limit->driver, writes);
}

LimitWriter directWriter(const std::filesystem::path& sysfsRoot, AttributeStore store) {
  // The root and the store are captured by value, so the writer can outlive its arguments; each
  // call runs the full checks in carryOutOrder.
  return [root = sysfsRoot, store = std::move(store)](const LimitOrder& order) {
    carryOutOrder(root, order, store);
  };
}

}  // namespace companion
