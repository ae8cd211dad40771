// SPDX-License-Identifier: MIT
// Which monitor the window goes to, and the usage error that names the monitors there are.
#include <gtest/gtest.h>

#include "Host/Command.hpp"
#include "Host/Window/MonitorChoice.hpp"

namespace host::window {
namespace {

// The third monitor is named "7", a digit string past the last index, which the tests use to reach
// name matching.
const std::vector<std::string> monitors{"eDP-1", "HDMI-1", "7"};

TEST(MonitorChoice, TakesANumberOrAName) {
  struct Case {
    const char* wanted;
    std::size_t expected;
  };
  // "2" is a valid index and selects 2. "7" lies past the last index 2, so it is matched as a name
  // and also gives 2.
  const Case cases[] = {{"0", 0}, {"1", 1}, {"eDP-1", 0}, {"HDMI-1", 1},
                        {"2", 2}, {"7", 2}};  // a number past the last is a name
  for (const Case& c : cases) EXPECT_EQ(monitorNamed(c.wanted, monitors), c.expected) << c.wanted;
}

TEST(MonitorChoice, NamesTheMonitorsThereAreWhenNoneIsTheOneAskedFor) {
  struct Case {
    const char* wanted;
    std::vector<std::string> monitors;
    const char* message;
  };
  // In the expected messages a number is shown bare and a name in quotes. Singular or plural
  // wording follows the monitor count, a newline in a name is printed as '?', and an empty list
  // has its own wording.
  const Case cases[] = {
      {"DP-3", monitors,
       R"(--monitor: no monitor "DP-3"; the monitors are 0 "eDP-1", 1 "HDMI-1", 2 "7")"},
      {"3", {"eDP-1"}, R"(--monitor: no monitor 3; the monitor is 0 "eDP-1")"},
      {"hdmi-1", monitors,  // names are compared exactly
       R"(--monitor: no monitor "hdmi-1"; the monitors are 0 "eDP-1", 1 "HDMI-1", 2 "7")"},
      {"", {"a\nb"}, R"(--monitor: no monitor ""; the monitor is 0 "a?b")"},
      {"0", {}, R"(--monitor: no monitor 0; the display reports no monitor)"},
  };
  for (const Case& c : cases) {
    // The call must throw UsageError; reaching the line after it is recorded as a failure.
    try {
      monitorNamed(c.wanted, c.monitors);
      ADD_FAILURE() << "no error for " << c.wanted;
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// The expected order is: the option, which must exist or a UsageError is thrown; then the
// remembered monitor if still listed; then the primary index, here 2 and 1.
TEST(MonitorChoice, FallsBackFromTheOptionToTheLastMonitorToThePrimaryOne) {
  EXPECT_EQ(chooseMonitor("HDMI-1", "eDP-1", monitors, 0), 1u);
  EXPECT_EQ(chooseMonitor(std::nullopt, "HDMI-1", monitors, 0), 1u);
  EXPECT_EQ(chooseMonitor(std::nullopt, "DP-9", monitors, 2), 2u);  // unplugged since
  EXPECT_EQ(chooseMonitor(std::nullopt, std::nullopt, monitors, 1), 1u);
  EXPECT_THROW(chooseMonitor("DP-9", "eDP-1", monitors, 0), UsageError);
}

}  // namespace
}  // namespace host::window
