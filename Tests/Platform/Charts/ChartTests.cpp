// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Platform/Charts/Chart.hpp"
#include "Platform/UI/Custom.hpp"
#include "Platform/UI/Dump.hpp"
#include "Platform/UI/Node.hpp"

namespace charts {
namespace {

// One plotted point: t is passed to fnd::dateFromSeconds for the x value, and p is the y value,
// labelled "%".
struct Sample {
  double t;
  double p;
};

// The tests expect these t values back as the ForEach ids "1000", "4600" and "8200", and expect
// one area/line pair per sample.
const std::vector<Sample> samples{{1000, 40}, {4600, 55}, {8200, 70}};

// Builds one area mark and one line mark per sample, then a horizontal rule at 80, so resolveMarks
// yields 3 × 2 + 1 = 7 marks.
ChartContent historyContent() {
  // The gradient runs from 0.35 to 0.02 green opacity; the lambda captures it by value, so it
  // stays valid however late the ForEach is visited.
  const ui::ShapeStyle fade = ui::ShapeStyle::linear(
      ui::LinearGradient{{ui::Color::green().withOpacity(0.35), ui::Color::green().withOpacity(0.02)}});
  return ChartContent({
      ForEach(samples, [](const Sample& s) { return s.t; },
              [fade](const Sample& s) -> ChartContent {
                // Because x is built from a date, isDate() is true, while position() still returns
                // the seconds (1000 for the first sample).
                const auto x = PlottableValue::value("Time", fnd::dateFromSeconds(s.t));
                const auto y = PlottableValue::value("%", s.p);
                // Area comes before line in this vector, and resolveMarks keeps that order, so
                // areas land at even indices.
                return std::vector<ChartContent>{
                    AreaMark(x, y).foregroundStyle(fade).interpolationMethod(InterpolationMethod::monotone),
                    LineMark(x, y)
                        .foregroundStyle(ui::Color::green())
                        .lineStyle(StrokeStyle{1.5})
                        .interpolationMethod(InterpolationMethod::monotone)};
              }),
      RuleMark(std::nullopt, std::nullopt, PlottableValue::value("Limit", 80.0))
          .foregroundStyle(ui::Color::secondary())
          .lineStyle(StrokeStyle{1, LineCap::butt, LineJoin::miter, 10, {3, 3}, 0}),
  });
}

// Uses the content of historyContent(), so each assertion ties a resolved mark back to the sample
// or the rule that produced it.
TEST(ChartContent, ResolvesMarksInContentOrderWithTheirModifiers) {
  const auto marks = resolveMarks(historyContent());
  // 3 samples × (area + line) + 1 rule = 7.
  ASSERT_EQ(marks.size(), 7u);
  for (size_t i = 0; i < 3; ++i) {
    // Sample i's area is at 2i and its line at 2i+1; for i = 2 these are 4 and 5, which leaves the
    // rule at 6.
    const auto& area = marks[2 * i];
    const auto& line = marks[2 * i + 1];
    EXPECT_EQ(area.mark.kind, MarkKind::area);
    EXPECT_EQ(line.mark.kind, MarkKind::line);
    EXPECT_EQ(area.mark.x->position(), samples[i].t);
    EXPECT_TRUE(area.mark.x->isDate());
    EXPECT_EQ(area.mark.y->position(), samples[i].p);
    EXPECT_EQ(area.mark.y->label, "%");
    EXPECT_EQ(area.foregroundStyle->kind, ui::ShapeStyle::Kind::linearGradient);
    EXPECT_EQ(line.lineStyle->lineWidth, 1.5);
    EXPECT_EQ(line.interpolation, InterpolationMethod::monotone);
  }
  // The rule follows the ForEach in the content list, so it resolves last.
  const auto& rule = marks.back();
  EXPECT_EQ(rule.mark.kind, MarkKind::rule);
  EXPECT_FALSE(rule.mark.xStart.has_value());
  EXPECT_EQ(rule.mark.y->position(), 80);
  EXPECT_EQ(rule.lineStyle->dash, (std::vector<double>{3, 3}));
}

// A ForEach makes its elements when the chart is visited, long after the view that built it
// returned: it must own its items and its content function.
TEST(ChartContent, AForEachOutlivesTheItemsItWasBuiltFrom) {
  // The vector and label are locals of a lambda that has already returned, so resolving afterwards
  // only works if the ForEach copied both.
  ChartContent content = [] {
    std::vector<Sample> local{{10, 1}, {20, 2}};
    const std::string label = "Level";
    return ForEach(local, [](const Sample& s) { return s.t; }, [label](const Sample& s) {
      return LineMark(PlottableValue::value("Time", s.t), PlottableValue::value(label, s.p));
    });
  }();
  const auto marks = resolveMarks(content);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1].mark.x->position(), 20);
  EXPECT_EQ(marks[1].mark.y->label, "Level");
  // describe() reports the ids from the id function as strings: t = 10 becomes "10".
  const ui::Json described = describe(content);
  ASSERT_NE(described.find("ids"), nullptr);
  EXPECT_EQ(*described.find("ids"), ui::Json(ui::Json::Array{"10", "20"}));
}

