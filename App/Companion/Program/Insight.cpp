// SPDX-License-Identifier: MIT
#include "App/Companion/Program/Insight.hpp"

#include <cmath>

namespace companion {

std::optional<std::string> insight(const pellora::WidgetSnapshot& s, const CompanionState& state,
                                   bool hasLimit, pellora::Date now) {
  using Mode = pellora::WidgetSnapshot::Mode;
  if (s.mode == Mode::onBattery && s.watts && !s.topApps.empty() &&
      s.topApps.front().watts > 0.5 * *s.watts) {
    return s.topApps.front().name + " is using a lot of power";
  }
  if (s.health && *s.health < 0.8) {
    return "Battery health is down to " + std::to_string(std::llround(*s.health * 100)) + "%";
  }
  if (hasLimit && state.limitOn == false && state.limitOffSince &&
      pellora::secondsSince1970(now) - pellora::secondsSince1970(*state.limitOffSince) >
          limitOffAdviceSeconds) {
    return "The charge limit has been off for over a week";
  }
  return std::nullopt;
}

}  // namespace companion
