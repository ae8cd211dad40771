// SPDX-License-Identifier: MIT
#include "App/Companion/Readings/RateEstimator.hpp"

#include <algorithm>
#include <cmath>

#include "App/Companion/Readings/ChargeTime.hpp"

namespace companion {
namespace {

constexpr double presentSeconds = 120;
// The sustained rate averages over this share of the time left, within these bounds.
constexpr double horizonShare = 0.25;
constexpr double shortestMemory = 5 * 60;
constexpr double longestMemory = 60 * 60;
// A tick this many usual intervals after the last one comes after a sleep; before the interval
// is known, after this many seconds.
constexpr double gapIntervals = 2.5;
constexpr double shortestGap = 90;
constexpr double firstGap = 150;
constexpr double intervalFollow = 0.2;
// The clocks' count of time asleep moved by more than this: the machine slept.
constexpr double asleepSlack = 1;
// A sample more than this many times above or below the present rate counts as this many.
constexpr double clipFactor = 3;
constexpr double mostMinutes = 7 * 24 * 60;
// A present rate twice or half the sustained one for five minutes is a new load, not noise:
// the sustained average then starts afresh from where it is, as after a resume.
constexpr double shiftRatio = 2, shiftSeconds = 5 * 60;
// The shortest span of an energy that changes in steps.
constexpr double coarseSpan = 10 * 60;
constexpr double hour = 3600;

bool positive(const std::optional<double>& v) { return v && std::isfinite(*v) && *v > 0; }

std::optional<double>* priorOf(RateState& s, RateSession session) {
  if (session == RateSession::discharging) return &s.priorDischarging;
  if (session == RateSession::charging) return &s.priorCharging;
  return nullptr;
}

void endSession(RateState& s) {
  if (auto* prior = priorOf(s, s.session); prior && s.sustained) *prior = s.sustained;
  s.session = RateSession::none;
  s.weight = 0;
  s.present.reset();
  s.smoothing.reset();
  s.sustained.reset();
  s.lastSampleAt.reset();
  s.shiftSince.reset();
  s.anchorAt.reset();
  s.anchorEnergy.reset();
  s.anchorAtChange = false;
  s.coarse = false;
  s.stepAt.reset();
  s.stepEnergy.reset();
  s.stepSize.reset();
}

void startSession(RateState& s, const RateInput& in) {
  endSession(s);
  s.session = in.direction;
  s.externalPower = in.externalPower;
  if (const auto* prior = priorOf(s, in.direction); prior && *prior) {
    s.present = s.smoothing = s.sustained = *prior;
    s.weight = priorSeconds;
    s.lastSampleAt = in.now;  // the prior stands for a sample at the start
  }
}

// Whether this tick starts a new session, and learns the usual interval between ticks.
bool newSession(RateState& s, const RateInput& in) {
  bool fresh = !s.at || s.session != in.direction || s.externalPower != in.externalPower;
  if (s.at) {
    const double dt = in.now - *s.at;
    const double gap = s.interval ? std::max(gapIntervals * *s.interval, shortestGap) : firstGap;
    const bool slept = in.asleep && s.asleep && std::abs(*in.asleep - *s.asleep) > asleepSlack;
    if (!(dt > 0) || dt > gap || slept) fresh = true;
    if (dt > 0 && !s.interval) {
      s.interval = std::min(dt, hour);
    } else if (dt > 0 && dt <= gap && !slept) {
      *s.interval += intervalFollow * (dt - *s.interval);
    }
  }
  return fresh;
}

// The energy to go: to empty, or to the charge target.
std::optional<double> hoursLeft(const RateState& s, const RateInput& in, double rate) {
  if (!in.energy || !std::isfinite(*in.energy) || *in.energy < 0) return std::nullopt;
  const double energy = *in.energy;
  if (s.session == RateSession::discharging) return energy / rate;
  if (!positive(in.energyFull) || in.percent >= in.limit) return std::nullopt;
  const double target = *in.energyFull * static_cast<double>(std::min<std::int64_t>(in.limit, 100)) / 100;
  if (energy >= target) return std::nullopt;
  return hoursToCharge(energy, target, *in.energyFull, rate);
}

// The share of the constant-current rate at this charge (1 on battery, or without a full).
double taperOf(const RateState& s, const RateInput& in) {
  if (s.session != RateSession::charging || !positive(in.energyFull) || !in.energy || !std::isfinite(*in.energy)) {
    return 1;
  }
  return chargeTaper(*in.energy, *in.energyFull);
}

// The seconds the sustained rate averages over: a quarter of the time left, in bounds.
double memorySeconds(const RateState& s, const RateInput& in) {
  if (!positive(s.sustained)) return shortestMemory;
  const auto hours = hoursLeft(s, in, *s.sustained);
  if (!hours || !std::isfinite(*hours)) return longestMemory;
  return std::clamp(horizonShare * *hours * hour, shortestMemory, longestMemory);
}

// An average over `memory` seconds that takes a sample spanning `span` seconds; while fewer
// seconds of samples are behind it, it is their plain mean.
void follow(std::optional<double>& average, double sample, double span, double weight, double memory) {
  if (!average) {
    average = sample;
    return;
  }
  *average += span / (std::min(weight, memory) + span) * (sample - *average);
}

struct EnergyFall {
  std::optional<double> fall;  // W, over `span` seconds
  double span = 0;
  bool garbage = false;        // rising while discharging, or falling while charging
};

// The energy's fall since it last changed, followed whether or not the driver gives a rate.
EnergyFall followEnergy(RateState& s, const RateInput& in) {
  EnergyFall out;
  if (!in.energy || !std::isfinite(*in.energy) || *in.energy < 0) {
    s.anchorAt.reset();
    s.anchorEnergy.reset();
    s.anchorAtChange = false;
    s.stepAt.reset();
    s.stepEnergy.reset();
    return out;
  }
  const double e = *in.energy;
  const bool changed = s.stepEnergy && e != *s.stepEnergy;
  if (changed) s.stepSize = std::abs(e - *s.stepEnergy);
  if (!s.stepAt || !s.stepEnergy || changed) {
    s.stepAt = in.now;
    s.stepEnergy = e;
  } else if (in.now > *s.stepAt) {
    s.coarse = true;  // it stood still for a tick
  }
  if (!s.anchorAt || !s.anchorEnergy) {
    s.anchorAt = in.now;
    s.anchorEnergy = e;
    s.anchorAtChange = false;  // the energy may have been about to change: no whole step yet
    return out;
  }
  if (!changed) return out;
  const double drop = s.session == RateSession::discharging ? *s.anchorEnergy - e : e - *s.anchorEnergy;
  const double since = in.now - *s.anchorAt;
  // A step that came too soon after the anchor waits for a later one, from the same anchor.
  const bool tooSoon = s.coarse && s.anchorAtChange && drop > 0 && since < coarseSpan;
  if (tooSoon) return out;
  if (drop < 0) {
    out.garbage = true;
  } else if (s.anchorAtChange && since > 0) {
    out.fall = drop / (since / hour);
    out.span = since;
  }
  s.anchorAt = in.now;
  s.anchorEnergy = e;
  s.anchorAtChange = true;
  return out;
}

// The energy to count the time from. One that changes in steps is known at its steps only:
// between them it goes on at the present rate, never further than a step.
std::optional<double> reckonedEnergy(const RateState& s, const RateInput& in, double taper) {
  if (!s.coarse || !in.energy || !s.stepAt || !s.stepSize || !s.present) return in.energy;
  const double gone = std::min(*s.present * taper * (in.now - *s.stepAt) / hour, *s.stepSize);
  if (!(gone > 0)) return in.energy;
  return s.session == RateSession::discharging ? std::max(0.0, *in.energy - gone) : *in.energy + gone;
}

}  // namespace

RateEstimate estimateRate(RateState& s, const RateInput& in) {
  RateEstimate out;
  const std::optional<double> last = s.at;
  const bool fresh = newSession(s, in);
  s.at = in.now;
  s.asleep = in.asleep;
  if (in.direction == RateSession::none) {
    endSession(s);
    return out;
  }
  if (fresh) startSession(s, in);
  out.continued = !fresh;
  const double span = fresh ? s.interval.value_or(60) : in.now - *last;

  double most = mostWatts;
  if (positive(in.energyFull)) most = std::min(most, mostRatePerFull * *in.energyFull);
  const auto sane = [&](double watts) { return std::isfinite(watts) && watts > 0 && watts <= most; };

  const EnergyFall energy = followEnergy(s, in);
  bool garbage = energy.garbage;
  const std::optional<double> fall = energy.fall;

  std::optional<double> sample;
  double sampleSpan = span;
  if (in.driverRate && sane(*in.driverRate)) {
    sample = in.driverRate;
  } else if (fall && sane(*fall)) {
    sample = fall;
    sampleSpan = energy.span;
  } else if (in.driverRate || fall) {
    garbage = true;
  }

  const double taper = taperOf(s, in);
  if (sample && !garbage) {
    double x = *sample / taper;  // its constant-current equivalent while charging
    if (s.present) x = std::clamp(x, *s.present / clipFactor, *s.present * clipFactor);
    const double memory = memorySeconds(s, in) / 2;  // each of the two averages
    follow(s.present, x, sampleSpan, s.weight, presentSeconds);
    follow(s.smoothing, x, sampleSpan, s.weight, memory);
    follow(s.sustained, *s.smoothing, sampleSpan, s.weight, memory);
    s.weight = std::min(s.weight + sampleSpan, longestMemory);
    const double ratio = *s.present / *s.sustained;
    if (ratio > shiftRatio || ratio < 1 / shiftRatio) {
      if (!s.shiftSince) s.shiftSince = in.now;
      if (in.now - *s.shiftSince >= shiftSeconds) {
        s.weight = std::min(s.weight, priorSeconds);
        s.shiftSince.reset();
      }
    } else {
      s.shiftSince.reset();
    }
    s.lastSampleAt = in.now;
  }

  const bool stale = !s.lastSampleAt || in.now - *s.lastSampleAt > staleSeconds;
  if (garbage || stale || !positive(s.present) || !positive(s.sustained)) return out;
  const double watts = std::round(*s.present * taper * 100) / 100;
  if (watts > 0) out.watts = watts;
  RateInput reckoned = in;
  reckoned.energy = reckonedEnergy(s, in, taper);
  if (const auto hours = hoursLeft(s, reckoned, *s.sustained)) {
    const double minutes = *hours * 60;
    if (std::isfinite(minutes) && minutes >= 0 && minutes <= mostMinutes) out.minutesLeft = std::llround(minutes);
  }
  return out;
}

RateInput rateInput(const BatteryReading& r, double now, std::optional<double> asleep) {
  using Mode = pellora::WidgetSnapshot::Mode;
  RateInput in;
  in.now = now;
  in.asleep = asleep;
  in.direction = r.mode == Mode::onBattery  ? RateSession::discharging
                 : r.mode == Mode::charging ? RateSession::charging
                                            : RateSession::none;
  in.externalPower = r.externalPower;
  in.energy = r.energy;
  in.energyFull = r.energyFull;
  in.driverRate = r.driverRate;
  in.percent = r.percent;
  in.limit = r.limit;
  return in;
}

}  // namespace companion
