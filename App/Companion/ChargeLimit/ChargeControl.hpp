// SPDX-License-Identifier: MIT
#pragma once
// What each battery's driver should hold, and keeping it so. A running full charge wants no
// limit, a limit that is on wants the wanted limit, an off limit none. Each driver is given the
// nearest value it keeps at or below the wanted limit; where that is not the limit itself and
// charge_behaviour can inhibit charging, the daemon holds the exact limit (SoftwareLimit) and
// the driver keeps the nearest value at or above it as a safety net. Many drivers reset their
// thresholds at boot or ignore a value, so every tick compares and writes again when needed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/ChargeLimit/LimitInterface.hpp"
#include "App/Companion/ChargeLimit/LimitWriter.hpp"
#include "App/Companion/Program/CompanionState.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"
#include "PelloraShared/Date.hpp"

namespace companion {

inline constexpr double fullChargeSeconds = 24 * 3600;
inline constexpr double rewriteIntervalSeconds = 60;
// Shown for a firmware that picks its own level until charging is seen to stop.
inline constexpr std::int64_t assumedFirmwareLevel = 80;

// One battery's interface and what its driver holds now.
struct FoundLimit {
  LimitInterface interface;
  DriverHolds holds;
};

// Every system battery's interface below the tree, with what it holds.
std::vector<FoundLimit> readLimits(const SysfsTree& tree, const std::vector<PowerSupply>& supplies);

bool fullChargeRunning(const CompanionState& state, pellora::Date now);
// The limit wanted now; 100: none.
std::int64_t wantedLimit(const CompanionState& state, pellora::Date now);

// How a wanted limit is kept on one interface.
struct LimitSetting {
  std::int64_t driverEnd = 100;  // what the driver is given: a value it keeps
  std::int64_t limit = 100;      // the limit in force
  bool held = false;             // the daemon holds `limit` through charge_behaviour
};
LimitSetting settingFor(const LimitInterface& limit, std::int64_t wanted,
                        const CompanionState& state);

// What the driver is given for a setting: the end, the start 5 below it (within what the driver
// keeps), and the charge type to go back to.
LimitRequest requestFor(const LimitInterface& limit, const LimitSetting& setting,
                        const CompanionState& state);

// The limit in force on one battery: what its driver holds, the limit the daemon holds, or the
// level a firmware that picks its own was seen to stop at.
std::int64_t limitOf(const FoundLimit& found, const CompanionState& state, pellora::Date now);
// The limit in force over every battery, as the snapshot shows it: 100 without any.
std::int64_t limitInForce(const std::vector<FoundLimit>& limits, const CompanionState& state,
                          pellora::Date now);

// On the first reading with a charge limit, takes on/off and the limit from what the driver
// holds, so that starting the companion changes nothing. True when the state changed.
bool adoptDriverLimit(CompanionState& state, const std::vector<FoundLimit>& limits,
                      pellora::Date now);

// Ends a full charge whose deadline has passed, and brings one more than a day ahead back to a
// day from now. True when the state changed.
bool endExpiredFullCharge(CompanionState& state, pellora::Date now);

// Notes the level where a firmware that picks its own stopped charging: the battery was charging
// at the last look and now is not, on external power. True when the state changed.
bool learnFirmwareLevel(CompanionState& state, const std::vector<FoundLimit>& limits,
                        bool wasCharging, bool chargingNow, bool externalPower,
                        std::int64_t percent);

struct EnforceOutcome {
  bool wrote = false;
  bool stateChanged = false;
  std::optional<std::string> error;  // a write failed: one line why
};

// Writes each battery's setting when its driver holds something else (at most once a minute),
// or whatever it holds when `force` is set (after a command), or for a driver that forgets or
// caches its limit when `rewriteForgetful` is set (at start, after a resume). A driver that
// rounds what it is given keeps its rounded value without a rewrite.
EnforceOutcome enforceLimits(CompanionState& state, const SysfsTree& tree,
                             const std::vector<FoundLimit>& limits, pellora::Date now,
                             const LimitWriter& writer, bool force, bool rewriteForgetful = false);

// Whether every driver holds what it should (or its rounded form of what it was last given).
bool driverKeepsLimit(const CompanionState& state, const std::vector<FoundLimit>& limits,
                      pellora::Date now);

// The driver's name for a person: "ThinkPad (thinkpad_acpi)".
std::string driverName(const LimitInterface& limit);

}  // namespace companion
