// SPDX-License-Identifier: MIT
#pragma once
// The limit held by the daemon itself, exact to the percent, where the driver cannot keep the
// wanted value but charge_behaviour can inhibit charging: on external power at or above the
// limit it writes inhibit-charge (the battery is held), and when the charge falls to the start,
// 5 below the limit, it writes auto again (sailing in between).
//
// A battery must never be left unable to charge. A battery is noted in the state before
// inhibit-charge is written (no note, no hold), and every way out writes auto to every noted
// battery: the limit turned off, a full charge, the daemon stopping for any reason it can catch,
// and every start of the daemon before anything else. A daemon killed outright leaves the note,
// and its next start repairs it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/ChargeLimit/ChargeControl.hpp"

namespace companion {

struct HoldOutcome {
  bool wrote = false;
  std::optional<std::string> error;
};

// Saves the state now; false when it could not be saved.
using StateSaver = std::function<bool()>;

// One look at the held limits. Only the daemon inhibits (`mayInhibit`); every caller lets a
// battery charge again when its charge fell to the start or its limit is no longer held.
HoldOutcome holdLimits(CompanionState& state, const std::vector<FoundLimit>& limits,
                       pellora::Date now, std::int64_t percent, bool externalPower, bool mayInhibit,
                       const LimitWriter& writer, const StateSaver& save);

// Writes auto to every battery noted as held, and forgets the ones written (and the ones that
// are gone).
HoldOutcome releaseHolds(CompanionState& state, const LimitWriter& writer, const StateSaver& save);

}  // namespace companion
