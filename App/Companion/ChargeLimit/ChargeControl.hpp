// SPDX-License-Identifier: MIT
#pragma once
// What the driver's thresholds should be, and keeping them so: a running full charge wants 100,
// a limit that is on wants the wanted limit, an off limit wants 100. Many drivers reset their
// thresholds at boot or ignore a value, so every tick compares and writes again when needed.
#include <cstdint>
#include <optional>
#include <string>

#include "App/Companion/Readings/BatteryReading.hpp"
#include "App/Companion/Program/CompanionState.hpp"
#include "App/Companion/ChargeLimit/ThresholdWriter.hpp"
#include "PelloraShared/Date.hpp"

namespace companion {

inline constexpr double fullChargeSeconds = 24 * 3600;
inline constexpr double rewriteIntervalSeconds = 60;

struct WantedThresholds {
  std::int64_t start = 0;
  std::int64_t end = 100;
};

bool fullChargeRunning(const CompanionState& state, pellora::Date now);
WantedThresholds wantedThresholds(const CompanionState& state, pellora::Date now);

// On the first reading with a charge limit, takes on/off and the limit from what the driver
// holds, so that starting the companion changes nothing. True when the state changed.
bool adoptDriverLimit(CompanionState& state, const BatteryReading& reading, pellora::Date now);

// Ends a full charge whose deadline has passed, and brings one more than a day ahead back to a
// day from now. True when the state changed.
bool endExpiredFullCharge(CompanionState& state, pellora::Date now);

struct EnforceOutcome {
  bool wrote = false;
  bool stateChanged = false;
  std::optional<std::string> error;  // the write failed: one line why
};

// Writes the wanted thresholds to every battery with a limit when the driver holds something
// else (at most once a minute) or when `force` is set (after a command). A driver that rounds
// what it is given keeps its rounded value without a rewrite.
EnforceOutcome enforceThresholds(CompanionState& state, const BatteryReading& reading,
                                 pellora::Date now, const ThresholdWriter& writer, bool force);

// Whether the driver holds what it was last given (or its rounded form).
bool driverKeepsLimit(const CompanionState& state, const BatteryReading& reading, pellora::Date now);

}  // namespace companion
