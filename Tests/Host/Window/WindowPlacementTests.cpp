// SPDX-License-Identifier: MIT
// Where a remembered position puts the window: where it was while any part of it is on a
// monitor, else pulled into the nearest work area.
#include <gtest/gtest.h>

#include "Host/Window/WindowPlacement.hpp"

namespace host::window {
namespace {

struct Placing {
  const char* what;
  ScreenArea window;
  ScreenPosition expected;
};

TEST(WindowPlacement, KeepsAVisiblePositionAndPullsInOneOffEveryMonitor) {
  // Two monitors side by side, the left one with a panel along its top.
  const std::vector<ScreenArea> areas{{0, 30, 1600, 1170}, {1600, 0, 1920, 1080}};
  const Placing cases[] = {
      {"inside", {40, 60, 170, 170}, {40, 60}},
      {"partly off the right monitor", {3400, 1000, 364, 170}, {3400, 1000}},
      {"under the panel, overlapping the work area", {40, 0, 170, 170}, {40, 0}},
      {"far below and right", {5000, 5000, 170, 170}, {3350, 910}},
      {"above the left monitor", {200, -900, 170, 170}, {200, 30}},
      {"left of everything", {-5000, 500, 364, 382}, {0, 500}},
      {"below the right monitor only", {2000, 1100, 170, 170}, {2000, 910}},
      {"larger than the work area", {-5000, -5000, 2000, 2000}, {0, 30}},
  };
  for (const Placing& c : cases) {
    EXPECT_EQ(placeOnScreen(c.window, areas), c.expected) << c.what;
  }
  EXPECT_EQ(placeOnScreen({5000, 5000, 170, 170}, {}), (ScreenPosition{5000, 5000}));
}

}  // namespace
}  // namespace host::window
