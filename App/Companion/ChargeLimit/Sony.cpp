// SPDX-License-Identifier: MIT
// Sony VAIOs (sony-laptop): battery_care_limiter keeps 50, 80 or 100, and 0 turns it off. It
// rounds up (60 becomes 80), so only the values it keeps are ever written.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

namespace companion {

std::optional<LimitInterface> findSony(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = "devices/platform/sony-laptop";
  if (!tree.exists(folder + "/battery_care_limiter")) return std::nullopt;
  PlatformShape shape{
      folder, "battery_care_limiter", KeptValues::only({50, 80, 100}),
      [](const LimitRequest& r) { return r.end >= 100 ? std::string("0") : std::to_string(r.end); },
      [](const std::string& text) -> std::optional<std::int64_t> {
        const auto value = percentIn(text);
        if (value == 0) return 100;
        return value;
      }};
  return named(platformInterface(battery, shape), "sony-laptop", "Sony VAIO");
}

}  // namespace companion
