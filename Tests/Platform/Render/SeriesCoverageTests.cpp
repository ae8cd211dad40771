// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "PixelProbe.hpp"
#include "Platform/Render/SeriesCoverage.hpp"

namespace render {
namespace {

using testing::Pixel;

constexpr ui::Size canvas{220, 80};
const ui::Rect clip{10, 10, 200, 60};

// Points scattered over the clip (and a little beyond it), from a fixed seed.
std::vector<ui::Point> scattered(int n) {
  std::uint32_t state = 12345;
  auto next = [&] { return (state = state * 1664525u + 1013904223u) / 4294967296.0; };
  std::vector<ui::Point> pts;
  for (int i = 0; i < n; ++i) pts.push_back({clip.x - 5 + next() * (clip.width + 10), clip.y - 5 + next() * (clip.height + 10)});
  return pts;
}

testing::Pixels drawn(const DisplayList& marks) {
  DisplayList l;
  l.fill(Shape::rectangle({0, 0, canvas.width, canvas.height}), Paint::solid(RGBA{1, 1, 1, 1}));
  l.pushClip(Shape::rectangle(clip));
  l.append(marks);
  l.popClip();
  return testing::renderPixels(l, canvas);
}

bool inkNear(const testing::Pixels& px, int x, int y, int reach, int below) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (px.pixel(x + dx, y + dy).r < below) return true;
  return false;
}

// The cells cover what Cairo's stroke of the same segments inks, and little more: every pixel
// the stroke inks solidly has a covered pixel beside it, and every covered pixel lies within
// two pixels of the stroke's ink.
TEST(SeriesCoverage, CoversWhatTheStrokeInks) {
  for (int n : {2, 40, 400}) {
    SCOPED_TRACE(n);
    const auto pts = scattered(n);
    StrokeStyle stroke = StrokeStyle::ofWidth(1.5);
    stroke.cap = LineCap::round;
    stroke.join = LineJoin::round;
    Path line;
    for (std::size_t i = 0; i < pts.size(); ++i) i ? line.lineTo(pts[i]) : line.moveTo(pts[i]);
    const auto reference = drawn(DisplayList{}.stroke(Shape::fromPath(line), Paint::solid(RGBA{0, 0, 0, 1}), stroke));

    const SeriesCoverage cover = coverSeries(pts, clip, clip.maxY(), 0.75, 2);
    EXPECT_EQ(cover.cell, 0.5) << "pixel cells: the grid did not have to grow";
    DisplayList boxes;
    for (const auto& r : cover.line) boxes.fill(Shape::rectangle(r), Paint::solid(RGBA{0, 0, 0, 1}));
    const auto covered = drawn(boxes);

    int missed = 0, stray = 0;
    for (int y = 0; y < reference.height(); ++y)
      for (int x = 0; x < reference.width(); ++x) {
        if (reference.pixel(x, y).r < 64 && !inkNear(covered, x, y, 1, 128)) ++missed;
        if (covered.pixel(x, y).r < 128 && !inkNear(reference, x, y, 2, 250)) ++stray;
      }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(stray, 0);
  }
}

// The area reaches from the base to the farthest point of each column, on either side of it.
TEST(SeriesCoverage, TheAreaRunsFromTheBaseToTheFarthestReach) {
  const double base = 40;
  const std::vector<ui::Point> pts{{20, 30}, {60, 20}, {20, 60}};  // back and forth, above and below the base
  const SeriesCoverage cover = coverSeries(pts, clip, base, 0.75, 2);
  ASSERT_FALSE(cover.area.empty());
  for (const auto& box : cover.area) {
    EXPECT_LE(box.minY(), base);
    EXPECT_GE(box.maxY(), base);
  }
  // At x = 40 the segments pass at 25 and 40: the column's box runs from 25 to the base.
  const auto column = std::find_if(cover.area.begin(), cover.area.end(), [](const ui::Rect& r) { return r.minX() <= 40 && r.maxX() > 40; });
  ASSERT_NE(column, cover.area.end());
  EXPECT_NEAR(column->minY(), 25, 0.6);
  EXPECT_NEAR(column->maxY(), 40, 0.6);
}

// A huge series that runs back and forth is gathered on larger cells, never more than the
// grid can hold.
TEST(SeriesCoverage, AHugeTangleGrowsTheCells) {
  const auto pts = scattered(100000);
  const SeriesCoverage cover = coverSeries(pts, clip, clip.maxY(), 0.75, 2);
  EXPECT_GT(cover.cell, 0.5);
  const double cells = (clip.width / cover.cell + 1) * (clip.height / cover.cell + 1);
  EXPECT_LE(double(cover.line.size()), cells / 2);
  EXPECT_LE(double(cover.area.size()), clip.width / cover.cell + 1);
}

}  // namespace
}  // namespace render
