// SPDX-License-Identifier: MIT
// The command URLs on fake batteries: (state, clock, URLs and ticks) → the threshold files and
// the snapshot's limit.
#include <cerrno>
#include <functional>

#include "App/Companion/ChargeLimit/ChargeControl.hpp"
#include "App/Companion/Program/CommandURL.hpp"
#include "App/Companion/Program/CompanionState.hpp"
#include "Tests/App/Companion/ChargeLimit/DriverModel.hpp"
#include "App/Companion/Program/StatusReport.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

// One process's work: a command URL, `pellora limit N` when `limit` is given, or a tick.
struct Step {
  // Minutes after baseSeconds, turned into a date by at().
  double minutes;  // after 2025-12-09T10:00:00Z
  // An empty url together with a limit of 0 makes the step a tick; the loop checks limit first and
  // url second.
  const char* url = "";
  // The outcome.done the step expects; a step that lists only minutes and url expects success.
  bool done = true;
  // A nonzero value makes the step call setWantedLimit instead of a URL, so a limit of 0 cannot be
  // asked for this way.
  std::int64_t limit = 0;
};

struct CommandCase {
  const char* name;
  const char* state;       // the state file's lines before
  int start, end;          // the driver's thresholds before; start 0: it has none
  std::vector<Step> steps;
  // nullopt when the start threshold file must stay absent; readInteger of a missing file is
  // compared with it.
  std::optional<std::int64_t> start_after;
  // Expected both in the end threshold file and in the snapshot's limit.
  std::int64_t end_after;
  // Whether fullChargeRunning holds for the saved state at the last step's time.
  bool fullRunning;
};

// In the expected values the start sits five below the end (80 gives 75, 60 gives 55, 90 gives
// 85), while limit off and full leave 95 and 100; a full-until of 1765360800 is baseSeconds +
// 86400, one day after at(0), so that charge is still running at minute 0.
const CommandCase commandCases[] = {
    {"limit on", "", 95, 100, {{0, "pellora://limit/on"}}, 75, 80, false},
    {"limit on applies the wanted limit", "limit 60\n", 95, 100, {{0, "pellora://limit/on"}}, 55, 60, false},
    {"limit off", "", 75, 80, {{0, "pellora://limit/off"}}, 95, 100, false},
    {"full", "", 75, 80, {{0, "pellora://full"}}, 95, 100, true},
    {"full again cancels and restores the limit at once", "", 75, 80,
     {{0, "pellora://full"}, {10, "pellora://full"}}, 75, 80, false},
    {"a tick before the deadline keeps charging to full", "", 75, 80,
     {{0, "pellora://full"}, {23 * 60, ""}}, 95, 100, true},
    {"a tick past the deadline restores the limit", "", 75, 80,
     {{0, "pellora://full"}, {24 * 60 + 1, ""}}, 75, 80, false},
    {"limit on during a full charge ends it", "", 75, 80,
     {{0, "pellora://full"}, {5, "pellora://limit/on"}}, 75, 80, false},
    {"limit off during a full charge ends it", "", 75, 80,
     {{0, "pellora://full"}, {5, "pellora://limit/off"}, {24 * 60 + 1, ""}}, 95, 100, false},
    {"a driver without a start threshold", "", 0, 100, {{0, "pellora://limit/on"}}, std::nullopt, 80, false},
    {"a restart re-applies what the driver forgot at boot",
     "limit 80\nlimit-on yes\nwritten-end 80\nkept-end 80\n", 95, 100, {{0, ""}}, 75, 80, false},
    {"a start that re-applies a running full charge",
     "limit 80\nlimit-on yes\nfull-until 1765360800\n", 75, 80, {{0, ""}}, 95, 100, true},
    {"no limit is taken from the driver on the first start", "", 40, 60, {{0, ""}}, 40, 60, false},
    {"a deadline more than a day ahead ends a day on",
     "limit 80\nlimit-on yes\nfull-until 1000000000000\n", 75, 80, {{0, ""}, {24 * 60 + 1, ""}}, 75, 80,
     false},
    {"open changes nothing", "", 75, 80, {{0, "pellora://open"}}, 75, 80, false},
    {"a new wanted limit applies at once while the limit is on", "limit 80\nlimit-on yes\n", 75, 80,
     {{0, "", true, 90}}, 85, 90, false},
    {"a new wanted limit waits for limit/on while the limit is off", "", 95, 100,
     {{0, "", true, 90}, {1, "", true}, {2, "pellora://limit/on"}}, 85, 90, false},
    {"a new wanted limit waits for the end of a full charge", "", 75, 80,
     {{0, "pellora://full"}, {1, "", true, 60}, {24 * 60 + 1, ""}}, 55, 60, false},
};

