// SPDX-License-Identifier: MIT
// The privileged helper's test build (its sysfs root is a folder of the build tree): what it
// refuses, that it writes nothing but the files its driver names, that a link swapped under it
// never leads a write outside the root, and what it writes.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdio.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <set>
#include <thread>

#include "App/Companion/System/ChildProcess.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

namespace fs = std::filesystem;

const fs::path helperRoot = PELLORA_HELPER_TEST_ROOT;

// Every file below a folder with what it holds (links not followed).
std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> all;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file() && !it->is_symlink()) all[fs::relative(it->path(), folder).string()] = readText(it->path());
  }
  return all;
}

// Supplies below the helper's fixed root. Test programs running side by side share that root, so
// each test holds a lock on it for its whole run and leaves it as it found it.
class HelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(helperRoot);
    lock_ = ::open((helperRoot.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock_, 0);
    while (::flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
    }
    prefix_ = "t" + std::to_string(::getpid()) + "-";
    outside_ = makeTempDir("pellora-outside-");
    writeText(outside_ / "type", "Battery\n");
    writeText(outside_ / "charge_control_start_threshold", "95\n");
    writeText(outside_ / "charge_control_end_threshold", "100\n");
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(helperRoot, ec)) fs::remove_all(entry.path(), ec);
    fs::remove_all(outside_, ec);
    ::close(lock_);
  }

  static fs::path classFolder() { return helperRoot / "class/power_supply"; }
  std::string name(const std::string& n) const { return prefix_ + n; }
  void make(const std::string& n, const char* type, bool thresholds, const Attributes& extra = {}) const {
    const auto folder = helperRoot / "devices" / name(n);
    writeText(folder / "type", std::string(type) + "\n");
    if (thresholds) {
      writeText(folder / "charge_control_start_threshold", "95\n");
      writeText(folder / "charge_control_end_threshold", "100\n");
    }
    for (const auto& [file, value] : extra) writeText(folder / file, value + "\n");
    fs::create_directories(classFolder());
    fs::create_directory_symlink("../../devices/" + name(n), classFolder() / name(n));
  }
  std::string threshold(const std::string& n, const char* which) const {
    return std::string(companion::trimmed(
        readText(classFolder() / name(n) / (std::string("charge_control_") + which + "_threshold"))));
  }
  companion::ChildResult helper(std::vector<std::string> args) const {
    args.insert(args.begin(), PELLORA_CHARGE_LIMIT_TEST_HELPER);
    return companion::runProgram(args);
  }

  int lock_ = -1;
  std::string prefix_;
  fs::path outside_;
};

