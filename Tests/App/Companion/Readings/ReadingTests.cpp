// SPDX-License-Identifier: MIT
// Battery readings from fake power-supply trees: each case is a set of supplies and the values a
// snapshot takes from them.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>

#include "App/Companion/Readings/BatteryReading.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

using Mode = pellora::WidgetSnapshot::Mode;

// The values one case expects from readBatteries, in the order the cases list them; every optional
// field is compared with EXPECT_EQ, so std::nullopt here demands that the reading leave the value
// absent.
struct Expected {
  std::int64_t percent;
  Mode mode;
  std::optional<double> watts;
  std::optional<std::int64_t> minutesLeft;
  std::int64_t limit;
  std::optional<double> health;
  std::optional<std::int64_t> cycles;
  std::optional<double> temperature;
  std::optional<double> adapterWatts;
};

struct ReadingCase {
  const char* name;
  std::vector<Supply> supplies;
  std::optional<Expected> expected;  // absent: no reading
};

const Supply energyBattery{"BAT0",
                           {{"type", "Battery"}, {"scope", "System"}, {"status", "Discharging"},
                            {"capacity", "72"}, {"energy_now", "36000000"},
                            {"energy_full", "50000000"}, {"energy_full_design", "53000000"},
                            {"power_now", "6400000"}, {"cycle_count", "212"}, {"temp", "312"},
                            {"charge_control_start_threshold", "75"},
                            {"charge_control_end_threshold", "80"}}};
// Mains adapters unplugged and plugged in: unplugged, a battery that says "Not charging" reads as
// on battery; plugged in, as held or sailing by its level and thresholds.
const Supply acOffline{"AC", {{"type", "Mains"}, {"online", "0"}}};
const Supply acOnline{"AC", {{"type", "Mains"}, {"online", "1"}}};

// Builds a plugged-in but idle battery with a 75 to 80 threshold window and zero draw; the level
// picks the mode the cases expect, e.g. 80 is held at the end threshold while 77 and 70 are
// sailing.
Supply notCharging(int capacity, Attributes extra = {}) {
  Attributes a{{"type", "Battery"}, {"status", "Not charging"}, {"capacity", std::to_string(capacity)},
               {"power_now", "0"}, {"charge_control_start_threshold", "75"},
               {"charge_control_end_threshold", "80"}};
  // Entries in extra replace the defaults key by key, which is how a case raises the end threshold
  // to 100 or adds charge_behaviour.
  for (auto& [k, v] : extra) a[k] = v;
  return {"BAT0", a};
}

