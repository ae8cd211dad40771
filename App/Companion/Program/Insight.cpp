// SPDX-License-Identifier: MIT
#include "App/Companion/Program/Insight.hpp"

#include <cmath>

namespace companion {

std::optional<std::string> insight(const pellora::WidgetSnapshot& s, const CompanionState& state,
                                   bool hasLimit, pellora::Date now) {
  using Mode = pellora::WidgetSnapshot::Mode;
  // An application's watts are those of its own CPU time: a third of the whole draw is a third
  // of the time left.
  if (s.mode == Mode::onBattery && s.watts && !s.topApps.empty() &&
      s.topApps.front().watts >= appInsightShare * *s.watts && s.topApps.front().watts >= appInsightWatts) {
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
