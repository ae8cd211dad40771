// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "PixelProbe.hpp"
#include "Platform/Render/ChartDrawing.hpp"
#include "Platform/Render/HourLabels.hpp"
#include "Platform/Render/PangoMeasurer.hpp"
#include "Tests/Support/ScopedTimeZone.hpp"

namespace render {
namespace {

using testing::Pixel;

// A day of levels drawn as a widget draws it, on white, with a rule at 80.
ChartPlot dayOfLevels() {
  ChartPlot plot;
  const double t0 = 1765260000;
  const double ps[] = {35, 30, 26, 40, 62, 78, 80, 80, 74, 61};
  for (int i = 0; i < 10; ++i) plot.points.push_back({t0 + i * 3600.0, ps[i]});
  const RGBA green = RGBA::hex(0x28CD41);
  plot.areaStops = {{0, green.withAlpha(0.35)}, {1, green.withAlpha(0.02)}};
  plot.lineColor = green;
  plot.gridYs = {0, 50, 100};
  plot.gridPaint = Paint::solid(RGBA{0, 0, 0, 0.1});
  StrokeStyle dashed = StrokeStyle::ofWidth(1);
  dashed.dash = {3, 3};
  plot.rules = {{80, Paint::solid(RGBA{0, 0, 0, 0.5}), dashed}};
  const ::testing::ScopedTimeZone utc("UTC");
  const HourFormatter hours("en_US");
  for (double t : hours.marks(t0, t0 + 9 * 3600, 6)) plot.xLabels.push_back({t, hours.label(t)});
  plot.labelPaint = Paint::solid(RGBA{0, 0, 0, 0.5});
  return plot;
}

class ChartDrawing : public ::testing::Test {
 protected:
  testing::Pixels draw(const ChartPlot& plot, const std::string& look) {
    DisplayList l;
    l.fill(Shape::rectangle({0, 0, 340, 98}), Paint::solid(RGBA{1, 1, 1, 1}));
    l.append(drawChart(plot, frame, measurer));
    testing::keepForLooking(look, l, {340, 98});
    return testing::renderPixels(l, {340, 98});
  }
  const ui::Rect frame{10, 10, 320, 78};
  PangoMeasurer measurer;
};

TEST_F(ChartDrawing, TheLinesGreenRunsThroughEveryPoint) {
  const ChartPlot plot = dayOfLevels();
  const auto px = draw(plot, "chart-day");
  const ui::Rect p = plotRect(plot, frame, measurer);
  EXPECT_LT(p.height, frame.height) << "the labels take a band below the plot";
  for (const auto& pt : plot.points) {
    const double x = p.x + (pt.x - plot.points.front().x) / (plot.points.back().x - plot.points.front().x) * p.width;
    const double y = p.maxY() - pt.y / 100 * p.height;
    // Look a little inside the ends so that the probe lies on the line, not beside its end.
    const Pixel got = px.at(std::clamp(x, p.x + 0.5, p.maxX() - 0.5), y);
    EXPECT_GT(got.g, got.r + 60) << "green at the point " << pt.y;
  }
}

TEST_F(ChartDrawing, TheAreaFadesTowardsTheBaseline) {
  const auto px = draw(dayOfLevels(), "chart-area");
  const ui::Rect p = plotRect(dayOfLevels(), frame, measurer);
  // Under the 80 % plateau (at 6 to 7 hours), near the top and near the bottom of the area.
  const double x = p.x + p.width * 6.5 / 9;
  const Pixel high = px.at(x, p.maxY() - 0.7 * p.height), low = px.at(x, p.maxY() - 0.05 * p.height);
  EXPECT_LT(high.r, low.r) << "more green near the curve than at the baseline";
  EXPECT_GT(low.r, 240) << "almost clear at the baseline";
}

TEST_F(ChartDrawing, LabelsAndRuleAreDrawn) {
  const ChartPlot plot = dayOfLevels();
  const DisplayList l = drawChart(plot, frame, measurer);
  int texts = 0, dashed = 0;
  for (const auto& c : l.commands()) {
    if (const auto* t = std::get_if<TextCommand>(&c)) {
      ++texts;
      EXPECT_GE(t->origin.y, plotRect(plot, frame, measurer).maxY());
    }
    if (const auto* s = std::get_if<StrokeCommand>(&c); s && !s->style.dash.empty()) ++dashed;
  }
  EXPECT_EQ(texts, 2) << "6 AM and 12 PM fit; no label for a mark outside the data";
  EXPECT_EQ(dashed, 1);
  // The rule is the last mark before the labels: drawn over the area and the line.
  std::size_t ruleAt = 0, lineAt = 0;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (const auto* s = std::get_if<StrokeCommand>(&l.commands()[i])) {
      if (!s->style.dash.empty()) ruleAt = i;
      else if (s->style.width == 1.5) lineAt = i;
    }
  }
  EXPECT_GT(ruleAt, lineAt);
}

// Marks at and beyond the domain's bounds: every mark is cut to the plot grown by half the
// line's width, so a line at 0 or 100 shows its whole width and nothing reaches further.
struct EdgeCase {
  const char* name;
  std::optional<double> line;  // a flat line (with its area) at this value
  std::optional<double> rule;
  bool top;       // the probe lies above the plot's top edge, else below its bottom edge
  double offset;  // points away from that edge
  bool ink;       // ink on the probe's row; else nothing from the offset outwards
};

const EdgeCase edgeCases[] = {
    {"line at 100 shows its upper half", 100, {}, true, 0.25, true},
    {"line at 0 shows its lower half", 0, {}, false, 0.25, true},
    {"line above the domain stays in the band", 120, {}, true, 0.8, false},
    {"line below the domain stays out of the labels", -20, {}, false, 0.8, false},
    {"rule at 0 shows its lower half", {}, 0, false, 0.25, true},
    {"rule below the domain stays out of the labels", {}, -20, false, 0.8, false},
    {"rule above the domain stays out of what lies above", {}, 150, true, 0.8, false},
};

TEST_F(ChartDrawing, MarksAtAndBeyondTheDomainsBounds) {
  const Pixel white{255, 255, 255, 255};
  for (const auto& c : edgeCases) {
    SCOPED_TRACE(c.name);
    ChartPlot plot = dayOfLevels();
    plot.gridYs.clear();
    plot.rules.clear();
    plot.labelPaint = Paint::solid(RGBA{0, 0, 0, 0});  // the labels' band, kept clear to look into
    if (c.line) plot.points = {{plot.points.front().x, *c.line}, {plot.points.back().x, *c.line}};
    else plot.points.clear();
    if (c.rule) plot.rules = {{*c.rule, Paint::solid(RGBA{0, 0, 0, 0.5}), StrokeStyle::ofWidth(1)}};
    const auto px = draw(plot, std::string("chart-edge-") + (c.line ? "line" : "rule") + std::to_string(int(c.line.value_or(c.rule.value_or(0)))));
    const ui::Rect p = plotRect(plot, frame, measurer);
    const double y = c.top ? p.minY() - c.offset : p.maxY() + c.offset;
    if (c.ink) {
      // One pixel row, inked along most of the plot (the rule's dashes along half of it).
      EXPECT_GT(px.countDiffering(p.x, y - 0.25, p.width, 0.5, white, 60), int(0.3 * p.width * 2)) << "ink at " << y;
    } else if (c.top) {
      EXPECT_EQ(px.countDiffering(0, 0, 340, y, white), 0) << "nothing above " << y;
    } else {
      EXPECT_EQ(px.countDiffering(0, y, 340, 98 - y, white), 0) << "nothing below " << y;
    }
  }
}

std::size_t pathElements(const DisplayList& l) {
  std::size_t n = 0;
  for (const auto& c : l.commands()) {
    if (const auto* f = std::get_if<FillCommand>(&c)) n += f->shape.path.elements().size();
    if (const auto* s = std::get_if<StrokeCommand>(&c)) n += s->shape.path.elements().size();
  }
  return n;
}

// The order of a series' indices: what a file's history may hold.
struct Order {
  const char* name;
  std::size_t (*index)(std::size_t i, std::size_t n);
};

const Order orders[] = {
    {"in time order", [](std::size_t i, std::size_t) { return i; }},
    {"alternating between the ends", [](std::size_t i, std::size_t n) { return i % 2 ? n - 1 - i / 2 : i / 2; }},
    {"pairs swapped", [](std::size_t i, std::size_t n) { return std::min(n - 1, i ^ 1); }},
    {"sweeping back and forth", [](std::size_t i, std::size_t n) {
       const std::size_t leg = n / 50, k = i / leg, at = i % leg;  // 50 sweeps, each over every 50th point
       return std::min(n - 1, (k % 2 ? leg - 1 - at : at) * 50 + k);
     }},
    {"scattered", [](std::size_t i, std::size_t n) { return (i * 7919) % n; }},
};

// However its points are ordered, a huge series costs the drawing a bounded number of path
// elements per pixel column, and still draws.
TEST_F(ChartDrawing, AHugeSeriesCostsThePixelsNotThePointsInAnyOrder) {
  constexpr std::size_t n = 100000;
  for (const auto& order : orders) {
    SCOPED_TRACE(order.name);
    ChartPlot plot = dayOfLevels();
    plot.points.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const double t = double(order.index(i, n));
      plot.points.push_back({t, 50 + 30 * std::sin(t / 5000.0)});
    }
    plot.areaPoints = plot.points;
    const DisplayList l = drawChart(plot, frame, measurer, 2);
    EXPECT_LE(pathElements(l), std::size_t(32 * 2 * 320)) << "at most 32 per pixel column";
    const auto px = draw(plot, std::string("chart-order-") + order.name);
    const ui::Rect p = plotRect(plot, frame, measurer);
    // The curve's crest, three quarters along (t = 75 000, sin = 0.67): the line is there.
    const double crest = p.maxY() - (50 + 30 * std::sin(75000 / 5000.0)) / 100 * p.height;
    EXPECT_GT(px.at(p.x + 0.75 * p.width, crest).g, px.at(p.x + 0.75 * p.width, crest).r + 60);
  }
}

