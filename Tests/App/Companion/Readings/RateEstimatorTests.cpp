// SPDX-License-Identifier: MIT
// The rate estimator on synthetic batteries: where its rate comes from, when it starts afresh,
// the time to the limit while charging, garbage, and its state carried across runs.
#include <cmath>
#include <functional>

#include "App/Companion/Readings/ChargeTime.hpp"
#include "App/Companion/Readings/RateEstimator.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

using companion::RateEstimate;
using companion::RateInput;
using companion::RateSession;
using companion::RateState;
using companion::hoursToCharge;

constexpr double fullWh = 50;

// A discharge at `watts` from `startWh`, one tick a minute; the driver's rate given or not.
RateInput discharging(double minute, double energy, std::optional<double> rate) {
  RateInput in;
  in.now = baseSeconds + minute * 60;
  in.direction = RateSession::discharging;
  in.energy = energy;
  in.energyFull = fullWh;
  in.driverRate = rate;
  in.percent = std::llround(energy / fullWh * 100);
  return in;
}

double minutesAt(double energy, double watts) { return energy / watts * 60; }

// Each source of the rate, on a fake tree: a 50 Wh battery from 40 Wh at 10 W, a tick a
// minute for 40 minutes. `attributes` gives the driver's files for the energy left.
struct SourceCase {
  const char* name;
  std::function<Attributes(double energyWh)> attributes;
  std::optional<int> firstTimeAt;  // the first tick with a time; absent: never
  double wattsWithin, minutesWithin;  // of 10 W and of the true time, at the end
};

Attributes battery(Attributes extra) {
  Attributes a{{"type", "Battery"}, {"scope", "System"}, {"status", "Discharging"}};
  for (auto& [k, v] : extra) a[k] = v;
  return a;
}

std::string micro(double value) { return std::to_string(std::llround(value * 1e6)); }
std::string percentOf(double energy) { return std::to_string(std::llround(energy / fullWh * 100)); }

// Nominal 11.85 V: the mean of the empty and full design voltages. The present voltage (12.4 V)
// is not the one that turns charge into energy.
constexpr double nominalVolts = 11.85;

const SourceCase sourceCases[] = {
    {"energy_now and power_now: the driver's rate, from the first tick",
     [](double e) { return battery({{"energy_now", micro(e)}, {"energy_full", micro(fullWh)}, {"power_now", micro(10)}}); },
     0, 0.01, 1},
    {"energy_now alone: its differences, from the third tick",
     [](double e) { return battery({{"energy_now", micro(e)}, {"energy_full", micro(fullWh)}}); }, 2, 0.01, 1},
    {"power_now 0, as drivers that have no rate give it: energy_now's differences",
     [](double e) { return battery({{"energy_now", micro(e)}, {"energy_full", micro(fullWh)}, {"power_now", "0"}}); },
     2, 0.01, 1},
    {"charge_now alone: its differences at the nominal voltage",
     [](double e) {
       return battery({{"charge_now", micro(e / nominalVolts)}, {"charge_full", micro(fullWh / nominalVolts)},
                       {"voltage_min_design", "10800000"}, {"voltage_max_design", "12900000"},
                       {"voltage_now", "12400000"}});
     },
     2, 0.01, 1},
    // A step of 1 % (0.5 Wh, three minutes) is known to within a tick: taken over ten minutes
    // and more, and reckoned on between the steps.
    {"capacity and energy_full: the percent's steps",
     [](double e) { return battery({{"capacity", percentOf(e)}, {"energy_full", micro(fullWh)}}); }, 14, 0.5, 3},
    {"capacity alone: no energy, so no rate and no time",
     [](double e) { return battery({{"capacity", percentOf(e)}}); }, std::nullopt, 0, 0},
};