TEST_F(HelperTest, RefusesWhatItCannotTrust) {
  make("BAT0", "Battery", true);
  make("AC", "Mains", true);
  make("BATX", "Battery", false);
  make("DEV", "Battery", true, {{"scope", "Device"}});
  // A battery elsewhere, reached by a link from the class folder.
  fs::create_directory_symlink(outside_, classFolder() / name("LINK"));
  // A battery whose type is a link to a file that says Battery.
  make("TYPELINK", "Mains", true);
  writeText(helperRoot / "says-battery", "Battery\n");
  fs::remove(helperRoot / "devices" / name("TYPELINK") / "type");
  fs::create_symlink("../../says-battery", helperRoot / "devices" / name("TYPELINK") / "type");
  struct Case {
    std::vector<std::string> args;  // "@" stands for this process's name prefix
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"@BAT0", "75"}, 2, "usage"},
      {{"@BAT0", "75", "80", "Custom", "more"}, 2, "usage"},
      {{"../../../etc", "75", "80"}, 2, "not a power supply name"},
      {{"BAT0/../BAT1", "75", "80"}, 2, "not a power supply name"},
      {{"BAT 0", "75", "80"}, 2, "not a power supply name"},
      {{"", "75", "80"}, 2, "not a power supply name"},
      {{"..", "75", "80"}, 2, "not a power supply name"},
      {{"@NONE", "75", "80"}, 3, "no power supply"},
      {{"@AC", "75", "80"}, 2, "is not a battery"},
      {{"@BATX", "75", "80"}, 2, "has no charge limit"},
      {{"@LINK", "75", "80"}, 2, "leads outside"},
      {{"@DEV", "75", "80"}, 2, "a device's battery"},
      {{"@TYPELINK", "75", "80"}, 2, "is not a battery"},
      // What the companion itself asks for: start 0–99 below end, end 50–100.
      {{"@BAT0", "45", "49"}, 2, "end threshold must be a whole number from 50 to 100"},
      {{"@BAT0", "75", "101"}, 2, "end threshold must be a whole number from 50 to 100"},
      {{"@BAT0", "100", "100"}, 2, "start threshold must be a whole number from 0 to 99"},
      {{"@BAT0", "80", "80"}, 2, "must be below"},
      {{"@BAT0", "90", "80"}, 2, "must be below"},
      {{"@BAT0", "seventy", "80"}, 2, "start threshold"},
      {{"@BAT0", "75", "7.5e1"}, 2, "end threshold"},
      {{"@BAT0", "+75", "80"}, 2, "start threshold"},
      {{"@BAT0", "-5", "80"}, 2, "start threshold"},
      {{"@BAT0", "75", " 80"}, 2, "end threshold"},
      {{"@BAT0", "075", "0080"}, 2, "start threshold"},
      {{"@BAT0", "75", "80", "../Custom"}, 2, "not a charge type"},
      {{"@BAT0", "behaviour", "force-discharge"}, 2, "must be auto or inhibit-charge"},
      {{"@BAT0", "behaviour", "auto"}, 2, "takes no charge behaviour"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a.rfind('@', 0) == 0 ? prefix_ + a.substr(1) : a);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = helper(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    for (const char* n : {"BAT0", "AC", "DEV", "TYPELINK"}) {
      EXPECT_EQ(threshold(n, "start"), "95") << n;
      EXPECT_EQ(threshold(n, "end"), "100") << n;
    }
  }
  EXPECT_EQ(contents(outside_)["charge_control_end_threshold"], "100\n");
}

// Each driver family's tree as the helper's sysfs: a limit and an off limit change the files
// the driver names and nothing else, its own other files included.
TEST_F(HelperTest, WritesNothingButTheFilesItsDriverNames) {
  struct Case {
    const char* fixture;
    std::vector<std::string> order;  // after the battery
    std::set<std::string> changed;   // below the fixture's root, as the devices hold them
    int status = 0;
  };
  const std::string acpi = "devices/LNXSYSTM:00/LNXSYBUS:00/PNP0C0A:00/power_supply/";
  const std::string smc = "devices/platform/soc/23e400000.smc/macsmc-power/power_supply/macsmc-battery/";
  const Case cases[] = {
      {"thinkpad_acpi", {"BAT0", "75", "80"},
       {acpi + "BAT0/charge_control_start_threshold", acpi + "BAT0/charge_control_end_threshold"}},
      {"thinkpad_acpi", {"BAT0", "behaviour", "inhibit-charge"}, {acpi + "BAT0/charge_behaviour"}},
      {"thinkpad_acpi-old-names", {"BAT0", "75", "80"},
       {acpi + "BAT0/charge_start_threshold", acpi + "BAT0/charge_stop_threshold"}},
      {"dell-laptop", {"BAT0", "75", "80"},
       {acpi + "BAT0/charge_types", acpi + "BAT0/charge_control_start_threshold",
        acpi + "BAT0/charge_control_end_threshold"}},
      {"dell-laptop", {"BAT0", "95", "100", "Adaptive"}, {}},  // Adaptive already: nothing to write
      {"msi-ec", {"BAT1", "75", "80"}, {acpi + "BAT1/charge_control_end_threshold"}},
      {"asus-wmi", {"BAT0", "75", "80"}, {acpi + "BAT0/charge_control_end_threshold"}},
      {"huawei-wmi", {"BAT0", "75", "80"}, {"devices/platform/huawei-wmi/charge_control_thresholds"}},
      {"lg-laptop-battery-care-limit", {"BAT0", "75", "80"}, {"devices/platform/lg-laptop/battery_care_limit"}},
      {"lg-laptop", {"BAT0", "55", "60"}, {}, 2},  // keeps 80 or 100 only
      {"macsmc_power", {"macsmc-battery", "75", "80"}, {smc + "charge_control_end_threshold"}},
      {"ideapad-laptop", {"BAT0", "75", "80"},
       {"devices/pci0000:00/0000:00:1f.0/PNP0C09:00/VPC2004:00/conservation_mode"}},
      {"ideapad-laptop-charge-types", {"BAT0", "75", "80"}, {acpi + "BAT0/charge_types"}},
      {"samsung-laptop", {"BAT0", "75", "80"}, {"devices/platform/samsung/battery_life_extender"}},
      {"sony-laptop", {"BAT0", "45", "50"}, {"devices/platform/sony-laptop/battery_care_limiter"}},
      {"sony-laptop", {"BAT0", "55", "60"}, {}, 2},  // it would round 60 up to 80
      {"charge-behaviour-only", {"BAT0", "75", "80"}, {}, 2},
      {"charge-behaviour-only", {"BAT0", "behaviour", "inhibit-charge"}, {acpi + "BAT0/charge_behaviour"}},
      {"no-charge-limit", {"BAT0", "75", "80"}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + ::testing::PrintToString(c.order));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(helperRoot, ec)) fs::remove_all(entry.path(), ec);
    fs::copy(fs::path(PELLORA_SOURCE_DIR) / "Tests/App/Companion/ChargeLimit/Fixtures" / c.fixture, helperRoot,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const auto before = contents(helperRoot);
    const auto r = helper(c.order);
    EXPECT_EQ(r.status, c.status) << r.err;
    const auto after = contents(helperRoot);
    std::set<std::string> changed;
    for (const auto& [file, text] : after) {
      if (before.at(file) != text) changed.insert(file);
    }
    EXPECT_EQ(changed, c.changed);
  }
}

