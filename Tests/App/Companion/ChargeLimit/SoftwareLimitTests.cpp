// SPDX-License-Identifier: MIT
// The limit the daemon holds itself through charge_behaviour, exact to the percent (on Apple
// silicon, which keeps only 80 or 100), and every way out of a hold letting the battery charge.
#include "App/Companion/ChargeLimit/SoftwareLimit.hpp"
#include "App/Companion/System/SleepClock.hpp"
#include "Tests/App/Companion/ChargeLimit/DriverModel.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

const char* const battery = "macsmc-battery";

class SoftwareLimitTest : public CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    useFixture("macsmc_power");
    setAttribute("macsmc-ac", "online", "1");
  }
  companion::Companion companion() {
    return makeCompanion(companion::directWriter(sysfs(), model_.store()));
  }
  std::string behaviour() const {
    return companion::parseChoices(attribute(battery, "charge_behaviour")).selected.value_or("");
  }
  void charge(int percent, const char* status) const {
    setAttribute(battery, "capacity", std::to_string(percent));
    setAttribute(battery, "status", status);
  }
  std::vector<std::string> held() const {
    return companion::loadState(root() / "state").heldBatteries;
  }

  DriverModel model_{"macsmc_power"};
};

TEST_F(SoftwareLimitTest, TheDaemonHoldsTheLimitExactToThePercent) {
  writeState("limit 85\n");
  charge(80, "Charging");
  ASSERT_TRUE(companion().carryOut(companion::Command::limitOn, at(0)).done);
  // The firmware cannot stop at 85: it keeps 100 as a safety net, and the daemon does the rest.
  EXPECT_EQ(attribute(battery, "charge_control_end_threshold"), "100");
  EXPECT_EQ(snapshot()->limit, 85);

  companion::Companion daemon = companion();
  ASSERT_FALSE(daemon.startHolding());
  struct Step {
    int percent;
    const char* status;  // as the kernel shows it before the tick
    const char* behaviour;
    const char* mode;
  };
  const Step steps[] = {
      {80, "Charging", "auto", "charging"},
      {85, "Charging", "inhibit-charge", "charging"},  // written now; the kernel says so next time
      {85, "Not charging", "inhibit-charge", "held"},
      {82, "Not charging", "inhibit-charge", "sailing"},
      {80, "Not charging", "auto", "sailing"},  // down to the start: charging again
      {81, "Charging", "auto", "charging"},
  };
  double minute = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.percent) + " " + s.status);
    charge(s.percent, s.status);
    const auto t = daemon.tick(at(++minute));
    EXPECT_EQ(behaviour(), s.behaviour);
    ASSERT_TRUE(t.snapshot);
    EXPECT_EQ(pellora::toString(t.snapshot->mode), s.mode);
    EXPECT_EQ(t.snapshot->limit, 85);
    EXPECT_EQ(held().empty(), std::string(s.behaviour) == "auto");
  }
  // Only the daemon holds: a one-shot command at the limit never inhibits charging, since
  // nothing would be there to let the battery charge again.
  charge(90, "Charging");
  companion().tick(at(++minute));
  EXPECT_EQ(behaviour(), "auto");
}

TEST_F(SoftwareLimitTest, EveryWayOutLetsTheBatteryChargeAgain) {
  struct Case {
    const char* name;
    std::function<void()> wayOut;
  };
  const Case cases[] = {
      {"the limit turned off",
       [this] { ASSERT_TRUE(companion().carryOut(companion::Command::limitOff, at(5)).done); }},
      {"a full charge",
       [this] { ASSERT_TRUE(companion().carryOut(companion::Command::full, at(5)).done); }},
      {"the daemon stopping",
       [this] {
         companion::Companion daemon = companion();
         daemon.startHolding();
         daemon.tick(at(5));
         ASSERT_EQ(behaviour(), "inhibit-charge");
         EXPECT_FALSE(daemon.stopHolding());
       }},
      {"the next start of a daemon that was killed",
       [this] { EXPECT_FALSE(companion().startHolding()); }},
      {"a limit the firmware keeps itself",
       [this] {
         writeState("limit 80\nlimit-on yes\nheld macsmc-battery\n");
         companion().tick(at(5));
       }},
      {"the charge down to the start, on battery",
       [this] {
         setAttribute("macsmc-ac", "online", "0");
         charge(80, "Discharging");
         companion().tick(at(5));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeState("limit 85\nlimit-on yes\nheld macsmc-battery\n");
    setAttribute(battery, "charge_behaviour", "auto [inhibit-charge] force-discharge");
    setAttribute("macsmc-ac", "online", "1");
    charge(90, "Not charging");
    c.wayOut();
    EXPECT_EQ(behaviour(), "auto");
    EXPECT_TRUE(held().empty());
  }
}

// No note in the state, no hold: a daemon that could not say it holds the battery must not.
TEST_F(SoftwareLimitTest, AStateThatCannotBeWrittenHoldsNothing) {
  writeState("limit 85\nlimit-on yes\n");
  companion::Companion daemon = companion();
  daemon.startHolding();
  std::filesystem::remove(root() / "state/state");
  std::filesystem::create_directory(root() / "state/state");
  charge(90, "Charging");
  const auto t = daemon.tick(at(1));
  EXPECT_EQ(behaviour(), "auto");
  ASSERT_TRUE(t.error);
  EXPECT_NE(t.error->find("state"), std::string::npos) << *t.error;
  EXPECT_TRUE(held().empty());
}

TEST(ResumeWatch, ASleepIsAJumpOfTheBootClockPastTheMonotonicOne) {
  const double asleep[] = {0, 0.2, 0.3, 5.3, 5.4, 65.4};
  const bool resumed[] = {false, false, false, true, false, true};
  std::size_t look = 0;
  companion::ResumeWatch watch([&] { return asleep[look]; });
  for (; look < std::size(asleep); ++look)
    EXPECT_EQ(watch.resumedSinceLastLook(), resumed[look]) << look;
}

}  // namespace
}  // namespace companiontest