// Points are joined in list order, not in time order: a series that alternates between a
// level of 20 in the morning and 80 in the evening draws the steps between them, and neither
// level on its own.
TEST_F(ChartDrawing, AnAlternatingSeriesIsJoinedInListOrder) {
  ChartPlot plot = dayOfLevels();
  plot.points.clear();
  plot.areaStops.clear();
  plot.gridYs.clear();
  plot.rules.clear();
  constexpr int n = 20000;
  for (int i = 0; i < n; ++i) plot.points.push_back(i % 2 ? ui::Point{double(n + i), 80} : ui::Point{double(i), 20});
  const auto px = draw(plot, "chart-alternating");
  const ui::Rect p = plotRect(plot, frame, measurer);
  auto at = [&](double fx, double value) { return px.at(p.x + fx * p.width, p.maxY() - value / 100 * p.height); };
  const struct {
    double fx, value;
    bool ink;
  } probes[] = {{0.25, 35, true}, {0.75, 65, true}, {0.5, 50, true}, {0.25, 80, false}, {0.75, 20, false}, {0.1, 70, false}};
  for (const auto& probe : probes) {
    const Pixel got = at(probe.fx, probe.value);
    EXPECT_EQ(got.g > got.r + 60, probe.ink) << "at " << probe.fx << " of the width, value " << probe.value;
  }
}

