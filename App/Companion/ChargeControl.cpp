// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeControl.hpp"

#include <algorithm>

namespace companion {
namespace {

// Turns a date into seconds since 1970, so that two dates can be subtracted and compared as plain
// numbers.
double seconds(pellora::Date d) { return pellora::secondsSince1970(d); }

}  // namespace

bool fullChargeRunning(const CompanionState& state, pellora::Date now) {
  return state.fullUntil && now < *state.fullUntil;
}

// The end stays 100 while a full charge runs or while the limit is off or still undecided;
// otherwise it is the wanted limit, and the start sits startBelowEnd under whichever end was
// chosen.
WantedThresholds wantedThresholds(const CompanionState& state, pellora::Date now) {
  std::int64_t end = 100;
  if (!fullChargeRunning(state, now) && state.limitOn.value_or(false)) end = state.wantedLimit;
  return {end - startBelowEnd, end};
}

// Takes over a limit the driver already holds, but only while the user has decided nothing and the
// driver reads an end: 60 turns the limit on at 60, 40 turns it on at 50 (clamped), and 100
// records the limit as off since now.
bool adoptDriverLimit(CompanionState& state, const BatteryReading& reading, pellora::Date now) {
  if (state.limitOn || !reading.endThreshold) return false;
  const std::int64_t end = *reading.endThreshold;
  state.limitOn = end < 100;
  if (end < 100) {
    state.wantedLimit = std::clamp<std::int64_t>(end, 50, 100);
  } else {
    state.limitOffSince = now;
  }
  // Recording the driver's value as kept for the end we would write lets driverKeepsLimit treat a
  // driver's 40 as its rounding of our 50, so nothing is rewritten.
  state.writtenEnd = wantedThresholds(state, now).end;
  state.keptEnd = end;
  return true;
}

bool endExpiredFullCharge(CompanionState& state, pellora::Date now) {
  if (!state.fullUntil || now < *state.fullUntil) return false;
  state.fullUntil.reset();
  return true;
}

bool driverKeepsLimit(const CompanionState& state, const BatteryReading& reading, pellora::Date now) {
  // An unreadable end counts as kept; otherwise it must equal the wanted end or be exactly what
  // the driver made of that same end when it was last written.
  if (!reading.endThreshold) return true;
  const std::int64_t wanted = wantedThresholds(state, now).end;
  if (*reading.endThreshold == wanted) return true;
  return state.writtenEnd == wanted && state.keptEnd == reading.endThreshold;
}

EnforceOutcome enforceThresholds(CompanionState& state, const BatteryReading& reading,
                                 pellora::Date now, const ThresholdWriter& writer, bool force) {
  EnforceOutcome outcome;
  if (reading.limitBatteries.empty()) return outcome;
  const WantedThresholds wanted = wantedThresholds(state, now);
  if (!force) {
    if (driverKeepsLimit(state, reading, now)) return outcome;
    // Writes at most once per rewriteIntervalSeconds, unless the clock now reads earlier than the
    // last write, which lets the write through.
    if (state.lastThresholdWrite &&
        seconds(now) - seconds(*state.lastThresholdWrite) < rewriteIntervalSeconds &&
        seconds(now) >= seconds(*state.lastThresholdWrite)) {
      return outcome;
    }
    // Given this very value before, and the driver let go of it since.
    if (state.writtenEnd == wanted.end) ++state.driverResets;
  }
  // Stamped before trying, so a write that fails also waits out the interval.
  state.lastThresholdWrite = now;
  outcome.stateChanged = true;
  try {
    std::optional<std::int64_t> kept;
    for (const std::string& battery : reading.limitBatteries) {
      const Thresholds t = writer(battery, wanted.start, wanted.end);
      // Only the first battery's read-back becomes keptEnd.
      if (!kept) kept = t.end;
    }
    state.writtenEnd = wanted.end;
    state.keptEnd = kept;
    outcome.wrote = true;
  } catch (const ThresholdError& e) {
    // On failure writtenEnd and keptEnd keep their old values.
    outcome.error = e.what();
  }
  return outcome;
}

}  // namespace companion
