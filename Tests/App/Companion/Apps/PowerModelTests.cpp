// SPDX-License-Identifier: MIT
// The power model fitted to the draw and the CPU use: the floor and the watts per CPU it learns,
// when it has learnt enough to trust, and the shares it gives.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "App/Companion/Apps/PowerModel.hpp"

namespace {

using companion::PowerModel;
using companion::PowerModelState;

struct FitCase {
  const char* name;
  int minutes;                                // of samples, one a minute
  std::function<double(int minute)> cpu;      // CPUs busy
  std::function<double(double cpu)> draw;     // W
  bool fitted;
  double floor, wattsPerCPU;                  // when fitted
};

// CPU use that wanders between 0.1 and 2.1 CPUs.
double wandering(int minute) { return 1.1 + std::sin(minute * 0.7); }

const FitCase fitCases[] = {
    {"two hours of 5 W and 3 W per CPU", 120, wandering, [](double c) { return 5 + 3 * c; }, true, 5, 3},
    {"under an hour: the usual 4 W per CPU", 50, wandering, [](double c) { return 5 + 3 * c; }, false, 0, 4},
    {"a draw that does not follow the CPU", 120, wandering, [](double) { return 7.0; }, false, 0, 4},
    {"a CPU use that never varies", 120, [](int) { return 0.5; }, [](double c) { return 5 + 3 * c; }, false, 0, 4},
};

TEST(PowerModel, FitsTheFloorAndTheWattsPerCPUOnceItHasSeenEnough) {
  for (const FitCase& c : fitCases) {
    SCOPED_TRACE(c.name);
    PowerModelState state;
    for (int minute = 0; minute < c.minutes; ++minute) {
      companion::learnPower(state, c.draw(c.cpu(minute)), c.cpu(minute), 60);
    }
    // Asked at 9 W with 1 CPU busy: unfitted, the floor is what 4 W per CPU leave of it.
    const PowerModel m = companion::powerModel(state, 9, 1);
    EXPECT_EQ(m.fitted, c.fitted);
    EXPECT_NEAR(m.wattsPerCPU, c.wattsPerCPU, 0.01);
    EXPECT_NEAR(m.floor, c.fitted ? c.floor : 5, 0.01);
  }
}

TEST(PowerModel, SharesNeverTakeMoreThanTheDrawAboveTheFloor) {
  const PowerModel model{5, 3, true};
  const std::pair<double, std::vector<double>> cases[] = {
      {9, {0.5, 0.25}},  // 1.5 W and 0.75 W: within the 4 W above the floor
      {6, {1, 1}},       // 3 W each would be 6 W: the 1 W above the floor, shared
      {4, {1}},          // a draw below the floor: nothing to share
  };
  const std::vector<double> expected[] = {{1.5, 0.75}, {0.5, 0.5}, {0}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto watts = companion::applicationWatts(model, cases[i].first, cases[i].second);
    ASSERT_EQ(watts.size(), expected[i].size());
    for (std::size_t k = 0; k < watts.size(); ++k) EXPECT_NEAR(watts[k], expected[i][k], 1e-9) << i << " " << k;
  }
}

}  // namespace
