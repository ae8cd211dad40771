// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/ChargeControl.hpp"

#include <algorithm>

#include "App/Companion/ChargeLimit/Drivers.hpp"

namespace companion {
namespace {

double seconds(pellora::Date d) { return pellora::secondsSince1970(d); }

// What the drivers made of `given`, when that is a rounding to accept: every battery read back
// the same value, on the same side of 100 (a limit stays a limit, no limit stays none). A driver
// that read back 100 for 80 ignored the value, and is given it again a minute on.
std::optional<std::int64_t> keptValue(const std::vector<std::optional<std::int64_t>>& readBack,
                                      std::int64_t given) {
  if (readBack.empty() || !readBack.front()) return std::nullopt;
  const std::int64_t first = *readBack.front();
  const bool same = std::all_of(readBack.begin(), readBack.end(),
                                [&](const std::optional<std::int64_t>& v) { return v == first; });
  if (!same || (first < 100) != (given < 100)) return std::nullopt;
  return first;
}

bool holdsSetting(const CompanionState& state, const FoundLimit& f, const LimitSetting& setting) {
  const auto end = f.holds.end;
  return end == setting.driverEnd ||
         (state.writtenEnd == setting.driverEnd && end && state.keptEnd == end);
}

}  // namespace

std::string driverName(const LimitInterface& limit) {
  return limit.driver.empty() ? limit.title : limit.title + " (" + limit.driver + ")";
}

std::vector<FoundLimit> readLimits(const SysfsTree& tree,
                                   const std::vector<PowerSupply>& supplies) {
  std::vector<FoundLimit> found;
  for (LimitInterface& limit : findLimitInterfaces(tree, supplies)) {
    DriverHolds holds = limit.read(tree);
    found.push_back({std::move(limit), std::move(holds)});
  }
  return found;
}

bool fullChargeRunning(const CompanionState& state, pellora::Date now) {
  return state.fullUntil && now < *state.fullUntil;
}

std::int64_t wantedLimit(const CompanionState& state, pellora::Date now) {
  if (!fullChargeRunning(state, now) && state.limitOn.value_or(false)) return state.wantedLimit;
  return 100;
}

LimitSetting settingFor(const LimitInterface& limit, std::int64_t wanted,
                        const CompanionState& state) {
  if (wanted >= 100) return {};
  const KeptValues& keeps = limit.keeps;
  if (limit.firmwareChoosesLevel) {
    return {keeps.atOrBelow(wanted).value_or(keeps.lowest()),
            state.firmwareLevel.value_or(assumedFirmwareLevel), false};
  }
  const auto below = keeps.atOrBelow(wanted);
  if (below == wanted) return {wanted, wanted, false};
  if (limit.canInhibit) return {keeps.atOrAbove(wanted).value_or(100), wanted, true};
  // The nearest value at or below; where the driver keeps none that low, its lowest.
  const std::int64_t end = below.value_or(keeps.lowest());
  return {end, end, false};
}

LimitRequest requestFor(const LimitInterface& limit, const LimitSetting& setting,
                        const CompanionState& state) {
  LimitRequest r;
  r.end = setting.driverEnd;
  r.start = r.end - startBelowEnd;
  if (limit.startKeeps && !limit.startKeeps->keeps(r.start)) {
    r.start = limit.startKeeps->atOrBelow(r.start).value_or(limit.startKeeps->lowest());
  }
  r.restoreType = state.restoreType;
  return r;
}

std::int64_t limitOf(const FoundLimit& f, const CompanionState& state, pellora::Date now) {
  const LimitSetting setting = settingFor(f.interface, wantedLimit(state, now), state);
  const std::int64_t end = f.holds.end.value_or(100);
  if (setting.held) return setting.limit;
  if (f.interface.firmwareChoosesLevel && end < 100)
    return state.firmwareLevel.value_or(assumedFirmwareLevel);
  return end;
}

std::int64_t limitInForce(const std::vector<FoundLimit>& limits, const CompanionState& state,
                          pellora::Date now) {
  std::int64_t result = 100;
  for (const FoundLimit& f : limits) result = std::min(result, limitOf(f, state, now));
  return result;
}

bool adoptDriverLimit(CompanionState& state, const std::vector<FoundLimit>& limits,
                      pellora::Date now) {
  if (state.limitOn) return false;
  const auto first = std::find_if(limits.begin(), limits.end(),
                                  [](const FoundLimit& f) { return f.holds.end.has_value(); });
  if (first == limits.end()) return false;
  const std::int64_t end = *first->holds.end;
  state.limitOn = end < 100;
  if (end < 100) {
    state.wantedLimit = std::clamp<std::int64_t>(end, 50, 100);
  } else {
    state.limitOffSince = now;
  }
  state.writtenEnd = settingFor(first->interface, wantedLimit(state, now), state).driverEnd;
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

bool learnFirmwareLevel(CompanionState& state, const std::vector<FoundLimit>& limits,
                        bool wasCharging, bool chargingNow, bool externalPower,
                        std::int64_t percent) {
  const bool chosenByFirmware = std::any_of(limits.begin(), limits.end(), [](const FoundLimit& f) {
    return f.interface.firmwareChoosesLevel && f.holds.end.value_or(100) < 100;
  });
  if (!chosenByFirmware || !wasCharging || chargingNow || !externalPower || percent < 20 ||
      percent > 99 || state.firmwareLevel == percent) {
    return false;
  }
  state.firmwareLevel = percent;
  return true;
}

bool driverKeepsLimit(const CompanionState& state, const std::vector<FoundLimit>& limits,
                      pellora::Date now) {
  if (!state.limitOn && !state.fullUntil) return true;  // nothing wanted yet
  const std::int64_t wanted = wantedLimit(state, now);
  // Every battery counts: one that a driver reset alone would charge past the limit.
  return std::all_of(limits.begin(), limits.end(), [&](const FoundLimit& f) {
    return holdsSetting(state, f, settingFor(f.interface, wanted, state));
  });
}

EnforceOutcome enforceLimits(CompanionState& state, const SysfsTree& tree,
                             const std::vector<FoundLimit>& limits, pellora::Date now,
                             const LimitWriter& writer, bool force, bool rewriteForgetful) {
  EnforceOutcome outcome;
  // Nothing decided yet (a driver that read nothing to take the limit from): leave it as it is.
  if (!force && !state.limitOn && !state.fullUntil) return outcome;
  const std::int64_t wanted = wantedLimit(state, now);
  std::vector<const FoundLimit*> due;
  bool differs = false;
  for (const FoundLimit& f : limits) {
    const bool keeps = holdsSetting(state, f, settingFor(f.interface, wanted, state));
    differs = differs || !keeps;
    if (force || !keeps || (rewriteForgetful && f.interface.forgetful)) due.push_back(&f);
  }
  if (due.empty()) return outcome;
  const bool afterResume =
      rewriteForgetful && std::any_of(due.begin(), due.end(),
                                      [](const FoundLimit* f) { return f->interface.forgetful; });
  if (!force && !afterResume) {
    if (state.lastThresholdWrite &&
        seconds(now) - seconds(*state.lastThresholdWrite) < rewriteIntervalSeconds &&
        seconds(now) >= seconds(*state.lastThresholdWrite)) {
      return outcome;
    }
  }
  const LimitSetting first = settingFor(due.front()->interface, wanted, state);
  // Given this very value before, and the driver let go of it since.
  if (!force && differs && state.writtenEnd == first.driverEnd) ++state.driverResets;
  state.lastThresholdWrite = now;
  outcome.stateChanged = true;
  try {
    std::vector<std::optional<std::int64_t>> readBack;
    for (const FoundLimit* f : due) {
      const LimitInterface& limit = f->interface;
      // A charge type that the limit replaces with Custom is remembered, to be given back.
      if (limit.mayWrite(limit.batteryFolder, "charge_types") && !limit.firmwareChoosesLevel &&
          f->holds.chargeType && *f->holds.chargeType != "Custom") {
        state.restoreType = f->holds.chargeType;
      }
      const LimitSetting setting = settingFor(limit, wanted, state);
      writer({limit.battery, requestFor(limit, setting, state), std::nullopt});
      readBack.push_back(limit.read(tree).end);
    }
    state.writtenEnd = first.driverEnd;
    state.keptEnd = keptValue(readBack, first.driverEnd);
    outcome.wrote = true;
  } catch (const LimitError& e) {
    outcome.error = e.what();
  }
  return outcome;
}

}  // namespace companion
