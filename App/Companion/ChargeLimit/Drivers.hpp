// SPDX-License-Identifier: MIT
#pragma once
// The driver families, in the order they are tried, and finding each battery's charge-limit
// interface with them. A new family is a file of its own with its finder, listed here, and a
// fixture tree in the tests.
#include <optional>
#include <vector>

#include "App/Companion/ChargeLimit/LimitInterface.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"

namespace companion {

// A family's finder: its interface for this battery, when its driver drives it. A driver is
// recognised as the kernel shows it: its module under module/NAME, its platform device under
// devices/platform/NAME, the battery's own name where that is the sign, and the files present.
using DriverFinder = std::optional<LimitInterface> (*)(const SysfsTree& tree,
                                                       const PowerSupply& battery);

std::optional<LimitInterface> findThinkPad(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findDell(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findMsiEc(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findAsus(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findHuawei(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findLg(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findToshiba(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findFujitsu(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findGalaxyBook(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findChromeOS(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findAppleSilicon(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findIdeaPad(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findSamsung(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findSony(const SysfsTree& tree, const PowerSupply& battery);
std::optional<LimitInterface> findSystem76(const SysfsTree& tree, const PowerSupply& battery);
// Last: the kernel's standard files under a driver no family above knows.
std::optional<LimitInterface> findStandard(const SysfsTree& tree, const PowerSupply& battery);

// The interface of one battery (a system battery, as the helper checks first).
std::optional<LimitInterface> findLimitInterface(const SysfsTree& tree, const PowerSupply& battery);

// Every system battery's interface, in the supplies' order. A platform device's file limits the
// machine, so it is found once, with the first battery.
std::vector<LimitInterface> findLimitInterfaces(const SysfsTree& tree,
                                                const std::vector<PowerSupply>& supplies);

// The end-threshold file alone, under a module's name: the shape of several families.
std::optional<LimitInterface> endThresholdOf(const SysfsTree& tree, const PowerSupply& battery,
                                             const char* module, const char* driver,
                                             const char* title, KeptValues keeps);

}  // namespace companion
