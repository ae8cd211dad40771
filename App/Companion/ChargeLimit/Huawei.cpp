// SPDX-License-Identifier: MIT
// Huawei MateBooks (huawei-wmi): both thresholds in one write of "START END" to the platform
// device's charge_control_thresholds ("0 100" is no limit). The firmware forgets them at boot
// and resume on some models, so they are written again then.
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

#include <sstream>

namespace companion {

std::optional<LimitInterface> findHuawei(const SysfsTree& tree, const PowerSupply& battery) {
  const std::string folder = "devices/platform/huawei-wmi";
  if (!tree.exists(folder + "/charge_control_thresholds")) return std::nullopt;
  PlatformShape shape{folder,
                      "charge_control_thresholds",
                      {{1, 100}},
                      [](const LimitRequest& r) {
                        return r.end >= 100 ? std::string("0 100")
                                            : std::to_string(r.start) + " " + std::to_string(r.end);
                      },
                      [](const std::string& text) -> std::optional<std::int64_t> {
                        std::istringstream in(text);
                        std::string start, end;
                        in >> start >> end;
                        if (!percentIn(start) || !percentIn(end)) return std::nullopt;
                        return *percentIn(end) == 0 ? 100
                                                    : *percentIn(end);  // "0 0": protection off
                      }};
  LimitInterface limit = named(platformInterface(battery, shape), "huawei-wmi", "Huawei MateBook");
  limit.startKeeps = KeptValues{{0, 99}};
  limit.forgetful = true;
  return limit;
}

}  // namespace companion
