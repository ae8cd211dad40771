// SPDX-License-Identifier: MIT
#pragma once
// At most one line of advice, from a few plain rules, first match wins: one application drawing
// a third of the power or more (and at least a watt); battery health below 80 %; the charge
// limit off for more than a week.
#include <optional>
#include <string>

#include "App/Companion/Program/CompanionState.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace companion {

inline constexpr double limitOffAdviceSeconds = 7 * 24 * 3600;
inline constexpr double appInsightShare = 1.0 / 3;
inline constexpr double appInsightWatts = 1;

// `hasLimit`: the driver has a charge limit at all.
std::optional<std::string> insight(const pellora::WidgetSnapshot& s, const CompanionState& state,
                                   bool hasLimit, pellora::Date now);

}  // namespace companion
