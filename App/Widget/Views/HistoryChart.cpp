// SPDX-License-Identifier: MIT
#include "App/Widget/Views/HistoryChart.hpp"

#include "Platform/Charts/Chart.hpp"
#include "Platform/UI/UI.hpp"

namespace pellora {

using namespace ui;
using charts::PlottableValue;

namespace {

// The one curve for the area and the line: through every point, never overshooting.
constexpr auto curve = charts::InterpolationMethod::monotone;

// Butt caps, miter joins, miter limit 10, dash phase 0.
charts::StrokeStyle stroke(double width, std::vector<double> dash) {
  return {width, charts::LineCap::butt, charts::LineJoin::miter, 10, std::move(dash), 0};
}

// Each point yields an area mark and a line mark at the same coordinates. Both use the monotone
// curve, so the fill and the line coincide.
charts::ChartContent sample(const WidgetSnapshot::Point& point) {
  // The same styles for every point, made once: a history may hold many thousands of points.
  static const ShapeStyle fade = ShapeStyle::linear(
      LinearGradient{{Color::green().withOpacity(0.35), Color::green().withOpacity(0.02)}, UnitPoint::top(), UnitPoint::bottom()});
  static const charts::StrokeStyle line = stroke(1.5, {});
  // The x value is the point's time, and the y value is its percent converted to a double.
  const auto x = PlottableValue::value("Time", point.t);
  const auto y = PlottableValue::value("%", static_cast<double>(point.p));
  return charts::ChartContent::joined(
      charts::AreaMark(x, y).foregroundStyle(fade).interpolationMethod(curve),
      charts::LineMark(x, y).foregroundStyle(Color::green()).lineStyle(line).interpolationMethod(curve));
}

}  // namespace

View HistoryChart::body() const {
  // A static empty vector gives the reference below something to bind to when there is no history.
  static const std::vector<WidgetSnapshot::Point> none;
  const std::vector<WidgetSnapshot::Point>& points = s.history ? *s.history : none;
  // An absent history, or one with fewer than two points, cannot draw a line. The message then
  // fills the whole space instead.
  if (points.size() < 2) {
    return Text::localized("History fills in over the day")
        .font(Font::textStyle(TextStyle::caption))
        .foregroundStyle(Color::secondary())
        .frame(FlexibleFrame{.maxWidth = infinity, .maxHeight = infinity});
  }
  std::vector<charts::ChartContent> content{
      charts::ForEach(points, [](const WidgetSnapshot::Point& p) { return secondsSince1970(p.t); }, sample)};
  // The limit rule is drawn only when the limit is 99 or less. It is a 1-point line dashed 3 on, 3
  // off.
  if (s.limit <= 99) {
    content.push_back(charts::RuleMark(std::nullopt, std::nullopt, PlottableValue::value("Limit", static_cast<double>(s.limit)))
                          .foregroundStyle(Color::secondary())
                          .lineStyle(stroke(1, {3, 3})));
  }
  // The y scale is fixed at 0 to 100, so a short or flat history is not stretched to fill the
  // chart. Grid lines sit at 0, 50 and 100, and the x axis labels every sixth hour with an
  // abbreviated am/pm.
  return charts::Chart(std::move(content))
      .chartYScale(charts::ScaleDomain{0, 100})
      .chartYAxis(charts::AxisContent{{charts::AxisMarks{charts::AxisMarkValues::values({0, 50, 100}), {charts::AxisGridLine{}}}}})
      .chartXAxis(charts::AxisContent{{charts::AxisMarks{charts::AxisMarkValues::strideHours(6),
                                                         {charts::AxisValueLabel{charts::HourFormat{charts::HourFormat::AmPM::abbreviated}}}}}});
}

}  // namespace pellora
