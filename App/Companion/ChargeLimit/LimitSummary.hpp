// SPDX-License-Identifier: MIT
#pragma once
// How the charge limit is told to a person: which driver, what it keeps, and the limit in force
// ("LG gram keeps 80 or 100: the limit is 80").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/ChargeLimit/ChargeControl.hpp"

namespace companion {

// What the driver's files hold now: "start 75, end 80", "end 80", "charge_types Long_Life".
std::string holdsText(const FoundLimit& found);

// The driver, what it keeps and the limit in force, one sentence.
std::string keepsSentence(const FoundLimit& found, const CompanionState& state, pellora::Date now);

// What `pellora limit N` will do on these drivers, when that is not N itself; throws
// std::runtime_error when no driver keeps anything at or below N and none can hold it.
std::optional<std::string> limitNote(const std::vector<FoundLimit>& limits, std::int64_t wanted,
                                     const CompanionState& state);

}  // namespace companion