TEST_F(CompanionTest, CommandsSetTheThresholds) {
  for (const CommandCase& c : commandCases) {
    SCOPED_TRACE(c.name);
    // The root is wiped for each case because SetUp runs only once for this whole loop of cases.
    std::filesystem::remove_all(root());
    std::filesystem::create_directories(root());
    addLaptop("Discharging", 60, c.start, c.end, false);
    // addLaptop always writes a start threshold file, so it is deleted here to model a driver that
    // has none.
    if (c.start == 0) std::filesystem::remove(supplyFolder("BAT0") / "charge_control_start_threshold");
    // An empty state string leaves no state file at all, which is the first-start case.
    if (*c.state) writeState(c.state);
    for (const Step& step : c.steps) {
      // A new Companion for each step means every step must find earlier steps' effects in the
      // files, not in memory.
      companion::Companion comp = makeCompanion();  // each handle is a process of its own
      if (step.limit != 0) {
        const auto outcome = comp.setWantedLimit(step.limit, at(step.minutes));
        EXPECT_EQ(outcome.done, step.done) << outcome.message;
      } else if (*step.url) {
        const auto command = companion::parseCommandURL(step.url);
        // Every URL in the table is expected to parse; a failure ends this whole test function,
        // not just the case.
        ASSERT_TRUE(command);
        const auto outcome = comp.carryOut(*command, at(step.minutes));
        EXPECT_EQ(outcome.done, step.done) << outcome.message;
      } else {
        comp.tick(at(step.minutes));
      }
    }
    // readInteger gives nullopt for a missing file, which is what the driver-without-start case
    // expects.
    const auto start = companion::readInteger(supplyFolder("BAT0") / "charge_control_start_threshold");
    EXPECT_EQ(start, c.start_after);
    EXPECT_EQ(attribute("BAT0", "charge_control_end_threshold"), std::to_string(c.end_after));
    const auto s = snapshot();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->limit, c.end_after);
    const auto state = companion::loadState(root() / "state");
    // The running check uses the last step's time, so the same saved deadline reads as running or
    // over depending on when the case stops.
    EXPECT_EQ(companion::fullChargeRunning(state, at(c.steps.back().minutes)), c.fullRunning);
  }
}

// Every battery's threshold is looked after: one that its driver reset alone is written again.
TEST_F(CompanionTest, EachBatteryOfSeveralKeepsTheLimit) {
  addLaptop("Discharging", 60, 95, 100, false);
  addSupply({"BAT1", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "50"},
                      {"charge_control_start_threshold", "95"}, {"charge_control_end_threshold", "100"}}});
  // The limit command has to reach BAT1 too, although BAT1 has no energy or scope files.
  ASSERT_TRUE(makeCompanion().carryOut(companion::Command::limitOn, at(0)).done);
  EXPECT_EQ(attribute("BAT1", "charge_control_end_threshold"), "80");
  setAttribute("BAT1", "charge_control_end_threshold", "100");  // BAT1 swapped in or reset
  // A tick in a new process must notice BAT1's reset and rewrite it, while BAT0 stays at 80.
  makeCompanion().tick(at(2));
  EXPECT_EQ(attribute("BAT0", "charge_control_end_threshold"), "80");
  EXPECT_EQ(attribute("BAT1", "charge_control_end_threshold"), "80");
}

// A driver that resets the end threshold: written again, but at most once a minute.
TEST_F(CompanionTest, ADriverThatLetsGoIsRewrittenAtMostOnceAMinute) {
  addLaptop("Discharging", 60, 95, 100, false);
  ASSERT_TRUE(makeCompanion().carryOut(companion::Command::limitOn, at(0)).done);
  // A single long-lived companion across all four ticks, so its once-a-minute rule is tested
  // across ticks of one process.
  companion::Companion daemon = makeCompanion();
  struct Tick {
    double minutes;
    const char* endAfter;
  };
  // Traced: 0.5 is under a minute after the write at 0, so it is left at 100; 1.5 is rewritten;
  // 1.75 is a quarter minute after that and is left; 2.75 is rewritten, and driverResets ends at
  // 2, the number of rewrites.
  for (const Tick& t : {Tick{0.5, "100"}, Tick{1.5, "80"}, Tick{1.75, "100"}, Tick{2.75, "80"}}) {
    SCOPED_TRACE(t.minutes);
    // The driver's reset happens before every tick, not only the ones expected to be rewritten.
    setAttribute("BAT0", "charge_control_end_threshold", "100");
    daemon.tick(at(t.minutes));
    EXPECT_EQ(attribute("BAT0", "charge_control_end_threshold"), t.endAfter);
  }
  EXPECT_EQ(daemon.state().driverResets, 2);
}

