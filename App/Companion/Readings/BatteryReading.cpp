// SPDX-License-Identifier: MIT
#include "App/Companion/Readings/BatteryReading.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "App/Companion/System/MessageText.hpp"

namespace companion {
namespace {

using Mode = pellora::WidgetSnapshot::Mode;

constexpr double microToUnit = 1e-6;

// Rounds to `decimals` places, halves away from zero.
double rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// The voltage that turns a charge-unit driver's µAh into µWh. The kernel's voltage_min_design
// and voltage_max_design are the battery's empty and full voltages; their mean is its nominal
// one. ACPI drivers give only voltage_min_design, and put the pack's design (nominal) voltage
// there. Without either, the present voltage.
std::optional<double> nominalVolts(const PowerSupply& b) {
  const auto valid = [](const std::optional<std::int64_t>& v) { return v && *v > 0; };
  if (valid(b.voltageMinDesign) && valid(b.voltageMaxDesign) && *b.voltageMaxDesign >= *b.voltageMinDesign) {
    return (static_cast<double>(*b.voltageMinDesign) + static_cast<double>(*b.voltageMaxDesign)) / 2 * microToUnit;
  }
  if (valid(b.voltageMinDesign)) return *b.voltageMinDesign * microToUnit;
  if (valid(b.voltageNow)) return *b.voltageNow * microToUnit;
  return std::nullopt;
}

// Energy in µWh from the energy attribute, or from the charge attribute times the voltage.
std::optional<double> energy(const PowerSupply& b, const std::optional<std::int64_t>& energyValue,
                             const std::optional<std::int64_t>& chargeValue) {
  if (energyValue && *energyValue >= 0) return static_cast<double>(*energyValue);
  const auto volts = nominalVolts(b);
  if (chargeValue && *chargeValue >= 0 && volts) return *chargeValue * *volts;
  return std::nullopt;
}

// The battery's present rate in µW, whichever sign the driver uses for discharging.
std::optional<double> rateMicrowatts(const PowerSupply& b) {
  if (b.powerNow) return std::abs(static_cast<double>(*b.powerNow));
  if (b.currentNow && b.voltageNow && *b.voltageNow > 0) {
    return std::abs(static_cast<double>(*b.currentNow)) * (*b.voltageNow * microToUnit);
  }
  return std::nullopt;
}

// The rate at which the battery's energy, as energy() counts it, goes or comes, in µWh per
// hour. A charge-unit driver's energy is its charge at the nominal voltage, so its current is
// counted at that voltage too: the present voltage would make every time a tenth or so short.
std::optional<double> drainMicrowatts(const PowerSupply& b) {
  if (!b.energyNow && b.chargeNow && b.currentNow) {
    if (const auto volts = nominalVolts(b)) return std::abs(static_cast<double>(*b.currentNow)) * *volts;
  }
  return rateMicrowatts(b);
}

// Minutes of `energy` at `rate`, when that is a time a battery can last or take (a week at
// most: a rate near zero would make years of it).
std::optional<std::int64_t> minutesOf(double energy, double rate) {
  constexpr double mostMinutes = 7 * 24 * 60;
  const double minutes = energy / rate * 60.0;
  if (!std::isfinite(minutes) || minutes < 0 || minutes > mostMinutes) return std::nullopt;
  return std::llround(minutes);
}

struct Totals {
  double now = 0, full = 0, design = 0;
  bool nowKnown = true, fullKnown = true, designKnown = true;
};

// The charge in percent: one battery's own capacity; over several, weighted by energy when
// every battery gives its energy, else the mean of the capacities they give. No value when no
// battery gives either: a made-up percent would look like a real, empty battery.
std::optional<std::int64_t> chargePercent(const std::vector<const PowerSupply*>& batteries,
                                          const Totals& t) {
  if (batteries.size() == 1 && batteries.front()->capacity) return batteries.front()->capacity;
  if (t.nowKnown && t.fullKnown) {
    const double percent = t.now / t.full * 100.0;
    if (!std::isfinite(percent)) return std::nullopt;
    return std::llround(std::clamp(percent, 0.0, 100.0));
  }
  std::int64_t sum = 0, count = 0;
  for (const PowerSupply* b : batteries) {
    if (b->capacity) sum += *b->capacity, ++count;
  }
  if (count == 0) return std::nullopt;
  return std::llround(static_cast<double>(sum) / count);
}

Mode decideMode(const std::vector<const PowerSupply*>& batteries, const BatteryReading& r,
                bool anyExternal) {
  auto any = [&](const char* status) {
    return std::any_of(batteries.begin(), batteries.end(),
                       [&](const PowerSupply* b) { return b->status == status; });
  };
  const bool allFull = std::all_of(batteries.begin(), batteries.end(),
                                   [](const PowerSupply* b) { return b->status == "Full"; });
  if (any("Charging")) return Mode::charging;
  if (allFull) return Mode::full;
  if (any("Discharging")) return Mode::onBattery;
  if (anyExternal && !r.externalPower) return Mode::onBattery;
  // Power is connected and the battery does not charge: held at the limit (or kept from
  // charging), else paused below a limit while the charge drifts — between the thresholds, or
  // under the start one until the driver starts charging again. Without a limit it is just
  // not charging, which the widget says for `held` at 100.
  // Kept from charging below the limit (the daemon's own hold, as the charge drifts down to the
  // start) is sailing too.
  const bool inhibited = std::any_of(batteries.begin(), batteries.end(), [](const PowerSupply* b) {
    return b->chargeBehaviour == "inhibit-charge";
  });
  if (r.percent >= r.limit || (inhibited && r.limit >= 100)) return Mode::held;
  if (r.limit < 100) return Mode::sailing;
  return Mode::held;
}

}  // namespace

std::optional<BatteryReading> readBatteries(const std::vector<PowerSupply>& supplies,
                                            std::optional<std::int64_t> limitInForce) {
  std::vector<const PowerSupply*> batteries;
  BatteryReading r;
  bool anyExternal = false;
  for (const PowerSupply& s : supplies) {
    if (s.isSystemBattery()) {
      batteries.push_back(&s);
      r.batteries.push_back(s.name);
    } else if (s.isExternalPower()) {
      anyExternal = true;
      if (s.online && *s.online > 0) r.externalPower = true;
      // A USB power-delivery source reports its contract as the largest voltage and current.
      if (s.name.rfind("ucsi-source-psy-", 0) == 0 && s.online && *s.online > 0 && s.voltageMax &&
          s.currentMax && *s.voltageMax > 0 && *s.currentMax > 0) {
        const double w = rounded(*s.voltageMax * microToUnit * (*s.currentMax * microToUnit), 1);
        r.adapterWatts = std::max(r.adapterWatts.value_or(0.0), w);
      }
    }
  }
  if (batteries.empty()) return std::nullopt;

  Totals t;
  // The sum of the batteries' rates; unknown when one of them gives none (a part of the draw
  // is not the draw).
  double rate = 0;   // µW
  double drain = 0;  // µWh per hour, as the energies count
  bool rateKnown = true;
  // The estimator's energy: as the totals, with capacity × full where a battery has no energy.
  double left = 0;
  bool leftKnown = true;
  for (const PowerSupply* b : batteries) {
    const auto now = energy(*b, b->energyNow, b->chargeNow);
    const auto full = energy(*b, b->energyFull, b->chargeFull);
    const auto design = energy(*b, b->energyFullDesign, b->chargeFullDesign);
    t.nowKnown = t.nowKnown && now.has_value();
    t.fullKnown = t.fullKnown && full.has_value() && *full > 0;
    t.designKnown = t.designKnown && design.has_value() && *design > 0;
    t.now += now.value_or(0);
    t.full += full.value_or(0);
    t.design += design.value_or(0);
    const auto w = rateMicrowatts(*b);
    rate += w.value_or(0);
    drain += drainMicrowatts(*b).value_or(0);
    rateKnown = rateKnown && w.has_value();
    const auto capacityEnergy = [&]() -> std::optional<double> {
      if (!b->capacity || !full) return std::nullopt;
      return *full * static_cast<double>(*b->capacity) / 100;
    };
    const auto estimated = now ? now : capacityEnergy();
    leftKnown = leftKnown && estimated.has_value();
    left += estimated.value_or(0);
    if (b->endThreshold) r.limit = std::min(r.limit, *b->endThreshold);
    if (b->cycleCount && *b->cycleCount > 0) r.cycles = std::max(r.cycles.value_or(0), *b->cycleCount);
    if (b->temp && !r.temperature) r.temperature = rounded(*b->temp / 10.0, 1);
  }

  if (limitInForce) r.limit = *limitInForce;

  const auto percent = chargePercent(batteries, t);
  if (!percent) return std::nullopt;  // no battery says how full it is: no reading
  r.percent = *percent;

  // A draw that rounds to nothing is no draw the widget could show, nor a time to divide.
  if (rateKnown && rounded(rate * microToUnit, 2) > 0) r.watts = rounded(rate * microToUnit, 2);
  if (t.fullKnown && t.designKnown) r.health = rounded(t.full / t.design, 2);

  r.mode = decideMode(batteries, r, anyExternal);

  if (leftKnown && std::isfinite(left)) r.energy = left * microToUnit;
  if (t.fullKnown && std::isfinite(t.full)) r.energyFull = t.full * microToUnit;
  // As for the draw: a rate that rounds to nothing is no rate (some drivers give 0 for none).
  if (rateKnown && std::isfinite(drain) && rounded(drain * microToUnit, 2) > 0) {
    r.driverRate = drain * microToUnit;
  }

  if (r.watts && t.nowKnown && drain > 0) {
    if (r.mode == Mode::charging && t.fullKnown) {
      const double target = t.full * std::min<std::int64_t>(r.limit, 100) / 100.0;
      r.minutesLeft = minutesOf(std::max(0.0, target - t.now), drain);
    } else if (r.mode == Mode::onBattery) {
      r.minutesLeft = minutesOf(t.now, drain);
    }
  }
  return r;
}

std::string whyNoReading(const std::vector<PowerSupply>& supplies,
                         const std::filesystem::path& folder) {
  std::string names;
  for (const PowerSupply& s : supplies) {
    if (s.isSystemBattery()) names += (names.empty() ? "" : ", ") + quotedIfNeeded(s.name);
  }
  if (names.empty()) return "no battery under " + quotedIfNeeded(folder.string());
  return "no readable battery under " + quotedIfNeeded(folder.string()) + ": " + names +
         " gives no charge level";
}

}  // namespace companion