TEST(ChartContent, TheSettingClosestToAMarkWins) {
  const auto mark = LineMark(PlottableValue::value("x", 0.0), PlottableValue::value("y", 0.0));
  struct Case {
    ChartContent content;
    ui::Color expected;
  };
  // Case 1: on a single mark, the first (inner) modifier, red, beats the later blue. Case 2: the
  // mark's own red beats its container's blue. Case 3: a mark with no style takes the container's
  // blue.
  const Case cases[] = {
      {mark.foregroundStyle(ui::Color::red()).foregroundStyle(ui::Color::blue()), ui::Color::red()},
      {ChartContent({mark.foregroundStyle(ui::Color::red())}).foregroundStyle(ui::Color::blue()), ui::Color::red()},
      {ChartContent({mark}).foregroundStyle(ui::Color::blue()), ui::Color::blue()},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveMarks(c.content).front().foregroundStyle->color, c.expected);
  // With no modifier anywhere, the style stays empty instead of falling back to a default.
  EXPECT_FALSE(resolveMarks(mark).front().foregroundStyle.has_value());
}

TEST(Chart, IsAViewWhoseScalesAndAxesFlowAsEnvironmentValues) {
  // The y axis gets marks at 0, 50 and 100 with grid lines; the x axis gets a mark every 6 hours
  // with hour labels.
  const AxisContent yAxis{{AxisMarks{AxisMarkValues::values({0, 50, 100}), {AxisGridLine{}}}}};
  const AxisContent xAxis{{AxisMarks{AxisMarkValues::strideHours(6), {AxisValueLabel{HourFormat{}}}}}};
  ui::View chart = Chart(historyContent()).chartYScale({0, 100}).chartYAxis(yAxis).chartXAxis(xAxis);

  const ui::Json dump = ui::dumpJSON(chart);
  EXPECT_EQ(*dump.find("type"), "Chart");
  const auto& modifiers = dump.find("modifiers")->asArray();
  ASSERT_EQ(modifiers.size(), 3u);
  // The dump lists modifiers in the order they were applied: y scale, then y axis, then x axis.
  EXPECT_EQ(modifiers[0], ui::Json::object({{"name", "chartYScale"}, {"domain", ui::Json::Array{0, 100}}}));
  EXPECT_EQ(*modifiers[1].find("name"), "chartYAxis");
  EXPECT_EQ(*modifiers[2].find("marks")->asArray().front().find("values"),
            ui::Json::object({{"stride", "hour"}, {"count", 6}}));
  const ui::Json& content = *dump.find("content");
  // The first child of the content is the ForEach, whose ids come from the samples' t values.
  EXPECT_EQ(*content.find("children")->asArray().front().find("ids"), ui::Json(ui::Json::Array{"1000", "4600", "8200"}));

  // The renderer finds the model in the leaf and the settings in the leaf's environment.
  ui::View leaf = chart;
  ui::Environment env;
  // Each ModifiedNode wraps the view beneath it; peeling them one by one while applying each
  // modifier to env leaves the custom chart node together with every setting.
  while (const auto* m = ui::nodeAs<ui::ModifiedNode>(leaf)) {
    ui::applyToEnvironment(m->modifier, env);
    leaf = m->content;
  }
  ASSERT_NE(ui::customPayload<ChartModel>(leaf), nullptr);
  EXPECT_EQ(resolveMarks(ui::customPayload<ChartModel>(leaf)->content).size(), 7u);
  EXPECT_EQ(env.get<YScaleKey>(), (ScaleDomain{0, 100}));
  EXPECT_EQ(env.get<YAxisKey>(), yAxis);
  EXPECT_EQ(env.get<XAxisKey>(), xAxis);
  // Nothing set an x scale, so that key stays absent.
  EXPECT_FALSE(env.get<XScaleKey>().has_value());
}

}  // namespace
}  // namespace charts
