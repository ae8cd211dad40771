// SPDX-License-Identifier: MIT
// LG gram (lg-laptop): 80 or 100, nothing else (EINVAL). Older kernels show it as the platform
// device's battery_care_limit, newer ones as the battery's end threshold. The firmware forgets it
// at boot and resume, so it is written again then.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findLg(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = "devices/platform/lg-laptop";
  std::optional<LimitInterface> limit;
  if (tree.exists(folder + "/battery_care_limit")) {
    PlatformShape shape{folder, "battery_care_limit", KeptValues::only({80, 100}),
                        [](const LimitRequest& r) { return std::to_string(r.end); },
                        [](const std::string& text) { return percentIn(text, 1); }};
    limit = named(platformInterface(battery, shape), "lg-laptop", "LG gram");
  } else {
    limit = endThresholdOf(tree, battery, "lg_laptop", "lg-laptop", "LG gram",
                           KeptValues::only({80, 100}));
  }
  if (limit) limit->forgetful = true;
  return limit;
}

}  // namespace companion