// A dense series that jitters by a point draws a band that thick, without spikes: the thinned
// steps turn back within a pixel column, where miter joins would reach far past the data.
TEST_F(ChartDrawing, AJitteringDenseSeriesDrawsNoSpikes) {
  ChartPlot plot = dayOfLevels();
  plot.points.clear();
  plot.areaStops.clear();
  plot.rules.clear();
  plot.gridYs.clear();
  for (int i = 0; i < 100000; ++i) plot.points.push_back({double(i), i % 2 ? 51.0 : 49.0});
  const auto px = draw(plot, "chart-jitter");
  const ui::Rect p = plotRect(plot, frame, measurer);
  const double middle = p.maxY() - 0.5 * p.height;
  // 1 % of the height either side, the stroke's half width, and a pixel of antialiasing.
  const double reach = 0.01 * p.height + 0.75 + 0.5;
  EXPECT_GT(px.countDiffering(p.x, middle - 0.5, p.width, 1, Pixel{255, 255, 255, 255}), 0) << "the band is drawn";
  EXPECT_EQ(px.countDiffering(p.x, p.y, p.width, middle - reach - p.y, Pixel{255, 255, 255, 255}), 0) << "above";
  EXPECT_EQ(px.countDiffering(p.x, middle + reach, p.width, p.maxY() - middle - reach, Pixel{255, 255, 255, 255}), 0)
      << "below";
}

TEST_F(ChartDrawing, FewerThanTwoPointsDrawNoSeries) {
  ChartPlot plot = dayOfLevels();
  plot.points.resize(1);
  const DisplayList l = drawChart(plot, frame, measurer);
  for (const auto& c : l.commands())
    if (const auto* f = std::get_if<FillCommand>(&c)) ADD_FAILURE() << describe(f->shape);
}

}  // namespace
}  // namespace render
