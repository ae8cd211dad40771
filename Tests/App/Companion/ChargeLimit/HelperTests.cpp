// SPDX-License-Identifier: MIT
// The privileged helper's test build (its sysfs root is a folder of the build tree): what it
// refuses, and what it writes.
#include <unistd.h>

#include "App/Companion/System/ChildProcess.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

// Fake supplies below the helper's fixed root, named apart per process so that test programs
// running side by side do not meet.
class HelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = "t" + std::to_string(::getpid()) + "-";
    outside_ = makeTempDir("pellora-outside-");
    make("BAT0", "Battery", true);
    make("AC", "Mains", true);
    make("BATX", "Battery", false);
    // A battery elsewhere, reached by a link from the class folder.
    writeText(outside_ / "type", "Battery\n");
    writeText(outside_ / "charge_control_end_threshold", "100\n");
    std::filesystem::create_directory_symlink(outside_, classFolder() / name("LINK"));
  }
  void TearDown() override {
    std::error_code ec;
    for (const char* n : {"BAT0", "AC", "BATX", "LINK"}) std::filesystem::remove_all(classFolder() / name(n), ec);
    std::filesystem::remove_all(outside_, ec);
  }

  static std::filesystem::path classFolder() {
    return std::filesystem::path(PELLORA_HELPER_TEST_ROOT) / "class/power_supply";
  }
  std::string name(const std::string& n) const { return prefix_ + n; }
  void make(const std::string& n, const char* type, bool thresholds) const {
    const auto folder = classFolder() / name(n);
    writeText(folder / "type", std::string(type) + "\n");
    if (thresholds) {
      writeText(folder / "charge_control_start_threshold", "95\n");
      writeText(folder / "charge_control_end_threshold", "100\n");
    }
  }
  std::string threshold(const std::string& n, const char* which) const {
    return std::string(companion::trimmed(
        readText(classFolder() / name(n) / (std::string("charge_control_") + which + "_threshold"))));
  }

  std::string prefix_;
  std::filesystem::path outside_;
};

TEST_F(HelperTest, RefusesWhatItCannotTrust) {
  struct Case {
    std::vector<std::string> args;  // "@" stands for this process's name prefix
    const char* message;
  };
  const Case cases[] = {
      {{"@BAT0", "75"}, "usage"},
      {{"../../../etc", "75", "80"}, "not a power supply name"},
      {{"BAT0/../BAT1", "75", "80"}, "not a power supply name"},
      {{"BAT 0", "75", "80"}, "not a power supply name"},
      {{"", "75", "80"}, "not a power supply name"},
      {{"..", "75", "80"}, "not a power supply name"},
      {{"@NONE", "75", "80"}, "no power supply"},
      {{"@AC", "75", "80"}, "is not a battery"},
      {{"@BATX", "75", "80"}, "has no charge limit"},
      {{"@LINK", "75", "80"}, "leads outside"},
      {{"@BAT0", "0", "80"}, "start threshold must be a whole number from 1 to 100"},
      {{"@BAT0", "75", "101"}, "end threshold must be a whole number from 1 to 100"},
      {{"@BAT0", "80", "80"}, "must be below"},
      {{"@BAT0", "90", "80"}, "must be below"},
      {{"@BAT0", "seventy", "80"}, "start threshold"},
      {{"@BAT0", "75", "7.5e1"}, "end threshold"},
      {{"@BAT0", "+75", "80"}, "start threshold"},
      {{"@BAT0", "-5", "80"}, "start threshold"},
      {{"@BAT0", "75", " 80"}, "end threshold"},
      {{"@BAT0", "075", "0080"}, "end threshold"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{PELLORA_CHARGE_LIMIT_TEST_HELPER};
    for (std::string a : c.args) argv.push_back(a.rfind('@', 0) == 0 ? prefix_ + a.substr(1) : a);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = companion::runProgram(argv);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(threshold("BAT0", "start"), "95");
    EXPECT_EQ(threshold("BAT0", "end"), "100");
  }
  EXPECT_EQ(std::string(companion::trimmed(readText(outside_ / "charge_control_end_threshold"))), "100");
}

TEST_F(HelperTest, WritesBothThresholdsAndPrintsWhatWasKept) {
  struct Case {
    const char *start, *end, *printed;
  };
  // Down from 95/100, then up again: each order keeps start below end on the way.
  for (const Case& c : {Case{"75", "80", "75 80\n"}, Case{"45", "50", "45 50\n"}, Case{"95", "100", "95 100\n"}}) {
    const auto r = companion::runProgram({PELLORA_CHARGE_LIMIT_TEST_HELPER, name("BAT0"), c.start, c.end});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.printed);
    EXPECT_EQ(threshold("BAT0", "start"), c.start);
    EXPECT_EQ(threshold("BAT0", "end"), c.end);
  }
}

}  // namespace
}  // namespace companiontest
