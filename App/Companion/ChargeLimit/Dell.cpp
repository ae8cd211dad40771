// SPDX-License-Identifier: MIT
// Dell laptops (dell-laptop, kernel 6.12 and later): start 50–95 and end 55–100, at least 5
// apart. The thresholds count only while charge_types is Custom ("Trickle Fast [Standard]
// Adaptive Custom"), so a limit writes Custom first, and turning it off gives the battery back
// the mode it had before (Standard when that is not known).
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findDell(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = batteryFolderOf(battery.name);
  const auto types = tree.line(folder + "/charge_types");
  if (!tree.hasModule("dell_laptop") || !types || !parseChoices(*types).offers("Custom") ||
      !tree.exists(folder + "/" + endThresholdFile)) {
    return std::nullopt;
  }
  const Choices offered = parseChoices(*types);
  LimitInterface limit =
      named(thresholdInterface(tree, battery, startAndEnd({{50, 95}}, {{55, 100}})), "dell-laptop",
            "Dell");
  limit.files = "charge_types, " + limit.files;
  limit.writable.emplace_back(folder, "charge_types");

  const auto thresholds = limit.plan;
  limit.plan = [thresholds, folder, offered](const LimitRequest& r, const DriverHolds& now) {
    std::vector<AttributeWrite> writes;
    if (r.end >= 100) {
      std::string back = r.restoreType.value_or("Standard");
      if (back == "Custom" || !offered.offers(back)) back = "Standard";
      if (now.chargeType != back) writes.push_back({folder, "charge_types", back});
      return writes;
    }
    if (now.chargeType != "Custom") writes.push_back({folder, "charge_types", "Custom"});
    for (AttributeWrite& w : thresholds(r, now)) writes.push_back(std::move(w));
    return writes;
  };
  const auto readThresholds = limit.read;
  limit.read = [readThresholds, folder](const SysfsTree& t) {
    DriverHolds holds = readThresholds(t);
    if (const auto line = t.line(folder + "/charge_types"))
      holds.chargeType = parseChoices(*line).selected;
    // Outside Custom the thresholds are not in force: the battery charges as its mode says.
    if (holds.chargeType != "Custom") holds.end = 100;
    return holds;
  };
  addBehaviour(limit, tree);
  return limit;
}

}  // namespace companion