// Numbers behind several cases: the charge-unit charger draws 2000000 µA at 15000000 µV, 30 W, and
// needs 4000000 − 2500000 µAh to reach 80 % of 5000000, 45 minutes; only the online USB port
// counts, 20 V × 3.25 A = 65 W. Two batteries sum energy, 38000000 of 60000000 is 63 %, and draw,
// 6 W, so 380 minutes. The charge-unit battery on battery lasts 3000000 / 1000000 = 3 h, 180
// minutes, at 1 A × 12.6 V = 12.6 W. A capacity of 150 is ignored, leaving 25000000 / 50000000, 50
// %.
const ReadingCase readingCases[] = {
    {"energy-unit driver on battery",
     {energyBattery, acOffline},
     Expected{72, Mode::onBattery, 6.4, 338, 80, 0.94, 212, 31.2, std::nullopt}},
    {"charge-unit driver charging on USB-C with an adapter rating",
     {{"BAT1",
       {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "50"}, {"charge_now", "2500000"},
        {"charge_full", "5000000"}, {"charge_full_design", "5000000"}, {"current_now", "2000000"},
        {"voltage_now", "15000000"}, {"voltage_min_design", "15000000"},
        {"charge_control_end_threshold", "80"}}},
      {"ucsi-source-psy-USBC000:001",
       {{"type", "USB"}, {"online", "1"}, {"voltage_max", "20000000"}, {"current_max", "3250000"}}},
      {"ucsi-source-psy-USBC000:002",
       {{"type", "USB"}, {"online", "0"}, {"voltage_max", "20000000"}, {"current_max", "5000000"}}}},
     Expected{50, Mode::charging, 30.0, 45, 80, 1.0, std::nullopt, std::nullopt, 65.0}},
    {"not charging at the limit is held",
     {notCharging(80), acOnline},
     Expected{80, Mode::held, std::nullopt, std::nullopt, 80, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"not charging between start and end is sailing",
     {notCharging(77), acOnline},
     Expected{77, Mode::sailing, std::nullopt, std::nullopt, 80, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"charging inhibited by charge_behaviour at the limit is held",
     {notCharging(80, {{"charge_behaviour", "auto [inhibit-charge] force-discharge"}}), acOnline},
     Expected{80, Mode::held, std::nullopt, std::nullopt, 80, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"charging inhibited below the limit, the charge drifting down to the start, is sailing",
     {notCharging(50, {{"charge_behaviour", "auto [inhibit-charge] force-discharge"}}), acOnline},
     Expected{50, Mode::sailing, std::nullopt, std::nullopt, 80, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"charging inhibited without a limit is held (\"Not charging\")",
     {notCharging(50, {{"charge_behaviour", "[inhibit-charge]"}, {"charge_control_end_threshold", "100"}}), acOnline},
     Expected{50, Mode::held, std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"not charging with the adapter unplugged is on battery",
     {notCharging(77), acOffline},
     Expected{77, Mode::onBattery, std::nullopt, std::nullopt, 80, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"full, on a driver without thresholds",
     {{"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}}, acOnline},
     Expected{100, Mode::full, std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"two batteries summed by energy",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "50"}, {"energy_now", "20000000"},
        {"energy_full", "40000000"}, {"power_now", "5000000"}}},
      {"BAT1",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "90"}, {"energy_now", "18000000"},
        {"energy_full", "20000000"}, {"power_now", "1000000"}}}},
     Expected{63, Mode::onBattery, 6.0, 380, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"two batteries, one without a readable rate: no draw and no time from half of it",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "50"}, {"energy_now", "20000000"},
        {"energy_full", "40000000"}, {"power_now", "5000000"}}},
      {"BAT1",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "90"}, {"energy_now", "18000000"},
        {"energy_full", "20000000"}, {"power_now", "junk"}}}},
     Expected{63, Mode::onBattery, std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"a Device-scope battery (a mouse) is not the laptop's",
     {energyBattery, acOffline,
      {"hidpp_battery_0",
       {{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}, {"capacity", "10"},
        {"energy_now", "100"}, {"energy_full", "1000"}, {"power_now", "90000000"}}}},
     Expected{72, Mode::onBattery, 6.4, 338, 80, 0.94, 212, 31.2, std::nullopt}},
    {"missing and garbage files are absent values",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "64"}, {"energy_now", "12x"},
        {"power_now", "garbage"}, {"temp", "hot"}, {"cycle_count", "0"},
        {"charge_control_end_threshold", "eighty"}, {"energy_full_design", ""}}},
      acOffline},
     Expected{64, Mode::onBattery, std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"not charging below the start threshold is sailing, not held at the limit",
     {notCharging(70), acOnline},
     Expected{70, Mode::sailing, std::nullopt, std::nullopt, 80, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"not charging on a driver without a limit is held at 100 (\"Not charging\")",
     {{"BAT0", {{"type", "Battery"}, {"status", "Not charging"}, {"capacity", "95"}}}, acOnline},
     Expected{95, Mode::held, std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"percentages out of range are garbage: the level comes from the energy",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "150"}, {"energy_now", "25000000"},
        {"energy_full", "50000000"}, {"charge_control_start_threshold", "-5"},
        {"charge_control_end_threshold", "0"}}},
      acOffline},
     Expected{50, Mode::onBattery, std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"a garbage capacity and a garbage energy give no reading, not 0 %",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "1x"}, {"energy_now", "junk"},
        {"energy_full", "50000000"}, {"power_now", "6400000"}}},
      acOffline},
     std::nullopt},
    {"charge-unit driver on battery: time from the charge and the current alone",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "50"}, {"charge_now", "3000000"},
        {"charge_full", "6000000"}, {"charge_full_design", "6000000"}, {"current_now", "1000000"},
        {"voltage_now", "12600000"}, {"voltage_min_design", "11100000"}}},
      acOffline},
     Expected{50, Mode::onBattery, 12.6, 180, 100, 1.0, std::nullopt, std::nullopt, std::nullopt}},
    {"a draw of a few milliwatts is no draw and no time",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "80"}, {"energy_now", "40000000"},
        {"energy_full", "50000000"}, {"power_now", "4000"}}},
      acOffline},
     Expected{80, Mode::onBattery, std::nullopt, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"absurd energies give no time, and the level stays a percent",
     {{"BAT0",
       {{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "9000000000000000000"},
        {"energy_full", "9000000000000000000"}, {"power_now", "1000000"}}},
      {"BAT1",
       {{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "9000000000000000000"},
        {"energy_full", "1"}, {"power_now", "1000000"}}},
      acOffline},
     Expected{100, Mode::onBattery, 2.0, std::nullopt, 100, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"no battery at all", {acOnline}, std::nullopt},
    {"only a Device-scope battery",
     {acOnline, {"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "10"}}}},
     std::nullopt},
};

// Each case is built on a fresh tree and read end to end: readPowerSupplies lists the supplies
// under the fake sysfs root and readBatteries turns them into one reading, or none.
TEST_F(CompanionTest, ReadingsFromPowerSupplyTrees) {
  for (const ReadingCase& c : readingCases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's folders, since supplies left behind would be read together with
    // this case's.
    std::filesystem::remove_all(sysfs());
    for (const Supply& s : c.supplies) addSupply(s);
    const auto r = companion::readBatteries(companion::readPowerSupplies(sysfs()));
    // Stops this case when presence differs, so the field checks below never dereference an empty
    // reading.
    ASSERT_EQ(r.has_value(), c.expected.has_value());
    if (!r) continue;
    const Expected& e = *c.expected;
    EXPECT_EQ(r->percent, e.percent);
    // Modes are compared through their string form, so a mismatch reports the mode names.
    EXPECT_EQ(pellora::toString(r->mode), pellora::toString(e.mode));
    // Doubles are compared exactly, so computed values such as 6.4, 30.0 and 12.6 must equal the
    // listed ones with no tolerance.
    EXPECT_EQ(r->watts, e.watts);
    EXPECT_EQ(r->minutesLeft, e.minutesLeft);
    EXPECT_EQ(r->limit, e.limit);
    EXPECT_EQ(r->health, e.health);
    EXPECT_EQ(r->cycles, e.cycles);
    EXPECT_EQ(r->temperature, e.temperature);
    EXPECT_EQ(r->adapterWatts, e.adapterWatts);
  }
}

// The whole snapshot of a tick, with the status in the widget's words.
TEST_F(CompanionTest, SampleWritesTheReadingsAsASnapshot) {
  // The same battery and unplugged adapter as the first reading case, so the snapshot carries that
  // case's 72 %, limit 80 and 338 minutes.
  addSupply(energyBattery);
  addSupply(acOffline);
  companion::Companion c = makeCompanion();
  const auto t = c.tick(at(0));
  ASSERT_TRUE(t.written) << t.why;
  const auto s = snapshot();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->updated, at(0));
  EXPECT_EQ(s->percent, 72);
  // The 338 minutes are shown as 5h 38m, after "On battery" and a middle dot.
  EXPECT_EQ(s->status, "On battery \u00B7 5h 38m left");
  EXPECT_EQ(s->limit, 80);
  EXPECT_EQ(s->minutesLeft, 338);
  ASSERT_TRUE(s->history);
  // The first tick starts the history with one point: the tick's time and its percent.
  EXPECT_EQ(*s->history, (std::vector<pellora::WidgetSnapshot::Point>{{at(0), 72}}));
  EXPECT_TRUE(s->topApps.empty());
}

// Lets this process open only `left` more files until it goes out of scope.
class DescriptorsLeft {
 public:
  // Saves the current limit, finds the lowest free descriptor number and sets the soft limit to
  // that number plus left; new descriptors must take numbers below the soft limit, so at most left
  // more can be opened, and with 0 none can.
  explicit DescriptorsLeft(int left) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    // Duplicating descriptor 0 with a minimum of 0 returns the lowest unused number, which is
    // closed again at once so it stays free.
    const int lowestFree = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
    ::close(lowestFree);
    rlimit few = saved_;
    few.rlim_cur = static_cast<rlim_t>(lowestFree + left);
    ::setrlimit(RLIMIT_NOFILE, &few);
  }
  // Restores the saved limit, so the checks after the scope and later tests run with the usual
  // number of descriptors.
  ~DescriptorsLeft() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  rlimit saved_{};
};

// Out of file descriptors, nothing can be said of the batteries, and that is what is said.
TEST_F(CompanionTest, FewDescriptorsLeftIsNoAnswerRatherThanNoBattery) {
  addSupply(energyBattery);
  addSupply(acOffline);
  companion::Companion c = makeCompanion();
  // Zero, one and two free descriptors must each end the tick without a reading and with the "too
  // many open files" reason, rather than a claim that there is no battery.
  for (int left : {0, 1, 2}) {
    SCOPED_TRACE(left);
    // Declared outside the inner block so the outcome outlives the DescriptorsLeft, which must be
    // gone before the checks run.
    std::optional<companion::TickOutcome> t;
    {
      const DescriptorsLeft few(left);
      t = c.tick(at(left));
    }
    EXPECT_FALSE(t->reading);
    EXPECT_NE(t->why.find("too many open files"), std::string::npos) << t->why;
  }
  // With the limit restored, the same Companion reads the battery again, so running short of
  // descriptors leaves no lasting failure behind.
  EXPECT_TRUE(c.tick(at(5)).reading);
}

}  // namespace
}  // namespace companiontest
