// SPDX-License-Identifier: MIT
#pragma once
// The battery's rate, smoothed, and the time left that follows from it.
//
// Each tick gives one sample of the rate: the driver's own (power_now, or current_now at the
// nominal voltage), else the fall of the energy since it last changed (energy_now, charge_now
// at the nominal voltage, or capacity × energy_full, whichever the reading has). An energy that
// changes in steps (it stood still at a tick) is only known to have stepped somewhere within the
// last tick, so its fall is taken over ten minutes at least, which keeps that error small; and
// between its steps the time is counted from the energy gone on at the present rate.
// Samples feed two smoothings:
//   - the present rate (the draw shown): an average over the last two minutes;
//   - the sustained rate (the time left): two averages in a row, each over an eighth of the time
//     left (together a quarter of it, from 5 to 60 minutes), so that the time moves steadily
//     when hours are left and follows the load within minutes near the end; a present rate
//     twice or half the sustained one for five minutes is a new load, and restarts them.
// Everything starts afresh when the session changes: charging ↔ discharging, the adapter
// plugged or unplugged, a resume (a gap in the ticks far beyond their interval, or the clocks'
// count of time asleep), or a clock set back. A fresh session starts from the last sustained
// rate of its direction, worth three minutes of samples, so that it has a sane time at once.
// While charging, the rate is counted as its constant-current equivalent (see ChargeTime), so
// that the taper near full does not look like a change of load.
//
// The state is plain numbers, so that it is kept between runs (EstimateFile) and a one-shot
// run continues exactly where the last one stopped.
#include <cstdint>
#include <optional>

#include "App/Companion/Readings/BatteryReading.hpp"

namespace companion {

enum class RateSession { none, discharging, charging };

struct RateState {
  std::optional<double> at;        // the last tick, seconds since 1970
  std::optional<double> interval;  // the usual time between ticks
  std::optional<double> asleep;    // the clocks' count of seconds asleep at the last tick
  RateSession session = RateSession::none;
  bool externalPower = false;
  double weight = 0;                 // seconds of samples behind the averages, prior included
  std::optional<double> present;     // W
  std::optional<double> smoothing;   // W, the first of the two sustained averages
  std::optional<double> sustained;   // W, the second
  std::optional<double> lastSampleAt;
  std::optional<double> shiftSince;  // since when the present rate is far from the sustained one
  std::optional<double> lastEnergy;  // Wh at the last tick
  std::optional<double> anchorAt, anchorEnergy;  // where the energy last changed
  bool anchorAtChange = false;  // whether the energy had just changed there (a whole step since)
  bool coarse = false;          // the energy stood still at some tick: it changes in steps
  std::optional<double> stepAt, stepEnergy, stepSize;  // its last change, and by how much (Wh)
  std::optional<double> priorDischarging, priorCharging;  // W, sustained, of the last sessions

  bool operator==(const RateState&) const = default;
};

struct RateInput {
  double now = 0;                    // seconds since 1970
  std::optional<double> asleep;      // seconds asleep since boot, when the clocks tell
  RateSession direction = RateSession::none;
  bool externalPower = false;
  std::optional<double> energy;      // Wh left
  std::optional<double> energyFull;  // Wh when full
  std::optional<double> driverRate;  // W, counted as the energy counts
  std::int64_t percent = 0;
  std::int64_t limit = 100;          // charging stops here
};

struct RateEstimate {
  std::optional<double> watts;               // the present rate
  std::optional<std::int64_t> minutesLeft;   // to empty, or to the limit while charging
  bool continued = false;  // the tick continued the session (no reset): a sane interval since
};

// Seconds that a session's prior counts as, and the longest span without a sample before the
// estimate is absent.
inline constexpr double priorSeconds = 180;
inline constexpr double staleSeconds = 1800;
// The most a laptop battery gives or takes: 250 W, and four times its energy an hour.
inline constexpr double mostWatts = 250;
inline constexpr double mostRatePerFull = 4;

// One tick: updates `state` and gives the present rate and the time.
RateEstimate estimateRate(RateState& state, const RateInput& input);

// What a reading gives the estimator at `now`: charging or on battery is a session, the other
// modes (the battery at rest) are none.
RateInput rateInput(const BatteryReading& reading, double now, std::optional<double> asleep);

}  // namespace companion