TEST_F(CompanionTest, TheRateComesFromTheDriverElseFromTheEnergysFall) {
  for (const SourceCase& c : sourceCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(sysfs());
    RateState state;
    std::optional<int> firstTime;
    RateEstimate last;
    double energy = 40;
    for (int minute = 0; minute <= 40; ++minute, energy -= 10.0 / 60) {
      addSupply({"BAT0", c.attributes(energy)});
      const auto reading = companion::readBatteries(companion::readPowerSupplies(sysfs()));
      ASSERT_TRUE(reading);
      last = companion::estimateRate(state, companion::rateInput(*reading, baseSeconds + minute * 60, 5));
      if (last.minutesLeft && !firstTime) firstTime = minute;
    }
    EXPECT_EQ(firstTime, c.firstTimeAt);
    if (!c.firstTimeAt) continue;
    ASSERT_TRUE(last.watts);
    ASSERT_TRUE(last.minutesLeft);
    EXPECT_NEAR(*last.watts, 10, c.wattsWithin);
    EXPECT_NEAR(*last.minutesLeft, minutesAt(energy + 10.0 / 60, 10), c.minutesWithin);
  }
}

// Each event starts afresh from the last sustained rate, and the time then follows the new load
// (half the old) faster than it does within a session.
struct EventCase {
  const char* name;
  std::function<void(RateInput&)> after;  // what differs from the 61st minute on
  bool fresh;
};

const EventCase eventCases[] = {
    {"nothing happened: within a session, the time follows slowly", [](RateInput&) {}, false},
    {"a tick two hours after the last (a sleep)", [](RateInput& in) { in.now += 2 * 3600; }, true},
    {"the clocks counted an hour asleep", [](RateInput& in) { *in.asleep += 3600; }, true},
    {"the clock set back an hour", [](RateInput& in) { in.now -= 3600; }, true},
    {"the adapter plugged in, the battery still discharging", [](RateInput& in) { in.externalPower = true; }, true},
};

TEST(RateEstimator, ASleepAClockSetBackOrTheAdapterStartAfresh) {
  for (const EventCase& c : eventCases) {
    SCOPED_TRACE(c.name);
    RateState state;
    double energy = 40;
    std::optional<RateEstimate> atEvent;
    std::optional<std::int64_t> tenMinutesOn;
    for (int minute = 0; minute <= 70; ++minute) {
      const double watts = minute <= 60 ? 10 : 5;
      RateInput in = discharging(minute, energy, watts);
      in.asleep = 5;
      if (minute > 60) c.after(in);
      const RateEstimate e = companion::estimateRate(state, in);
      if (minute == 61) atEvent = e;
      if (minute == 70) tenMinutesOn = e.minutesLeft;
      energy -= watts / 60;
    }
    ASSERT_TRUE(atEvent);
    EXPECT_EQ(atEvent->continued, !c.fresh);
    // A sane time at once: the last sustained rate, near 10 W.
    ASSERT_TRUE(atEvent->minutesLeft);
    EXPECT_NEAR(*atEvent->minutesLeft, minutesAt(30, 10), minutesAt(30, 10) * 0.05);
    // Ten minutes of 5 W: how far the time went from 10 W's toward 5 W's.
    ASSERT_TRUE(tenMinutesOn);
    const double from = minutesAt(energy, 10), to = minutesAt(energy, 5);
    const double moved = (*tenMinutesOn - from) / (to - from);
    if (c.fresh) {
      EXPECT_GT(moved, 0.2);
    } else {
      EXPECT_LT(moved, 0.1);
    }
  }
}

// Charging with the driver's rate, one tick: the time to the limit follows the taper above
// 80 %, where the rate falls with the charge still missing; at or above the limit, no time.
struct ChargeCase {
  const char* name;
  double energy, watts;
  std::int64_t limit;
  std::optional<std::int64_t> minutes;
};