// The battery's folder swapped, as fast as a thread can, between the folder itself and a link to
// a battery outside the root, while the helper runs again and again: no write ever lands
// outside. A check of the resolved path followed by a write that resolves it again lets some
// through.
TEST_F(HelperTest, ASwappedBatteryFolderNeverLeadsAWriteOutside) {
  make("SWAP", "Battery", true);
  const fs::path folder = helperRoot / "devices" / name("SWAP");
  const fs::path link = helperRoot / "devices" / (name("SWAP") + ".link");
  fs::create_directory_symlink(outside_, link);
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    while (!done) {
      // The folder and the link trade places in one step.
      if (::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) != 0) {
        ADD_FAILURE() << "cannot exchange a folder and a link here: " << std::strerror(errno);
        return;
      }
    }
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int runs = 0, written = 0;
  for (; runs < 300 && std::chrono::steady_clock::now() < until; ++runs) {
    const bool down = runs % 2 == 0;  // alternate, so that every run writes something
    written += helper({name("SWAP"), down ? "75" : "95", down ? "80" : "100"}).status == 0;
  }
  done = true;
  swapper.join();
  EXPECT_GT(written, 0) << "the helper never reached the battery inside in " << runs << " runs";
  EXPECT_EQ(contents(outside_)["charge_control_start_threshold"], "95\n") << runs << " runs";
  EXPECT_EQ(contents(outside_)["charge_control_end_threshold"], "100\n") << runs << " runs";
}

TEST_F(HelperTest, WritesBothThresholdsAndPrintsWhatTheDriverHolds) {
  make("BAT0", "Battery", true, {{"charge_behaviour", "[auto] inhibit-charge force-discharge"}});
  struct Case {
    std::vector<std::string> order;
    const char* printed;
    const char *start, *end;
  };
  // Down from 95/100, then up again: each order keeps start below end on the way.
  const Case cases[] = {
      {{"75", "80"}, "75 80\n", "75", "80"},
      {{"45", "50"}, "45 50\n", "45", "50"},
      {{"95", "100"}, "95 100\n", "95", "100"},
      {{"behaviour", "inhibit-charge"}, "inhibit-charge\n", "95", "100"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{name("BAT0")};
    args.insert(args.end(), c.order.begin(), c.order.end());
    const auto r = helper(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.printed);
    EXPECT_EQ(threshold("BAT0", "start"), c.start);
    EXPECT_EQ(threshold("BAT0", "end"), c.end);
  }
}

}  // namespace
}  // namespace companiontest