TEST_F(CompanionTest, CommandsThatCannotBeDoneChangeNothing) {
  struct Case {
    const char* name;
    // battery adds a BAT0; thresholds gives it an end threshold file; readOnly makes that file
    // readable only by its owner.
    bool battery, thresholds, readOnly;
    companion::Command command;
    const char* message;
  };
  const Case cases[] = {
      {"no battery", false, false, false, companion::Command::limitOn, "no battery under"},
      {"no charge limit", true, false, false, companion::Command::limitOn, "has no charge limit"},
      {"full without a charge limit", true, false, false, companion::Command::full, "has no charge limit"},
      {"limit off without a charge limit", true, false, false, companion::Command::limitOff, "has no charge limit"},
      {"permission refused", true, true, true, companion::Command::limitOn, "permission refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root());
    std::filesystem::create_directories(root());
    addSupply({"AC", {{"type", "Mains"}, {"online", "1"}}});
    // This BAT0 has no threshold files unless thresholds adds one.
    if (c.battery) addSupply({"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}});
    if (c.thresholds) {
      setAttribute("BAT0", "charge_control_end_threshold", "100");
      if (c.readOnly) {
        std::filesystem::permissions(supplyFolder("BAT0") / "charge_control_end_threshold",
                                     std::filesystem::perms::owner_read);
        // Running as root, the refusal cannot be produced, so the case is skipped before its
        // checks.
        if (::geteuid() == 0) continue;  // root writes read-only files anyway
      }
    }
    const auto outcome = makeCompanion().carryOut(c.command, at(0));
    EXPECT_FALSE(outcome.done);
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    // Neither a snapshot nor a limitOn value in the state may be left behind by a refused command.
    EXPECT_FALSE(snapshot());
    EXPECT_EQ(companion::loadState(root() / "state").limitOn, std::nullopt);
  }
}

// A command succeeds only when both the state and the driver keep it. When either cannot, it
// says why in one line naming the file, and nothing is left changed: not the state (or the next
// tick would put the old limit back, and a second `full` would start another), not half of a
// pair of thresholds (or the next tick would take the half as the limit).
TEST_F(CompanionTest, ACommandTheStateOrTheDriverCannotKeepChangesNothing) {
  struct Case {
    const char* name;
    // Run on the model before the commands, either to break the state storage or to make the model
    // fail a write.
    std::function<void(DriverModel&)> arrange;
    std::vector<companion::Command> commands;  // each one fails
    // Substrings that must each appear in the single-line message.
    std::vector<const char*> message;          // all in the one line
  };
  // Putting a folder where the state file belongs makes reading and writing it fail with the
  // folder error.
  const auto stateIsAFolder = [this](DriverModel&) {
    std::filesystem::remove(root() / "state/state");
    std::filesystem::create_directory(root() / "state/state");
  };
  const Case cases[] = {
      {"the state file is a folder", stateIsAFolder, {companion::Command::limitOn},
       {"state/state", "Is a directory"}},
      {"full twice with the state file a folder", stateIsAFolder,
       {companion::Command::full, companion::Command::full}, {"state/state", "Is a directory"}},
      {"the state folder is a file",
       [this](DriverModel&) {
         std::filesystem::remove_all(root() / "state");
         // A plain file where the state folder should be, so nothing can be created inside it.
         writeText(root() / "state", "");
       },
       {companion::Command::limitOn}, {"state"}},
      {"the start threshold refuses its value",
       [](DriverModel& model) { model.failWritesTo("charge_control_start_threshold", EIO); },
       {companion::Command::limitOn},
       {"thinkpad_acpi refused 75 for charge_control_start_threshold"}},
      {"the end threshold is gone (its module unloaded)",
       [](DriverModel& model) { model.failWritesTo("charge_control_end_threshold", ENOENT); },
       {companion::Command::limitOn}, {"thinkpad_acpi has no charge_control_end_threshold now"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(root());
    std::filesystem::create_directories(root());
    useFixture("thinkpad_acpi");
    // Together with the fixture's end of 100, the checks below catch any half-written pair of
    // thresholds.
    setAttribute("BAT0", "charge_control_start_threshold", "0");  // the firmware's own default
    // The wanted limit is 80 but switched off, so limitOn has to write 75 and 80, the 75 that the
    // start-threshold case names.
    writeState("limit 80\nlimit-on no\n");
    DriverModel model("thinkpad_acpi");
    c.arrange(model);
    for (const companion::Command command : c.commands) {
      const auto outcome =
          makeCompanion(companion::directWriter(sysfs(), model.store())).carryOut(command, at(0));
      EXPECT_FALSE(outcome.done);
      // The whole reason must fit in one line.
      EXPECT_EQ(outcome.message.find('\n'), std::string::npos) << outcome.message;
      for (const char* part : c.message) {
        EXPECT_NE(outcome.message.find(part), std::string::npos) << outcome.message;
      }
    }
    EXPECT_EQ(attribute("BAT0", "charge_control_start_threshold"), "0");
    EXPECT_EQ(attribute("BAT0", "charge_control_end_threshold"), "100");
    EXPECT_FALSE(snapshot());
    // Only checked when the state file is still a regular file; the folder cases cannot be loaded
    // this way.
    if (std::filesystem::is_regular_file(root() / "state/state")) {
      const auto state = companion::loadState(root() / "state");
      EXPECT_EQ(state.limitOn, false);
      EXPECT_FALSE(state.fullUntil);
      // The next tick keeps what the driver holds: no limit.
      DriverModel fresh("thinkpad_acpi");
      // A model without the arranged failures, so the tick itself is not refused; a limit of 100
      // shows that the untouched end threshold was kept rather than the wanted 80.
      makeCompanion(companion::directWriter(sysfs(), fresh.store())).tick(at(1));
      EXPECT_EQ(snapshot()->limit, 100);
    }
  }
}

// A full charge's deadline as `status` shows it: as the daemon keeps it, so a deadline more
// than a day ahead (a state file written by hand) is a day from now, not a year far off.
TEST_F(CompanionTest, StatusShowsAFullChargeAsTheDaemonKeepsIt) {
  // 1765360800 is baseSeconds + 86400; 1e300 lies far more than a day ahead and is shown as the
  // same one-day deadline; 1765270800 is baseSeconds − 3600, already past at at(0).
  const std::pair<const char*, const char*> cases[] = {
      {"full-until 1765360800\n", "Full charge: until 2025-12-10T10:00:00Z\n"},
      {"full-until 1e300\n", "Full charge: until 2025-12-10T10:00:00Z\n"},
      {"full-until 1765270800\n", "Full charge: not running\n"},
  };
  addLaptop("Charging", 64, 95, 100, true);
  for (const auto& [state, line] : cases) {
    writeState(std::string("limit 80\nlimit-on yes\n") + state);
    const auto report = companion::makeStatusReport(sysfs(), companion::loadState(root() / "state"), at(0));
    EXPECT_NE(companion::statusText(report).find(line), std::string::npos) << companion::statusText(report);
    // No exponent notation may reach the JSON, even from the 1e300 input.
    EXPECT_EQ(companion::statusJSON(report).find("e+"), std::string::npos) << companion::statusJSON(report);
  }
}

TEST(CommandURL, OnlyTheFourURLs) {
  using companion::Command;
  // The scheme and the first part compare without regard to case, and a trailing slash is
  // accepted, but limit/ON is refused, so the part after it is case-sensitive.
  const std::pair<const char*, std::optional<Command>> cases[] = {
      {"pellora://limit/on", Command::limitOn}, {"pellora://limit/off", Command::limitOff},
      {"pellora://full", Command::full},        {"pellora://open", Command::open},
      {"PELLORA://Full/", Command::full},       {"pellora://limit/ON", std::nullopt},
      {"pellora://limit", std::nullopt},        {"pellora://full/now", std::nullopt},
      {"pellora:full", std::nullopt},           {"https://full", std::nullopt},
      {"", std::nullopt},                       {"pellora://", std::nullopt},
  };
  for (const auto& [url, command] : cases) {
    EXPECT_EQ(companion::parseCommandURL(url), command) << url;
  }
}

}  // namespace
}  // namespace companiontest
