// SPDX-License-Identifier: MIT
// The pellora program end to end: exit codes and one-line errors, a snapshot that the widget
// host accepts and draws, the daemon, and a control pressed in pellora-widgets reaching
// `pellora handle` through xdg-open and the desktop entry.
#include <signal.h>

#include <chrono>
#include <thread>

#include "Tests/App/Companion/CompanionFixture.hpp"
#include "Tests/App/Companion/Program/NotificationService.hpp"
#include "Tests/App/Companion/Program/ProgramRun.hpp"

namespace companiontest {
namespace {

class ProgramTest : public CompanionTest {
 protected:
  // The programs a test runs reach no session bus but the ones the test starts: a command's
  // notification must never show on the desktop of whoever runs the tests.
  void SetUp() override {
    CompanionTest::SetUp();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root() / "no-bus").string()).c_str(), 1);
  }

  std::vector<std::string> pellora(std::vector<std::string> args) const {
    std::vector<std::string> all{PELLORA_PROGRAM, "--sysfs", sysfs().string(), "--proc",
                                 paths().proc.string(), "--home", home().string(), "--state",
                                 (root() / "state").string()};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
  std::filesystem::path home() const {
    std::filesystem::create_directories(root() / "home");
    return root() / "home";
  }
  // Waits, without a time limit of the test's own (CTest's timeout ends a hang), until `done`.
  template <class F>
  static void waitUntil(F done) {
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

TEST_F(ProgramTest, ExitCodesAndOneLineErrors) {
  struct Case {
    const char* name;
    const char* capacity;  // of the battery; nullptr: no battery
    bool limit;
    std::vector<std::string> args;
    int status;
    const char* message;
    const char* battery = "BAT0";  // the battery's folder
  };
  const Case cases[] = {
      {"a URL that is not one of the four", "100", true, {"handle", "pellora://limit/maybe"}, 2,
       "not a Pellora command URL"},
      {"a URL holding a line break and a byte that is not text", "100", true,
       {"handle", "pellora://x\nsecond line\xff"}, 2, "\"pellora://x\\nsecond line\uFFFD\""},
      {"no battery for a command", nullptr, false, {"handle", "pellora://limit/on"}, 1, "no battery"},
      {"no battery for a sample", nullptr, false, {"sample"}, 1, "no battery"},
      {"a battery without a readable charge level", "1x", false, {"sample"}, 1,
       "no readable battery"},
      {"a driver without a charge limit", "100", false, {"handle", "pellora://full"}, 1,
       "has no charge limit"},
      {"a limit below 50", "100", true, {"limit", "49"}, 2, "49"},
      {"a limit above 100", "100", true, {"limit", "101"}, 2, "101"},
      {"an unknown command", "100", true, {"charge"}, 2, "charge"},
      {"an unreadable clock", "100", true, {"--now", "yesterday", "sample"}, 2, "yesterday"},
      {"a missing URL", "100", true, {"handle"}, 2, "URL"},
      {"a battery named with a line break, without a charge limit", "100", false, {"handle", "pellora://full"},
       1, "\"BAT\\n0\"'s driver has no charge limit", "BAT\n0"},
      {"a battery named with a line break, without a charge level", "1x", false, {"sample"}, 1,
       "\"BAT\\n0\" gives no charge level", "BAT\n0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(sysfs());
    addSupply({"AC", {{"type", "Mains"}, {"online", "1"}}});
    if (c.capacity) {
      addSupply({c.battery, {{"type", "Battery"}, {"status", "Full"}, {"capacity", c.capacity}}});
    }
    if (c.limit) setAttribute(c.battery, "charge_control_end_threshold", "80");
    const ProgramRun r = runWith(pellora(c.args));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("pellora: ", 0), 0u) << r.err;
    if (c.args.front() == "handle") {
      EXPECT_FALSE(snapshot());
    }
  }
}

TEST_F(ProgramTest, SampleWritesASnapshotTheWidgetHostAcceptsAndDraws) {
  addLaptop("Discharging", 64, 75, 80, false);
  const ProgramRun sample = runWith(pellora({"--now", "2025-12-09T10:00:00Z", "sample", "--json"}));
  ASSERT_EQ(sample.status, 0) << sample.err;
  EXPECT_NE(sample.out.find("\"written\":true"), std::string::npos) << sample.out;

  const ProgramRun check = runWith({PELLORA_WIDGETS_PROGRAM, "check", paths().snapshotFile().string()});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("64% onBattery"), std::string::npos) << check.out;

  const auto picture = root() / "small.png";
  const ProgramRun render = runWith({PELLORA_WIDGETS_PROGRAM, "--home", home().string(), "--now",
                              "2025-12-09T10:00:00Z", "render", "--family", "small", "-o",
                              picture.string()});
  EXPECT_EQ(render.status, 0) << render.err;
  const ProgramRun tree = runWith({PELLORA_WIDGETS_PROGRAM, "--home", home().string(), "--now",
                            "2025-12-09T10:00:00Z", "tree", "--family", "small"});
  EXPECT_NE(tree.out.find("64"), std::string::npos) << tree.out;
  EXPECT_TRUE(std::filesystem::file_size(picture) > 0);
}

TEST_F(ProgramTest, TheDaemonTicksReReadsItsStateAndStopsCleanly) {
  addLaptop("Discharging", 64, 75, 80, false);
  const auto logs = root() / "logs";
  std::filesystem::create_directories(logs);
  const pid_t daemon = start(pellora({"run", "--interval", "0.1"}), logs.string());
  waitUntil([&] { return snapshot().has_value(); });
  setAttribute("BAT0", "capacity", "63");
  waitUntil([&] { return snapshot()->percent == 63; });
  // Another process turns the limit off; the daemon must not put it back on.
  ASSERT_EQ(runWith(pellora({"handle", "pellora://limit/off"})).status, 0);
  ::kill(daemon, SIGHUP);
  setAttribute("BAT0", "capacity", "62");
  waitUntil([&] { return snapshot()->percent == 62; });
  EXPECT_EQ(attribute("BAT0", "charge_control_end_threshold"), "100");
  EXPECT_EQ(snapshot()->limit, 100);
  ::kill(daemon, SIGTERM);
  EXPECT_EQ(finish(daemon), 0) << readText(logs / "err");
}

// The daemon holds a limit Apple silicon cannot keep (85) through charge_behaviour; stopped, it
// lets the battery charge again.
TEST_F(ProgramTest, TheDaemonStoppedLetsTheBatteryChargeAgain) {
  useFixture("macsmc_power");
  setAttribute("macsmc-ac", "online", "1");
  setAttribute("macsmc-battery", "capacity", "90");
  setAttribute("macsmc-battery", "status", "Charging");
  writeState("limit 85\nlimit-on yes\n");
  const auto behaviour = [&] { return attribute("macsmc-battery", "charge_behaviour"); };
  const auto logs = root() / "logs";
  std::filesystem::create_directories(logs);
  const pid_t daemon = start(pellora({"run", "--interval", "0.1"}), logs.string());
  waitUntil([&] { return behaviour() == "inhibit-charge"; });
  ::kill(daemon, SIGTERM);
  EXPECT_EQ(finish(daemon), 0) << readText(logs / "err");
  EXPECT_EQ(behaviour(), "auto");
  EXPECT_TRUE(companion::loadState(root() / "state").heldBatteries.empty());
}

// `pellora limit N` says what the driver makes of N, and refuses a limit it cannot keep at all.
TEST_F(ProgramTest, TheLimitSaysWhatTheDriverKeeps) {
  struct Case {
    const char* fixture;
    const char* limit;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"lg-laptop", "85", 0, "LG gram keeps 80 or 100: the limit will be 80%"},
      {"lg-laptop", "60", 1, "LG gram (lg-laptop) keeps 80 or 100: no limit at or below 60%"},
      {"macsmc_power", "85", 0, "Apple silicon keeps 80 or 100: the daemon holds 85% itself"},
      {"thinkpad_acpi", "85", 0, "wanted limit 85% (the limit is off: pellora://limit/on applies it)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.limit);
    std::filesystem::remove_all(root() / "state");
    useFixture(c.fixture);
    const ProgramRun r = runWith(pellora({"limit", c.limit}));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    const std::int64_t saved = c.status == 0 ? std::stoi(c.limit) : 80;
    EXPECT_EQ(companion::loadState(root() / "state").wantedLimit, saved);
  }
}

TEST_F(ProgramTest, StatusShowsTheDriverAndAFullCharge) {
  addLaptop("Charging", 64, 75, 80, true);
  ASSERT_EQ(runWith(pellora({"--now", "2025-12-09T10:00:00Z", "handle", "pellora://full"})).status, 0);
  const ProgramRun text = runWith(pellora({"--now", "2025-12-09T11:00:00Z", "status"}));
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Charge limit: BAT0 \u2014 the battery's driver, "
                          "charge_control_start_threshold, charge_control_end_threshold: "
                          "start 95, end 100"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("until 2025-12-10T10:00:00Z"), std::string::npos) << text.out;
  const ProgramRun json = runWith(pellora({"--now", "2025-12-09T11:00:00Z", "status", "--json"}));
  EXPECT_NE(json.out.find("\"fullChargeUntil\":1765360800"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"wantedLimit\":80,\"limitOn\":true"), std::string::npos) << json.out;
}

