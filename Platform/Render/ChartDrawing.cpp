// SPDX-License-Identifier: MIT
#include "Platform/Render/ChartDrawing.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/Render/Decimate.hpp"
#include "Platform/Render/MonotoneCurve.hpp"
#include "Platform/Render/SeriesCoverage.hpp"

namespace render {

namespace {

// Between the plot's bottom and the top of the labels.
constexpr double labelGap = 4;
// Between a label and its mark's position.
constexpr double labelInset = 2;

struct Mapping {
  ui::Rect plot;
  double x0, x1, y0, y1;
  double x(double v) const {
    if (!(x1 > x0)) return plot.midX();
    return plot.x + (v - x0) / (x1 - x0) * plot.width;
  }
  double y(double v) const {
    if (!(y1 > y0)) return plot.midY();
    return plot.maxY() - (v - y0) / (y1 - y0) * plot.height;
  }
};

layout::TextMeasure measureLabel(const ChartPlot& plot, const std::string& text, const layout::Measurer& m) {
  layout::TextRequest r;
  r.text = text;
  r.font = plot.labelFont;
  r.lineLimit = 1;
  return m.measureText(r);
}

Path horizontal(double y, double fromX, double toX) {
  Path p;
  p.moveTo({fromX, y}).lineTo({toX, y});
  return p;
}

// A series in drawing coordinates, ready to draw.
struct SeriesPlan {
  std::vector<ui::Point> points;
  bool thinned = false;  // thinned to the pixel columns: drawn with straight steps
  bool tangled = false;  // crosses the plot back and forth: drawn as covered cells
};

// A series of more steps than this that crosses the plot's width more often than this is drawn
// as covered cells.
constexpr std::size_t tangledSteps = 64;
constexpr double tangledCrossings = 8;

SeriesPlan planSeries(const std::vector<ui::Point>& series, const Mapping& map, double pixelsPerPoint) {
  SeriesPlan plan;
  plan.points.reserve(series.size());
  for (const auto& p : series) plan.points.push_back({map.x(p.x), map.y(p.y)});
  // A series denser than the pixel columns is thinned to each column's extremes, in series
  // order, and drawn with straight steps: a pixel apart, a curve and its chord are the same
  // pixels, and flattening thousands of curve pieces would cost the stroke several times over.
  const double columns = std::max(1.0, std::ceil(map.plot.width * pixelsPerPoint));
  if (double(plan.points.size()) > columns) {
    plan.points = decimate(plan.points, map.plot.minX(), 1 / pixelsPerPoint);
    plan.thinned = true;
  }
  // Thinning merges only consecutive points of a column: a series whose times go back and forth
  // keeps its points, and its path crosses itself at every step, at a cost that grows with the
  // square of its steps. Past a few dozen such steps it is drawn as the cells it covers.
  plan.tangled = plan.points.size() > tangledSteps &&
                 columnTravel(plan.points, map.plot.minX(), 1 / pixelsPerPoint) > tangledCrossings * columns;
  return plan;
}

Path curveThrough(const SeriesPlan& plan, ChartCurve curve) {
  return plan.thinned || curve != ChartCurve::monotone ? polyline(plan.points) : monotoneCurve(plan.points);
}

// One path of boxes that do not overlap: filled, each is drawn once.
Path boxes(const std::vector<ui::Rect>& rects) {
  Path path;
  for (const auto& r : rects)
    path.moveTo({r.minX(), r.minY()}).lineTo({r.maxX(), r.minY()}).lineTo({r.maxX(), r.maxY()}).lineTo({r.minX(), r.maxY()}).close();
  return path;
}

}  // namespace

ui::Rect plotRect(const ChartPlot& plot, const ui::Rect& frame, const layout::Measurer& measurer) {
  if (plot.xLabels.empty()) return frame;
  const double band = measureLabel(plot, "0", measurer).height + labelGap;
  return {frame.x, frame.y, frame.width, std::max(0.0, frame.height - band)};
}

DisplayList drawChart(const ChartPlot& plot, const ui::Rect& frame, const layout::Measurer& measurer,
                      double pixelsPerPoint) {
  DisplayList list;
  Mapping map{plotRect(plot, frame, measurer), 0, 0, plot.yLower, plot.yUpper};
  double lo = 0, hi = 0;
  bool any = false;
  for (const auto* series : {&plot.points, &plot.areaPoints})
    for (const auto& p : *series) {
      lo = any ? std::min(lo, p.x) : p.x;
      hi = any ? std::max(hi, p.x) : p.x;
      any = true;
    }
  map.x0 = plot.xLower.value_or(lo);
  map.x1 = plot.xUpper.value_or(hi);

  // 1. Grid lines, behind everything.
  for (double gy : plot.gridYs)
    list.stroke(Shape::fromPath(horizontal(map.y(gy), map.plot.minX(), map.plot.maxX())), plot.gridPaint,
                plot.gridStroke);

  // 2. The area, the line and the rules, all cut to the plot grown by half the line's width:
  //    a line at the domain's bounds shows its whole width, and nothing spills beyond that
  //    band into the labels or what lies above the chart.
  const std::vector<ui::Point>& areaSeries = plot.areaPoints.empty() ? plot.points : plot.areaPoints;
  const bool area = !plot.areaStops.empty() && areaSeries.size() >= 2;
  const bool line = plot.lineColor && plot.points.size() >= 2;
  const double halfLine = plot.lineColor ? std::max(0.0, plot.lineStroke.width / 2) : 0;
  const ui::Rect clip{map.plot.x - halfLine, map.plot.y - halfLine, map.plot.width + 2 * halfLine,
                      map.plot.height + 2 * halfLine};
  const bool marks = area || line || !plot.rules.empty();
  if (marks) list.pushClip(Shape::rectangle(clip));

  const double base = map.y(std::clamp(0.0, std::min(plot.yLower, plot.yUpper), std::max(plot.yLower, plot.yUpper)));
  const Paint areaPaint = Paint::linear(plot.areaStops, {map.plot.midX(), map.plot.minY()}, {map.plot.midX(), base});
  // The area and the line are usually one series: planned, and covered, once.
  const bool oneSeries = plot.areaPoints.empty() || plot.areaPoints == plot.points;
  const SeriesPlan areaPlan = area ? planSeries(areaSeries, map, pixelsPerPoint) : SeriesPlan{};
  const SeriesPlan ownLinePlan = line && !(area && oneSeries) ? planSeries(plot.points, map, pixelsPerPoint) : SeriesPlan{};
  const SeriesPlan& linePlan = line && area && oneSeries ? areaPlan : ownLinePlan;
  // A series that crosses the plot back and forth many times is drawn as the cells its ink
  // covers; one in order (or nearly so) as a path through its points.
  std::optional<SeriesCoverage> areaCover, lineCover;
  if (area && areaPlan.tangled) areaCover = coverSeries(areaPlan.points, clip, base, halfLine, pixelsPerPoint);
  if (line && linePlan.tangled)
    lineCover = &linePlan == &areaPlan ? areaCover : coverSeries(linePlan.points, clip, base, halfLine, pixelsPerPoint);
  if (area) {
    if (areaCover) {
      list.fill(Shape::fromPath(boxes(areaCover->area)), areaPaint);
    } else {
      Path path = curveThrough(areaPlan, plot.curve);
      path.lineTo({areaPlan.points.back().x, base}).lineTo({areaPlan.points.front().x, base}).close();
      list.fill(Shape::fromPath(path), areaPaint);
    }
  }
  if (line) {
    if (lineCover) {
      list.fill(Shape::fromPath(boxes(lineCover->line)), Paint::solid(*plot.lineColor));
    } else {
      StrokeStyle stroke = plot.lineStroke;
      // The steps of a thinned series turn back on themselves within a pixel column: a miter
      // there would draw a spike many pixels long that no point has, so they join bevelled.
      if (linePlan.thinned && stroke.join == LineJoin::miter) stroke.join = LineJoin::bevel;
      list.stroke(Shape::fromPath(curveThrough(linePlan, plot.curve)), Paint::solid(*plot.lineColor), stroke);
    }
  }

  // 3. Rules over the marks.
  for (const auto& rule : plot.rules)
    list.stroke(Shape::fromPath(horizontal(map.y(rule.y), map.plot.minX(), map.plot.maxX())), rule.paint,
                rule.stroke);
  if (marks) list.popClip();

  // 4. Labels below the plot, each starting just after its mark; a label that would leave the
  //    frame or run into the one before it is left out.
  double freeFrom = frame.minX();
  for (const auto& label : plot.xLabels) {
    const auto m = measureLabel(plot, label.text, measurer);
    const double x = map.x(label.x) + labelInset;
    if (x < frame.minX() - 1e-9 || x + m.width > frame.maxX() + 1e-9 || x < freeFrom) continue;
    TextCommand t;
    t.request.text = label.text;
    t.request.font = plot.labelFont;
    t.paint = plot.labelPaint;
    t.origin = {x, map.plot.maxY() + labelGap};
    t.request.lineLimit = 1;
    list.add(std::move(t));
    freeFrom = x + m.width + labelGap;
  }
  return list;
}

}  // namespace render