const ChargeCase chargeCases[] = {
    {"50 % to an 80 % limit at 30 W: constant current all the way", 25, 30, 80, 30},
    {"50 % to full at 30 W: the taper's hour and the cut-off's 20 minutes after the knee", 25, 30, 100, 110},
    {"90 % to full at 15 W, half the rate before the taper: not 20 minutes but 66", 45, 15, 100, 66},
    {"90 % to 95 % at 15 W", 45, 15, 95, 14},
    {"at the limit: no time", 40, 30, 80, std::nullopt},
    {"above the limit: no time", 42.5, 30, 80, std::nullopt},
};

TEST(RateEstimator, ChargingTimeToTheLimitFollowsTheTaper) {
  for (const ChargeCase& c : chargeCases) {
    SCOPED_TRACE(c.name);
    RateState state;
    RateInput in = discharging(0, c.energy, c.watts);
    in.direction = RateSession::charging;
    in.externalPower = true;
    in.limit = c.limit;
    const RateEstimate e = companion::estimateRate(state, in);
    EXPECT_EQ(e.minutesLeft, c.minutes);
    EXPECT_EQ(e.watts, c.watts);  // the rate shown is the one measured, not its equivalent
  }
}

// Garbage for a tick or two in a 10 W discharge: never a negative, absurd or non-finite time;
// absent while the input is garbage, then back.
struct GarbageCase {
  const char* name;
  bool driverRate;  // the driver gives its rate (else the energy's fall is all there is)
  std::function<void(RateInput&, int tick)> garbage;  // ticks 0 and 1 after the 30th minute
};

const GarbageCase garbageCases[] = {
    {"a rate of 1 000 W", true, [](RateInput& in, int) { in.driverRate = 1000; }},
    {"a rate of 0.01 W", true, [](RateInput& in, int) { in.driverRate = 0.01; }},
    {"a rate that is not a number", true, [](RateInput& in, int) { in.driverRate = std::nan(""); }},
    {"the energy going the wrong way", false,
     [](RateInput& in, int tick) {
       *in.energy += (tick == 0 ? 15 : 0) * (in.direction == RateSession::charging ? -0.5 : 1);
     }},
    {"the energy 17 Wh down for a tick (1 000 W) and back", false,
     [](RateInput& in, int tick) { *in.energy -= tick == 0 ? 16.7 : 0; }},
    {"the clock going back an hour", true, [](RateInput& in, int) { in.now -= 3600; }},
    {"an energy that is not a number", true, [](RateInput& in, int tick) { if (tick == 0) in.energy = std::nan(""); }},
};

TEST(RateEstimator, GarbageNeverMakesAnAbsurdTime) {
  for (const auto direction : {RateSession::discharging, RateSession::charging})
  for (const GarbageCase& c : garbageCases) {
    SCOPED_TRACE(c.name);
    const bool charging = direction == RateSession::charging;
    SCOPED_TRACE(charging ? "charging" : "discharging");
    RateState state;
    double energy = charging ? 10 : 40;
    for (int minute = 0; minute <= 40; ++minute, energy += (charging ? 10.0 : -10.0) / 60) {
      RateInput in = discharging(minute, energy, c.driverRate ? std::optional(10.0) : std::nullopt);
      in.direction = direction;
      if (minute == 30 || minute == 31) c.garbage(in, minute - 30);
      const RateEstimate e = companion::estimateRate(state, in);
      // Charging from 20 % to the 100 % limit at 10 W stays below the knee in 40 minutes.
      const double truth = charging ? hoursToCharge(energy, fullWh, fullWh, 10) * 60 : minutesAt(energy, 10);
      SCOPED_TRACE(minute);
      if (e.minutesLeft) {
        EXPECT_NEAR(*e.minutesLeft, truth, truth * 0.25);
      }
      if (e.watts) {
        EXPECT_TRUE(*e.watts > 0 && *e.watts < 30) << *e.watts;
      }
      // Back within three ticks of the garbage.
      if (minute >= 34) {
        EXPECT_TRUE(e.minutesLeft && std::abs(*e.minutesLeft - truth) < truth * 0.05);
      }
    }
  }
}

}  // namespace
}  // namespace companiontest
