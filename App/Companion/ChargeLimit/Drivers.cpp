// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/Drivers.hpp"

#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {
namespace {

// Vendor families first, each recognised by its own signs; the standard files last.
constexpr DriverFinder finders[] = {
    findAppleSilicon, findThinkPad, findDell,    findMsiEc,      findHuawei,   findAsus,
    findLg,           findToshiba,  findFujitsu, findGalaxyBook, findChromeOS, findSystem76,
    findIdeaPad,      findSamsung,  findSony,    findStandard,
};

}  // namespace

// Returns nothing unless the module is loaded and the battery's folder has the end-threshold file.
// Otherwise it builds an end-only threshold interface with the given kept values, names it, and
// adds charge_behaviour when the battery offers inhibit-charge.
std::optional<LimitInterface> endThresholdOf(const SysfsTree& tree, const PowerSupply& battery,
                                             const char* module, const char* driver,
                                             const char* title, KeptValues keeps) {
  if (!tree.hasModule(module) ||
      !tree.exists(batteryFolderOf(battery.name) + "/" + endThresholdFile)) {
    return std::nullopt;
  }
  LimitInterface limit =
      named(thresholdInterface(tree, battery, endOnly(std::move(keeps))), driver, title);
  addBehaviour(limit, tree);
  return limit;
}

std::optional<LimitInterface> findLimitInterface(const SysfsTree& tree,
                                                 const PowerSupply& battery) {
  // Finders run in list order, and the first one that returns an interface wins. A vendor family
  // that recognises the battery therefore shadows findStandard.
  for (DriverFinder find : finders) {
    if (auto limit = find(tree, battery)) return limit;
  }
  return std::nullopt;
}

std::vector<LimitInterface> findLimitInterfaces(const SysfsTree& tree,
                                                const std::vector<PowerSupply>& supplies) {
  std::vector<LimitInterface> found;
  for (const PowerSupply& s : supplies) {
    // Supplies that are not system batteries never get an interface here.
    if (!s.isSystemBattery()) continue;
    auto limit = findLimitInterface(tree, s);
    if (!limit) continue;
    // Two interfaces count as the same when their writable lists are equal, pair for pair and in
    // order. A shared platform file is then kept only with the first battery that found it.
    const bool seen = std::any_of(found.begin(), found.end(), [&](const LimitInterface& other) {
      return other.writable == limit->writable;
    });
    if (!seen) found.push_back(std::move(*limit));
  }
  return found;
}

}  // namespace companion
