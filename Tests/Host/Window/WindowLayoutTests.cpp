// SPDX-License-Identifier: MIT
// The window's frames: what is drawn where, and what a click hits.
#include <gtest/gtest.h>

#include "Host/Window/WindowLayout.hpp"

namespace host::window {
namespace {

// One expected layout, in points: the window's size and the widget's frame for a family, with or
// without the row of controls.
struct LayoutCase {
  wk::WidgetFamily family;
  bool controls;
  ui::Size size;
  ui::Rect widget;
};

class WindowLayoutFrames : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowLayoutFrames, PlaceTheWidgetAndTheRowOfControls) {
  const LayoutCase c = GetParam();
  const WindowLayout layout = windowLayout(c.family, c.controls);
  EXPECT_EQ(layout.size, c.size);
  EXPECT_EQ(layout.widget, c.widget);
  ASSERT_EQ(layout.controls.size(), c.controls ? 3u : 0u);
  if (!c.controls) return;
  // Three 188 × 68 tiles, 12 apart, 12 below the widget, the row centred.
  const double left = (c.size.width - (3 * 188 + 2 * 12)) / 2;
  const char* names[] = {"limit", "full", "open"};
  // The tiles step by 200 points, 188 wide plus the 12 gap; for a 588 wide window the row starts
  // at 0, so the tiles sit at x 0, 200 and 400, at y 182 under a 170 high widget.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(layout.controls[i].name, names[i]);
    EXPECT_EQ(layout.controls[i].tile, (ui::Rect{left + double(i) * 200, c.widget.height + 12, 188, 68}));
  }
}

// With controls the window is 588 wide, the width of the row, and the widget is centred above it:
// (588 − 170) / 2 = 209 and (588 − 364) / 2 = 112. The height adds 12 + 68, so 170 becomes 250 and
// 382 becomes 462.
INSTANTIATE_TEST_SUITE_P(
    FamiliesWithAndWithoutControls, WindowLayoutFrames,
    ::testing::Values(LayoutCase{wk::WidgetFamily::systemSmall, false, {170, 170}, {0, 0, 170, 170}},
                      LayoutCase{wk::WidgetFamily::systemMedium, false, {364, 170}, {0, 0, 364, 170}},
                      LayoutCase{wk::WidgetFamily::systemLarge, false, {364, 382}, {0, 0, 364, 382}},
                      LayoutCase{wk::WidgetFamily::systemSmall, true, {588, 250}, {209, 0, 170, 170}},
                      LayoutCase{wk::WidgetFamily::systemLarge, true, {588, 462}, {112, 0, 364, 382}}));

TEST(WindowLayoutHits, AreTheControlTilesAndNothingBetweenThem) {
  const WindowLayout layout = windowLayout(wk::WidgetFamily::systemMedium, true);
  struct Hit {
    ui::Point point;
    std::optional<std::string_view> control;
  };
  // In the medium layout the row spans y 182 to 250 and the tiles span x 0–188, 200–388 and
  // 400–588, so x 188.5 falls in a gap and y 181 lies just above the row.
  const Hit hits[] = {
      {{100, 100}, std::nullopt},  // the widget
      {{1, 183}, "limit"},         // the first tile's corner
      {{94, 216}, "limit"},
      {{188.5, 216}, std::nullopt},  // between two tiles
      {{294, 216}, "full"},
      {{587, 249}, "open"},
      {{300, 181}, std::nullopt},  // between the widget and the row
  };
  for (const Hit& h : hits) {
    EXPECT_EQ(controlAt(layout, h.point), h.control) << h.point.x << ", " << h.point.y;
  }
  EXPECT_EQ(controlAt(windowLayout(wk::WidgetFamily::systemMedium, false), {94, 216}), std::nullopt);
}

TEST(WindowLayoutPixels, RoundEdgesSoNeighboursShareThem) {
  EXPECT_EQ(inPixels({0, 0, 170, 170}, 2), (ui::Rect{0, 0, 340, 340}));
  EXPECT_EQ(inPixels({209, 0, 170, 170}, 1.5), (ui::Rect{314, 0, 255, 255}));  // 313.5 rounds up
  const ui::Rect a = inPixels({0, 182, 188, 68}, 1.25), b = inPixels({200, 182, 188, 68}, 1.25);
  EXPECT_EQ(a.x + a.width, 235);
  EXPECT_EQ(b.x, 250);
}

}  // namespace
}  // namespace host::window
