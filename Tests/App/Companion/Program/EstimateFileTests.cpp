// SPDX-License-Identifier: MIT
// The estimators' state between runs: a one-shot tick per process goes on exactly as one
// process ticking on; a damaged file is set aside with one line and estimation starts afresh.
#include <cmath>

#include "App/Companion/Program/EstimateFile.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

// A discharge from energy_now alone, the load changing from 8 W to 14 W and a sleep of two hours
// between ticks 19 and 20: every part of the state is in use.
Attributes dischargeAt(int tick) {
  const double used = tick < 12 ? 8.0 * tick : 8.0 * 12 + 14.0 * (tick - 12);
  return {{"type", "Battery"}, {"status", "Discharging"},
          {"energy_now", std::to_string(std::llround((40 - used / 60) * 1e6))}, {"energy_full", "50000000"}};
}

double tickMinutes(int tick) { return tick < 20 ? tick : tick + 120; }  // asleep for two hours

struct Shown {
  std::optional<std::int64_t> minutes;
  std::optional<double> watts;
  bool operator==(const Shown&) const = default;
};

TEST_F(CompanionTest, OneTickPerProcessGoesOnAsOneProcessDoes) {
  constexpr int ticks = 30;
  std::vector<Shown> daemon, oneShot;
  {
    companion::Companion c = makeCompanion();
    for (int i = 0; i < ticks; ++i) {
      addSupply({"BAT0", dischargeAt(i)});
      const auto t = c.tick(at(tickMinutes(i)));
      daemon.push_back({t.snapshot->minutesLeft, t.snapshot->watts});
    }
  }
  // The clocks' time asleep is read anew by each process: equal to within a clock read.
  const auto withoutAsleep = [&] {
    std::string text = readText(companion::estimateFile(paths().state));
    const auto line = text.find("\nasleep ");
    if (line != std::string::npos) text.erase(line, text.find('\n', line + 1) - line);
    return text;
  };
  const std::string daemonFile = withoutAsleep();
  fs::remove_all(paths().state);
  fs::remove_all(paths().store);
  for (int i = 0; i < ticks; ++i) {
    addSupply({"BAT0", dischargeAt(i)});
    const auto t = makeCompanion().tick(at(tickMinutes(i)));
    oneShot.push_back({t.snapshot->minutesLeft, t.snapshot->watts});
  }
  EXPECT_EQ(oneShot, daemon);
  EXPECT_EQ(withoutAsleep(), daemonFile);
  EXPECT_TRUE(daemon.back().minutes);
}

TEST_F(CompanionTest, ADamagedEstimateFileIsSetAsideAndEstimationStartsAfresh) {
  const char* damaged[] = {
      "garbage\n",
      "version 1\nsustained -5\n",
      "version 1\npresent nan\n",
      "version 1\nsession sideways\n",
      "version 1\nweight\n",
      "",
  };
  addLaptop("Discharging", 72, 75, 80, false);
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    fs::remove_all(paths().state);
    writeText(companion::estimateFile(paths().state), text);
    const auto t = makeCompanion().tick(at(0));
    ASSERT_TRUE(t.error);
    EXPECT_NE(t.error->find("moved to " + companion::estimateFile(paths().state).string() + ".bad"),
              std::string::npos)
        << *t.error;
    EXPECT_EQ(t.error->find('\n'), std::string::npos);
    EXPECT_EQ(readText(companion::estimateFile(paths().state).string() + ".bad"), text);
    EXPECT_TRUE(t.snapshot->minutesLeft);  // afresh, from the driver's rate
    const auto loaded = companion::loadEstimates(paths().state);
    EXPECT_FALSE(loaded.problem) << *loaded.problem;
  }
}

}  // namespace
}  // namespace companiontest
