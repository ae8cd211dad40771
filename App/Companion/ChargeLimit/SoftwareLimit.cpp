// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/SoftwareLimit.hpp"

#include <algorithm>

namespace companion {
namespace {

bool noted(const CompanionState& state, const std::string& battery) {
  return std::find(state.heldBatteries.begin(), state.heldBatteries.end(), battery) !=
         state.heldBatteries.end();
}

void forget(CompanionState& state, const std::string& battery) {
  // Removes every copy of the name, not just the first one.
  std::erase(state.heldBatteries, battery);
}

// A name the state file can carry as one word.
bool notable(const std::string& battery) {
  // Rejects the empty name and any name with a byte at or below space, or DEL, so the name stays
  // one word in the state file.
  return !battery.empty() && std::none_of(battery.begin(), battery.end(),
                                          [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

// Writes auto to one battery; true when it is free to charge (written, or gone).
bool release(CompanionState& state, const std::string& battery, const LimitWriter& writer,
             HoldOutcome& outcome) {
  // A battery that is gone (missing) counts as released and is forgotten. Any other error keeps
  // the note, so a later release tries again.
  try {
    writer({battery, std::nullopt, "auto"});
    outcome.wrote = true;
  } catch (const LimitError& e) {
    if (e.kind != LimitError::Kind::missing) {
      outcome.error = e.what();
      return false;
    }
  }
  forget(state, battery);
  return true;
}

}  // namespace

HoldOutcome holdLimits(CompanionState& state, const std::vector<FoundLimit>& limits,
                       pellora::Date now, std::int64_t percent, bool externalPower, bool mayInhibit,
                       const LimitWriter& writer, const StateSaver& save) {
  HoldOutcome outcome;
  // Computed once, so every battery is held to the same limit on this look.
  const std::int64_t wanted = wantedLimit(state, now);
  for (const FoundLimit& f : limits) {
    const LimitInterface& limit = f.interface;
    if (!limit.canInhibit) continue;
    const LimitSetting setting = settingFor(limit, wanted, state);
    const bool inhibited = f.holds.behaviour == "inhibit-charge";
    const bool ours = noted(state, limit.battery);
    // A noted battery is released when its limit is no longer held, or when its charge has fallen
    // to the start. For example, with a limit of 80 and the start 5 below it, release happens at
    // 75 or less.
    if (ours && (!setting.held || percent <= setting.limit - startBelowEnd)) {
      if (release(state, limit.battery, writer, outcome)) save();
      continue;
    }
    // Inhibits only where the daemon holds the limit and may inhibit, the battery is not already
    // inhibited, external power is present, and the charge has reached the limit.
    if (!setting.held || !mayInhibit || inhibited || !externalPower || percent < setting.limit)
      continue;
    // A name the state cannot carry could not be noted, so the battery is never inhibited.
    if (!notable(limit.battery)) continue;
    if (!ours) {
      state.heldBatteries.push_back(limit.battery);
      // The note must be saved before inhibit-charge is written, so that a crash after the write
      // still leaves a record to release.
      if (!save()) {
        // Not noted, so not held: a stop or a crash now could leave it unable to charge.
        forget(state, limit.battery);
        outcome.error = "the state file cannot be written, so the limit is not held";
        continue;
      }
    }
    // A battery that is already noted but no longer shows inhibit-charge is written again.
    try {
      writer({limit.battery, std::nullopt, "inhibit-charge"});
      outcome.wrote = true;
    } catch (const LimitError& e) {
      // On failure the note stays, so the next release still writes auto to the battery.
      outcome.error = e.what();
    }
  }
  return outcome;
}

HoldOutcome releaseHolds(CompanionState& state, const LimitWriter& writer, const StateSaver& save) {
  HoldOutcome outcome;
  // A copy is needed because release() erases names from state.heldBatteries while the loop walks
  // them.
  const std::vector<std::string> held = state.heldBatteries;
  bool changed = false;
  for (const std::string& battery : held)
    changed = release(state, battery, writer, outcome) || changed;
  if (changed) save();
  return outcome;
}

}  // namespace companion
