// SPDX-License-Identifier: MIT
// Every driver family on its fixture tree, with a model of its driver behind the writer: what
// is found, what limit/on writes for a wanted limit and what limit/off gives back, the limit in
// force and how status tells it; then the drivers that forget, cache or round.
#include <map>

#include "App/Companion/ChargeLimit/ChargeControl.hpp"
#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/Program/StatusReport.hpp"
#include "Tests/App/Companion/ChargeLimit/DriverModel.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

using Files = std::map<std::string, std::string>;  // below the sysfs root → what it shows

const std::string ps = "class/power_supply/";

struct DriverCase {
  const char* fixture;
  const char* driver;    // as found
  int wanted;            // `pellora limit` before limit/on
  Files on;              // after limit/on
  int limit;             // the snapshot's limit after limit/on
  const char* sentence;  // status says
  Files off;             // after limit/off
};

const DriverCase driverCases[] = {
    {"thinkpad_acpi",
     "thinkpad_acpi",
     80,
     {{ps + "BAT0/charge_control_start_threshold", "75"},
      {ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "ThinkPad keeps 1\u2013100: the limit is 80",
     {{ps + "BAT0/charge_control_start_threshold", "95"},
      {ps + "BAT0/charge_control_end_threshold", "100"}}},
    {"thinkpad_acpi-old-names",
     "thinkpad_acpi",
     80,
     {{ps + "BAT0/charge_start_threshold", "75"}, {ps + "BAT0/charge_stop_threshold", "80"}},
     80,
     "ThinkPad (older kernel) keeps 1\u2013100: the limit is 80",
     {{ps + "BAT0/charge_start_threshold", "95"}, {ps + "BAT0/charge_stop_threshold", "100"}}},
    // Custom first, or the thresholds do nothing; off gives back the mode it had (Adaptive).
    {"dell-laptop",
     "dell-laptop",
     80,
     {{ps + "BAT0/charge_types", "Trickle Fast Standard Adaptive [Custom]"},
      {ps + "BAT0/charge_control_start_threshold", "75"},
      {ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "Dell keeps 55\u2013100: the limit is 80",
     {{ps + "BAT0/charge_types", "Trickle Fast Standard [Adaptive] Custom"}}},
    // One register: the end written once, the start follows; off is an end of 100, not a start
    // of 95.
    {"msi-ec",
     "msi-ec",
     80,
     {{ps + "BAT1/charge_control_start_threshold", "70"},
      {ps + "BAT1/charge_control_end_threshold", "80"}},
     80,
     "MSI keeps 10\u2013100: the limit is 80",
     {{ps + "BAT1/charge_control_start_threshold", "90"},
      {ps + "BAT1/charge_control_end_threshold", "100"}}},
    // Nothing to read before the first write: found by the file, not by what it reads.
    {"asus-wmi",
     "asus-wmi",
     80,
     {{ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "ASUS keeps 1\u2013100: the limit is 80",
     {{ps + "BAT0/charge_control_end_threshold", "100"}}},
    {"huawei-wmi",
     "huawei-wmi",
     80,
     {{"devices/platform/huawei-wmi/charge_control_thresholds", "75 80"}},
     80,
     "Huawei MateBook keeps 1\u2013100: the limit is 80",
     {{"devices/platform/huawei-wmi/charge_control_thresholds", "0 100"}}},
    // The nearest it keeps at or below the wanted limit.
    {"lg-laptop",
     "lg-laptop",
     85,
     {{ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "LG gram keeps 80 or 100: the limit is 80",
     {{ps + "BAT0/charge_control_end_threshold", "100"}}},
    {"lg-laptop-battery-care-limit",
     "lg-laptop",
     85,
     {{"devices/platform/lg-laptop/battery_care_limit", "80"}},
     80,
     "LG gram keeps 80 or 100: the limit is 80",
     {{"devices/platform/lg-laptop/battery_care_limit", "100"}}},
    {"toshiba_acpi",
     "toshiba_acpi",
     90,
     {{ps + "BAT1/charge_control_end_threshold", "80"}},
     80,
     "Toshiba / Dynabook keeps 80 or 100: the limit is 80",
     {{ps + "BAT1/charge_control_end_threshold", "100"}}},
    {"fujitsu-laptop",
     "fujitsu-laptop",
     60,
     {{ps + "CMB0/charge_control_end_threshold", "60"}},
     60,
     "Fujitsu LIFEBOOK keeps 50\u2013100: the limit is 60",
     {{ps + "CMB0/charge_control_end_threshold", "100"}}},
    {"samsung-galaxybook",
     "samsung-galaxybook",
     80,
     {{ps + "BAT1/charge_control_end_threshold", "80"}},
     80,
     "Samsung Galaxy Book keeps 1\u2013100: the limit is 80",
     {{ps + "BAT1/charge_control_end_threshold", "100"}}},
    {"cros_charge-control",
     "cros_charge-control",
     80,
     {{ps + "BAT0/charge_control_start_threshold", "75"},
      {ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "Chromebook / Framework keeps 1\u2013100: the limit is 80",
     {{ps + "BAT0/charge_control_start_threshold", "95"},
      {ps + "BAT0/charge_control_end_threshold", "100"}}},
    {"cros_charge-control-v2",
     "cros_charge-control",
     80,
     {{ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "Chromebook / Framework keeps 1\u2013100: the limit is 80",
     {{ps + "BAT0/charge_control_end_threshold", "100"}}},
    {"macsmc_power",
     "macsmc_power",
     80,
     {{ps + "macsmc-battery/charge_control_start_threshold", "75"},
      {ps + "macsmc-battery/charge_control_end_threshold", "80"}},
     80,
     "Apple silicon keeps 80 or 100: the limit is 80",
     {{ps + "macsmc-battery/charge_control_end_threshold", "100"}}},
    // 96 is not kept (it reads back 100): the daemon holds it, the firmware stops at 100.
    {"macsmc_power",
     "macsmc_power",
     96,
     {{ps + "macsmc-battery/charge_control_end_threshold", "100"}},
     96,
     "Apple silicon keeps 80 or 100: the limit is 96, held by the daemon through charge_behaviour",
     {{ps + "macsmc-battery/charge_control_end_threshold", "100"}}},
    {"macsmc_power",
     "macsmc_power",
     70,
     {{ps + "macsmc-battery/charge_control_end_threshold", "80"}},
     70,
     "the limit is 70, held by the daemon through charge_behaviour, with 80 in the firmware as a "
     "safety net",
     {{ps + "macsmc-battery/charge_control_end_threshold", "100"}}},
    {"ideapad-laptop",
     "ideapad-laptop",
     60,
     {{"bus/platform/drivers/ideapad_acpi/VPC2004:00/conservation_mode", "1"}},
     80,
     "Lenovo conservation mode: the firmware chooses the level (taken as 80% until charging is "
     "seen to stop)",
     {{"bus/platform/drivers/ideapad_acpi/VPC2004:00/conservation_mode", "0"}}},
    {"ideapad-laptop-charge-types",
     "ideapad-laptop",
     80,
     {{ps + "BAT0/charge_types", "Standard [Long_Life]"}},
     80,
     "Lenovo conservation mode: the firmware chooses the level",
     {{ps + "BAT0/charge_types", "[Standard] Long_Life"}}},
    {"samsung-laptop",
     "samsung-laptop",
     80,
     {{"devices/platform/samsung/battery_life_extender", "1"}},
     80,
     "Samsung battery life extender: the firmware chooses the level",
     {{"devices/platform/samsung/battery_life_extender", "0"}}},
    // It would round 60 up to 80: it is given 50.
    {"sony-laptop",
     "sony-laptop",
     60,
     {{"devices/platform/sony-laptop/battery_care_limiter", "50"}},
     50,
     "Sony VAIO keeps 50, 80 or 100: the limit is 50",
     {{"devices/platform/sony-laptop/battery_care_limiter", "0"}}},
    {"system76_acpi",
     "system76_acpi",
     80,
     {{ps + "BAT0/charge_control_start_threshold", "75"},
      {ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "System76 keeps 1\u2013100: the limit is 80",
     {{ps + "BAT0/charge_control_start_threshold", "95"},
      {ps + "BAT0/charge_control_end_threshold", "100"}}},
    {"standard-thresholds",
     "",
     80,
     {{ps + "BAT0/charge_control_start_threshold", "75"},
      {ps + "BAT0/charge_control_end_threshold", "80"}},
     80,
     "the battery's driver keeps 1\u2013100: the limit is 80",
     {{ps + "BAT0/charge_control_start_threshold", "95"},
      {ps + "BAT0/charge_control_end_threshold", "100"}}},
    {"charge-behaviour-only",
     "",
     80,
     {{ps + "BAT0/charge_behaviour", "[auto] inhibit-charge force-discharge"}},
     80,
     "keeps no level itself: the limit is 80, held by the daemon through charge_behaviour",
     {{ps + "BAT0/charge_behaviour", "[auto] inhibit-charge force-discharge"}}},
};

class DriverTest : public CompanionTest {
 protected:
  std::string shown(const std::string& file) const {
    return std::string(companion::trimmed(readText(sysfs() / file)));
  }
  void expectFiles(const Files& files) const {
    for (const auto& [file, text] : files) EXPECT_EQ(shown(file), text) << file;
  }
  companion::Companion companionWith(DriverModel& model) const {
    return makeCompanion(companion::directWriter(sysfs(), model.store()));
  }
  std::string statusText() const {
    const auto report =
        companion::makeStatusReport(sysfs(), companion::loadState(root() / "state"), at(0));
    return companion::statusText(report);
  }
};

TEST_F(DriverTest, EachFamilyKeepsTheWantedLimitAsItsDriverCan) {
  for (const DriverCase& c : driverCases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.wanted));
    std::filesystem::remove_all(root() / "state");
    std::filesystem::remove_all(root() / "home");
    useFixture(c.fixture);
    const auto found =
        companion::readLimits(companion::SysfsTree(sysfs()), companion::readPowerSupplies(sysfs()));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().interface.driver, c.driver);

    writeState("limit " + std::to_string(c.wanted) + "\n");
    DriverModel model(c.fixture);
    auto on = companionWith(model).carryOut(companion::Command::limitOn, at(0));
    ASSERT_TRUE(on.done) << on.message;
    expectFiles(c.on);
    EXPECT_EQ(snapshot()->limit, c.limit);
    const std::string status = statusText();
    EXPECT_NE(status.find(c.sentence), std::string::npos) << status;

    // A few ticks later the driver still holds what it was given: nothing is written again.
    const std::size_t writes = model.writes().size();
    companion::Companion daemon = companionWith(model);
    for (double minute : {1.0, 2.5, 4.0}) daemon.tick(at(minute));
    EXPECT_EQ(model.writes().size(), writes) << ::testing::PrintToString(model.writes());

    auto off = companionWith(model).carryOut(companion::Command::limitOff, at(5));
    ASSERT_TRUE(off.done) << off.message;
    expectFiles(c.off);
    EXPECT_EQ(snapshot()->limit, 100);
  }
}

// Drivers that forget the limit at boot or resume, or cache what they show, are given it again
// after every resume and at every start of the daemon, whatever they read back.
TEST_F(DriverTest, ForgetfulDriversAreGivenTheLimitAgainAfterAResumeAndAtStart) {
  struct Case {
    const char* fixture;
    std::string file;
  };
  const Case cases[] = {
      {"asus-wmi", ps + "BAT0/charge_control_end_threshold"},
      {"huawei-wmi", "devices/platform/huawei-wmi/charge_control_thresholds"},
      {"lg-laptop", ps + "BAT0/charge_control_end_threshold"},
      {"lg-laptop-battery-care-limit", "devices/platform/lg-laptop/battery_care_limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::filesystem::remove_all(root() / "state");
    useFixture(c.fixture);
    DriverModel model(c.fixture);
    ASSERT_TRUE(companionWith(model).carryOut(companion::Command::limitOn, at(0)).done);
    const std::string kept = shown(c.file);
    const auto holds = [&] {
      return model.firmware(std::filesystem::path(c.file).filename()).value_or(shown(c.file));
    };

    companion::Companion daemon = companionWith(model);
    ASSERT_FALSE(daemon.startHolding());
    model.resume();  // at boot
    daemon.tick(at(0.5));
    EXPECT_EQ(holds(), kept) << "at start";

    model.resume();
    daemon.rewriteForgetfulDrivers();  // what the daemon does when it notices a resume
    daemon.tick(at(0.75));
    EXPECT_EQ(holds(), kept) << "after a resume";
  }
}

// A driver that rounds what it is given keeps its rounded value: no write every minute, forever.
// One that ignores the value (100 read back for a limit) is given it again, once a minute.
TEST_F(DriverTest, ADriverThatRoundsKeepsItsValueOneThatIgnoresItIsToldAgain) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> driver;  // the end it shows for one given
    const char* endAfterCommand;
    std::size_t writesOverFourMinutes;
  };
  const Case cases[] = {
      {"rounds to tens",
       [](const std::string& end) { return std::to_string(std::stoi(end) / 10 * 10); }, "80", 0},
      {"ignores the value", [](const std::string&) { return std::string("100"); }, "100", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root() / "state");
    useFixture("asus-wmi");
    writeState("limit 83\n");
    std::vector<std::string> writes;
    const companion::AttributeStore store = [&](int folder, const std::string& file,
                                                const std::string& value) {
      writes.push_back(value);
      return companion::storeAttribute(folder, file, c.driver(value));
    };
    const auto outcome = makeCompanion(companion::directWriter(sysfs(), store))
                             .carryOut(companion::Command::limitOn, at(0));
    ASSERT_TRUE(outcome.done) << outcome.message;
    EXPECT_EQ(shown(ps + "BAT0/charge_control_end_threshold"), c.endAfterCommand);
    EXPECT_EQ(std::to_string(snapshot()->limit), c.endAfterCommand);
    const std::size_t afterCommand = writes.size();
    companion::Companion daemon = makeCompanion(companion::directWriter(sysfs(), store));
    for (double minute : {1.0, 2.5, 4.0, 4.5}) daemon.tick(at(minute));
    EXPECT_EQ(writes.size() - afterCommand, c.writesOverFourMinutes);
  }
}

// Where the firmware picks the level, the snapshot shows where charging was last seen to stop.
TEST_F(DriverTest, AFirmwareThatPicksTheLevelIsShownWhereChargingStopped) {
  useFixture("ideapad-laptop");
  setAttribute("AC", "online", "1");
  DriverModel model("ideapad-laptop");
  ASSERT_TRUE(companionWith(model).carryOut(companion::Command::limitOn, at(0)).done);
  companion::Companion daemon = companionWith(model);
  struct Tick {
    const char* status;
    int percent;
    int limit;
    const char* mode;
  };
  double minute = 0;
  for (const Tick& t : {Tick{"Charging", 58, 80, "charging"}, Tick{"Not charging", 60, 60, "held"},
                        Tick{"Not charging", 59, 60, "sailing"}}) {
    setAttribute("BAT0", "status", t.status);
    setAttribute("BAT0", "capacity", std::to_string(t.percent));
    const auto outcome = daemon.tick(at(++minute));
    ASSERT_TRUE(outcome.snapshot);
    EXPECT_EQ(outcome.snapshot->limit, t.limit) << t.status;
    EXPECT_EQ(pellora::toString(outcome.snapshot->mode), t.mode);
  }
  EXPECT_NE(statusText().find("charging last stopped at 60%"), std::string::npos) << statusText();
}

// asus-wmi on a newer kernel reads nothing until it is first written: with no limit to take from
// it and none decided, starting the companion writes nothing (the firmware may hold one).
TEST_F(DriverTest, ADriverThatReadsNothingIsLeftAsItIsUntilALimitIsDecided) {
  useFixture("asus-wmi");
  DriverModel model("asus-wmi");
  companion::Companion daemon = companionWith(model);
  daemon.startHolding();
  for (double minute : {0.0, 1.5, 3.0}) daemon.tick(at(minute));
  EXPECT_TRUE(model.writes().empty()) << ::testing::PrintToString(model.writes());
  EXPECT_EQ(statusText().find("instead of"), std::string::npos) << statusText();
}

// A battery whose driver none of the families knows: status says there is no limit to set.
TEST_F(DriverTest, NothingFoundIsSaidSo) {
  useFixture("no-charge-limit");
  EXPECT_NE(statusText().find("Charge limit: none found"), std::string::npos) << statusText();
  const auto outcome = makeCompanion().carryOut(companion::Command::limitOn, at(0));
  EXPECT_FALSE(outcome.done);
  EXPECT_NE(outcome.message.find("has no charge limit"), std::string::npos) << outcome.message;
}

}  // namespace
}  // namespace companiontest
