// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/LimitSummary.hpp"

#include <stdexcept>

namespace companion {

std::string holdsText(const FoundLimit& f) {
  std::string text;
  // Joins the parts with ", ", with no separator before the first part.
  const auto add = [&](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (f.holds.chargeType) add("charge_types " + *f.holds.chargeType);
  if (f.holds.start) add("start " + std::to_string(*f.holds.start));
  if (f.interface.firmwareChoosesLevel) {
    // A shown charge type already tells whether the firmware's level is on, so on/off is only
    // derived from the end when no type is read: an end below 100 is "on".
    if (!f.holds.chargeType) add(f.holds.end ? (*f.holds.end < 100 ? "on" : "off") : "unreadable");
  } else if (f.interface.keeps.lowest() < 100) {
    add(f.holds.end ? "end " + std::to_string(*f.holds.end)
                    : "end unreadable (the driver answers nothing yet)");
  }
  if (f.holds.behaviour) add("charge_behaviour " + *f.holds.behaviour);
  return text;
}

std::string keepsSentence(const FoundLimit& f, const CompanionState& state, pellora::Date now) {
  const LimitInterface& limit = f.interface;
  const std::int64_t inForce = limitOf(f, state, now);
  std::string text = limit.title;
  if (limit.firmwareChoosesLevel) {
    text += ": the firmware chooses the level";
    // Off at 100 or above; otherwise the last stop level seen in the state, or
    // assumedFirmwareLevel until one is seen.
    if (inForce >= 100) return text + "; the limit is off";
    if (state.firmwareLevel)
      return text + "; charging last stopped at " + std::to_string(*state.firmwareLevel) + "%";
    return text + " (taken as " + std::to_string(assumedFirmwareLevel) +
           "% until charging is seen to stop)";
  }
  text +=
      limit.keeps.lowest() < 100 ? " keeps " + limit.keeps.describe() : " keeps no level itself";
  if (inForce >= 100) return text + ": no limit";
  text += ": the limit is " + std::to_string(inForce);
  const LimitSetting setting = settingFor(limit, wantedLimit(state, now), state);
  // `held` means the daemon reaches the limit itself through charge_behaviour; a driverEnd below
  // 100 is a value also written to the firmware.
  if (setting.held) {
    text += ", held by the daemon through charge_behaviour";
    if (setting.driverEnd < 100)
      text += ", with " + std::to_string(setting.driverEnd) + " in the firmware as a safety net";
  }
  return text;
}

std::optional<std::string> limitNote(const std::vector<FoundLimit>& limits, std::int64_t wanted,
                                     const CompanionState& state) {
  // A wanted limit of 100 or more is no limit, so there is nothing to note.
  if (wanted >= 100) return std::nullopt;
  std::string note;
  for (const FoundLimit& f : limits) {
    const LimitInterface& limit = f.interface;
    const LimitSetting setting = settingFor(limit, wanted, state);
    std::string part;
    if (limit.firmwareChoosesLevel) {
      part = limit.title + ": the firmware chooses the level";
    } else if (setting.held) {
      part = limit.title + " keeps " + limit.keeps.describe() + ": the daemon holds " +
             std::to_string(wanted) + "% itself";
    } else if (!limit.keeps.atOrBelow(wanted)) {
      // Throws at the first driver that neither holds the limit nor keeps anything at or below
      // `wanted`, so no note is returned in that case.
      throw std::runtime_error(driverName(limit) + " keeps " + limit.keeps.describe() +
                               ": no limit at or below " + std::to_string(wanted) +
                               "%; the lowest it keeps is " + std::to_string(limit.keeps.lowest()) +
                               "%");
    } else if (setting.limit != wanted) {
      part = limit.title + " keeps " + limit.keeps.describe() + ": the limit will be " +
             std::to_string(setting.limit) + "%";
    }
    if (!part.empty()) note += (note.empty() ? "" : "; ") + part;
  }
  // When every driver takes `wanted` as it is, there is nothing to tell.
  if (note.empty()) return std::nullopt;
  return note;
}

}  // namespace companion
