// SPDX-License-Identifier: MIT
#pragma once
// At most one line of advice, from a few plain rules, first match wins: one application drawing
// most of the power; battery health below 80 %; the charge limit off for more than a week.
#include <optional>
#include <string>

#include "App/Companion/Program/CompanionState.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace companion {

inline constexpr double limitOffAdviceSeconds = 7 * 24 * 3600;

// `hasLimit`: the driver has a charge limit at all.
std::optional<std::string> insight(const pellora::WidgetSnapshot& s, const CompanionState& state,
                                   bool hasLimit, pellora::Date now);

}  // namespace companion