// A command URL may come from a web page: each change of the charge limit it makes is shown as
// a desktop notification, through the notification service on the session bus when there is
// one, and silently not when there is none.
TEST_F(ProgramTest, ACommandURLThatChangesTheLimitIsNotified) {
  addLaptop("Not charging", 80, 75, 80, true);
  {
    const NotificationService service(root() / "bus", true);
    const EnvironmentChanges session{{"DBUS_SESSION_BUS_ADDRESS", service.address()}};
    const std::pair<const char*, const char*> commands[] = {
        {"pellora://limit/off", "Charge limit off \u2014 from a link"},
        {"pellora://limit/on", "Charge limit on at 80% \u2014 from a link"},
        {"pellora://full", "Charging to 100% for the next 24 hours \u2014 from a link"},
        {"pellora://full", "Full charge cancelled \u2014 from a link"},
    };
    for (const auto& [url, summary] : commands) {
      SCOPED_TRACE(url);
      const ProgramRun r = runWith(pellora({"handle", url}), session);
      ASSERT_EQ(r.status, 0) << r.err;
      const auto received = service.received();
      ASSERT_FALSE(received.empty());
      EXPECT_EQ(received.back().summary, summary);
      EXPECT_EQ(received.back().body, url);
    }
    EXPECT_EQ(service.received().size(), std::size(commands));
  }
  // No service on the bus, and no bus at all: the command is done all the same, at once.
  const NotificationService bare(root() / "bare-bus", false);
  std::filesystem::create_directories(root() / "runtime");
  const EnvironmentChanges sessions[] = {
      {{"DBUS_SESSION_BUS_ADDRESS", bare.address()}},
      {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt}, {"XDG_RUNTIME_DIR", (root() / "runtime").string()}},
  };
  for (const EnvironmentChanges& session : sessions) {
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun r = runWith(pellora({"handle", "pellora://limit/off"}), session);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  }
}

