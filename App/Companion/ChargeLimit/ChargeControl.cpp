// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/ChargeControl.hpp"

#include <algorithm>
#include <vector>

namespace companion {
namespace {

double seconds(pellora::Date d) { return pellora::secondsSince1970(d); }

// What the drivers made of `wanted`, when that is a rounding to accept: every battery read
// back the same value, on the same side of 100 (a limit stays a limit, no limit stays none).
// A driver that read back 100 for 80 ignored the value, and is given it again a minute on.
std::optional<std::int64_t> keptValue(const std::vector<std::optional<std::int64_t>>& readBack,
                                      std::int64_t wanted) {
  if (readBack.empty() || !readBack.front()) return std::nullopt;
  const std::int64_t first = *readBack.front();
  const bool same = std::all_of(readBack.begin(), readBack.end(),
                                [&](const std::optional<std::int64_t>& v) { return v == first; });
  if (!same || (first < 100) != (wanted < 100)) return std::nullopt;
  return first;
}

}  // namespace

bool fullChargeRunning(const CompanionState& state, pellora::Date now) {
  return state.fullUntil && now < *state.fullUntil;
}

WantedThresholds wantedThresholds(const CompanionState& state, pellora::Date now) {
  std::int64_t end = 100;
  if (!fullChargeRunning(state, now) && state.limitOn.value_or(false)) end = state.wantedLimit;
  return {end - startBelowEnd, end};
}

bool adoptDriverLimit(CompanionState& state, const BatteryReading& reading, pellora::Date now) {
  if (state.limitOn || !reading.endThreshold) return false;
  const std::int64_t end = *reading.endThreshold;
  state.limitOn = end < 100;
  if (end < 100) {
    state.wantedLimit = std::clamp<std::int64_t>(end, 50, 100);
  } else {
    state.limitOffSince = now;
  }
  state.writtenEnd = wantedThresholds(state, now).end;
  state.keptEnd = end;
  return true;
}

bool endExpiredFullCharge(CompanionState& state, pellora::Date now) {
  if (!state.fullUntil) return false;
  if (now >= *state.fullUntil) {
    state.fullUntil.reset();
    return true;
  }
  // A deadline more than a day ahead was never set by `full` at this clock (a state file
  // written by hand, or a clock set back): it would keep the limit off for good.
  const pellora::Date latest = now + pellora::Seconds(fullChargeSeconds);
  if (*state.fullUntil <= latest) return false;
  state.fullUntil = latest;
  return true;
}

bool driverKeepsLimit(const CompanionState& state, const BatteryReading& reading, pellora::Date now) {
  const std::int64_t wanted = wantedThresholds(state, now).end;
  // Every battery counts: one that a driver reset alone would charge past the limit.
  return std::all_of(reading.limitEnds.begin(), reading.limitEnds.end(), [&](std::int64_t end) {
    return end == wanted || (state.writtenEnd == wanted && state.keptEnd == end);
  });
}

EnforceOutcome enforceThresholds(CompanionState& state, const BatteryReading& reading,
                                 pellora::Date now, const ThresholdWriter& writer, bool force) {
  EnforceOutcome outcome;
  if (reading.limitBatteries.empty()) return outcome;
  const WantedThresholds wanted = wantedThresholds(state, now);
  if (!force) {
    if (driverKeepsLimit(state, reading, now)) return outcome;
    if (state.lastThresholdWrite &&
        seconds(now) - seconds(*state.lastThresholdWrite) < rewriteIntervalSeconds &&
        seconds(now) >= seconds(*state.lastThresholdWrite)) {
      return outcome;
    }
    // Given this very value before, and the driver let go of it since.
    if (state.writtenEnd == wanted.end) ++state.driverResets;
  }
  state.lastThresholdWrite = now;
  outcome.stateChanged = true;
  try {
    std::vector<std::optional<std::int64_t>> readBack;
    for (const std::string& battery : reading.limitBatteries) {
      readBack.push_back(writer(battery, wanted.start, wanted.end).end);
    }
    state.writtenEnd = wanted.end;
    state.keptEnd = keptValue(readBack, wanted.end);
    outcome.wrote = true;
  } catch (const ThresholdError& e) {
    outcome.error = e.what();
  }
  return outcome;
}

}  // namespace companion