// pellora://open without a window command: the widget drawn once and handed to xdg-open (here a
// stand-in that notes what it was given). The widget program stands in as an older one, whose
// help lists no window command.
TEST_F(ProgramTest, OpenDrawsTheWidgetAndOpensThePicture) {
  addLaptop("Discharging", 64, 75, 80, false);
  const auto bin = root() / "bin";
  const auto opened = root() / "opened";
  writeText(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + "'\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  writeText(bin / "older-widgets",
            std::string("#!/bin/sh\nif [ \"$1\" = --help ]; then '") + PELLORA_WIDGETS_PROGRAM +
                "' --help | grep -v '^  window '; exit 0; fi\nexec '" + PELLORA_WIDGETS_PROGRAM +
                "' \"$@\"\n");
  std::filesystem::permissions(bin / "older-widgets", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  const ProgramRun r = runWith(pellora({"--now", "2025-12-09T10:00:00Z", "handle", "pellora://open"}),
                               {{"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
                                {"PELLORA_WIDGETS", (bin / "older-widgets").string()}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string picture = readText(opened);
  EXPECT_EQ(picture, (root() / "state/pellora-window.png").string());
  EXPECT_GT(std::filesystem::file_size(picture), 0u);
  EXPECT_TRUE(snapshot());
}

// pellora-widgets press limit --off → xdg-open → the desktop entry → pellora handle.
TEST_F(ProgramTest, APressedControlReachesTheCompanionThroughXdgOpen) {
  if (::access("/usr/bin/xdg-open", X_OK) != 0 && runWith({"/bin/sh", "-c", "command -v xdg-open"}).status != 0) {
    GTEST_SKIP() << "xdg-open is not installed";
  }
  addLaptop("Not charging", 80, 75, 80, true);
  const auto data = root() / "xdg/data", config = root() / "xdg/config";
  const EnvironmentChanges desktop{
      {"HOME", home().string()},
      {"XDG_DATA_HOME", data.string()},
      {"XDG_DATA_DIRS", data.string()},
      {"XDG_CONFIG_HOME", config.string()},
      {"XDG_CONFIG_DIRS", config.string()},
      {"XDG_STATE_HOME", (root() / "xdg/state").string()},
      {"XDG_CACHE_HOME", (root() / "xdg/cache").string()},
      {"DISPLAY", ":99"},  // xdg-open's generic path wants one; no server is needed
      {"WAYLAND_DISPLAY", std::nullopt},
      {"XDG_CURRENT_DESKTOP", std::nullopt},
      {"DESKTOP_SESSION", std::nullopt},
      {"KDE_FULL_SESSION", std::nullopt},
      {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
      {"MATE_DESKTOP_SESSION_ID", std::nullopt},
      {"LXQT_SESSION_CONFIG", std::nullopt},
      {"DESKTOP", std::nullopt},
      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},  // no desktop found over D-Bus
      {"XDG_RUNTIME_DIR", (root() / "xdg/runtime").string()},
      {"BROWSER", std::nullopt},
  };
  // The desktop entry the build generates, registered as it is installed, with its program
  // (an installed path) replaced by one that runs the built pellora on the test's trees.
  const auto wrapper = root() / "bin/pellora";
  std::string run = "#!/bin/sh\nexec";
  for (const auto& word : pellora({})) run += " '" + word + "'";
  writeText(wrapper, run + " \"$@\"\n");
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  std::string entry = readText(PELLORA_DESKTOP_ENTRY);
  const auto exec = entry.find("\nExec=");
  ASSERT_NE(exec, std::string::npos) << entry;
  const auto program = exec + 6, end = entry.find(' ', program);
  ASSERT_NE(end, std::string::npos) << entry;
  entry.replace(program, end - program, wrapper.string());
  EXPECT_NE(entry.find("Exec=" + wrapper.string() + " handle %u\n"), std::string::npos) << entry;
  writeText(data / "applications/pellora.desktop", entry);
  const ProgramRun registered = runWith({"update-desktop-database", (data / "applications").string()}, desktop);
  ASSERT_EQ(registered.status, 0) << registered.err;

  ASSERT_EQ(runWith(pellora({"sample"}), desktop).status, 0);
  const ProgramRun before = runWith({PELLORA_WIDGETS_PROGRAM, "--home", home().string(), "controls", "--json"}, desktop);
  EXPECT_NE(before.out.find("\"isOn\":true"), std::string::npos) << before.out;

  const ProgramRun press = runWith({PELLORA_WIDGETS_PROGRAM, "--home", home().string(), "press", "limit", "--off"}, desktop);
  ASSERT_EQ(press.status, 0) << press.out << press.err;
  EXPECT_EQ(attribute("BAT0", "charge_control_end_threshold"), "100");
  ASSERT_TRUE(snapshot());
  EXPECT_EQ(snapshot()->limit, 100);
  const ProgramRun after = runWith({PELLORA_WIDGETS_PROGRAM, "--home", home().string(), "controls", "--json"}, desktop);
  EXPECT_NE(after.out.find("\"isOn\":false"), std::string::npos) << after.out;
}

}  // namespace
}  // namespace companiontest
