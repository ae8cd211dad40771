// SPDX-License-Identifier: MIT
#include "Platform/Charts/Chart.hpp"

#include "Platform/UI/Custom.hpp"
#include "Platform/UI/Describe.hpp"

namespace charts {

namespace {

// A value appears under "date" when isDate holds and under "value" otherwise, always beside its
// label.
ui::Json describe(const PlottableValue& v) {
  ui::Json o = ui::Json::object({{"label", v.label}});
  if (v.isDate()) o.set("date", v.position());
  else o.set("value", v.position());
  return o;
}

// A domain shows as a two-element array, lower then upper, for example [0, 100].
ui::Json describe(const ScaleDomain& d) { return ui::Json(ui::Json::Array{d.lower, d.upper}); }

// The return after the switch is reached only by a MarkKind value outside the three named ones.
const char* markType(MarkKind kind) {
  switch (kind) {
    case MarkKind::area: return "AreaMark";
    case MarkKind::line: return "LineMark";
    case MarkKind::rule: return "RuleMark";
  }
  return "Mark";
}

const char* stackingName(MarkStacking s) {
  switch (s) {
    case MarkStacking::standard: return "standard";
    case MarkStacking::normalized: return "normalized";
    case MarkStacking::center: return "center";
    case MarkStacking::unstacked: return "unstacked";
  }
  return "standard";
}

// The first two alternatives are tested with get_if, and anything else is taken as
// InterpolationMethodModifier. A new alternative needs its own branch here.
ui::Json describe(const ContentModifier& modifier) {
  if (const auto* m = std::get_if<ForegroundStyleModifier>(&modifier))
    return ui::Json::object({{"name", "foregroundStyle"}, {"style", ui::describe(m->style)}});
  if (const auto* m = std::get_if<LineStyleModifier>(&modifier))
    return ui::Json::object({{"name", "lineStyle"}, {"style", charts::describe(m->style)}});
  const auto& m = std::get<InterpolationMethodModifier>(modifier);
  return ui::Json::object({{"name", "interpolationMethod"}, {"method", name(m.method)}});
}

// automatic shows as the text "automatic", values as an array of its numbers, and strideHours as
// an object. For example, strideHours(3) gives {"stride": "hour", "count": 3}.
ui::Json describe(const AxisMarkValues& v) {
  switch (v.kind) {
    case AxisMarkValues::Kind::automatic: return "automatic";
    case AxisMarkValues::Kind::values: {
      ui::Json a = ui::Json::Array{};
      for (double n : v.numbers) a.push(n);
      return a;
    }
    case AxisMarkValues::Kind::strideHours:
      return ui::Json::object({{"stride", "hour"}, {"count", v.count}});
  }
  // Reached only by a Kind outside the named ones, and gives a default Json.
  return ui::Json();
}

ui::Json describe(const AxisMarkElement& e) {
  if (const auto* g = std::get_if<AxisGridLine>(&e)) {
    ui::Json o = ui::Json::object({{"type", "AxisGridLine"}});
    if (g->stroke) o.set("stroke", describe(*g->stroke));
    return o;
  }
  if (const auto* t = std::get_if<AxisTick>(&e)) {
    ui::Json o = ui::Json::object({{"type", "AxisTick"}});
    if (t->stroke) o.set("stroke", describe(*t->stroke));
    return o;
  }
  const auto& l = std::get<AxisValueLabel>(e);
  ui::Json o = ui::Json::object({{"type", "AxisValueLabel"}});
  if (l.format) {
    // Indexed by the enum's underlying value, so this list must stay in the order of
    // HourFormat::AmPM: omitted, narrow, abbreviated, wide.
    const char* amPM[] = {"omitted", "narrow", "abbreviated", "wide"};
    o.set("format", ui::Json::object({{"dateTime", "hour"}, {"amPM", amPM[static_cast<int>(l.format->amPM)]}}));
  }
  return o;
}

// Adds a modifier named Key::name that shows `shown` in dumps. When the environment is resolved,
// it sets Key to `value`, which the lambda owns by move.
template <class Key>
ui::View setting(const ui::View& view, typename Key::Value value, ui::Json shown) {
  return view.modifier(Key::name, "", std::move(shown),
                       [value = std::move(value)](ui::Environment& env) { env.set<Key>(value); });
}

}  // namespace

// Every field is written, the dash pattern as an array, whether or not it holds its default.
ui::Json describe(const StrokeStyle& s) {
  ui::Json dash = ui::Json::Array{};
  for (double d : s.dash) dash.push(d);
  return ui::Json::object({{"lineWidth", s.lineWidth}, {"lineCap", name(s.lineCap)},
                           {"lineJoin", name(s.lineJoin)}, {"miterLimit", s.miterLimit},
                           {"dash", std::move(dash)}, {"dashPhase", s.dashPhase}});
}

// Recursive. A mark shows its kind and whichever positions it has, a ForEach its identities, and a
// group only its type. Each node then lists its modifiers in the order applied, and then its
// children.
ui::Json describe(const ChartContent& content) {
  const ContentNode& node = content.node();
  ui::Json o = ui::Json::object();
  switch (node.kind) {
    case ContentNode::Kind::mark:
      o.set("type", markType(node.mark.kind));
      if (node.mark.x) o.set("x", describe(*node.mark.x));
      if (node.mark.xStart) o.set("xStart", describe(*node.mark.xStart));
      if (node.mark.xEnd) o.set("xEnd", describe(*node.mark.xEnd));
      if (node.mark.y) o.set("y", describe(*node.mark.y));
      // Only area marks show stacking; line and rule marks carry the field but do not use it.
      if (node.mark.kind == MarkKind::area) o.set("stacking", stackingName(node.mark.stacking));
      break;
    case ContentNode::Kind::forEach: {
      o.set("type", "ForEach");
      ui::Json ids = ui::Json::Array{};
      // Each identity is computed now by calling identity(i), so a ForEach of n elements makes n
      // calls per dump.
      for (std::size_t i = 0; i < node.forEach->count; ++i) ids.push(node.forEach->identity(i));
      o.set("ids", std::move(ids));
      break;
    }
    case ContentNode::Kind::group:
      o.set("type", "Group");
      break;
  }
  ui::Json modifiers = ui::Json::Array{};
  for (const auto& m : node.modifiers) modifiers.push(describe(m));
  o.set("modifiers", std::move(modifiers));
  ui::Json children = ui::Json::Array{};
  // For a ForEach, eachChild calls element(i), so a dump builds each element's content again
  // before describing it.
  node.eachChild([&](const ChartContent& child) { children.push(describe(child)); });
  o.set("children", std::move(children));
  return o;
}

// Each AxisMarks becomes one object, and an axis with no marks shows as an empty array.
ui::Json describe(const AxisContent& axis) {
  ui::Json marks = ui::Json::Array{};
  for (const auto& m : axis.marks) {
    ui::Json content = ui::Json::Array{};
    for (const auto& e : m.content) content.push(describe(e));
    marks.push(ui::Json::object({{"type", "AxisMarks"}, {"values", describe(m.values)}, {"content", std::move(content)}}));
  }
  return marks;
}

// The content is captured by value. ChartContent shares its node, so this copy keeps the tree
// alive for the dump closure after the caller returns.
Chart::Chart(ChartContent content)
    : ui::View(ui::customView(ui::CustomLeaf{"Chart", ChartModel{content},
                                             [content] { return ui::Json::object({{"content", describe(content)}}); },
                                             ui::Size{10, 10}})) {}

// Each chart modifier returns a new Chart around the modified view and leaves the receiver
// unchanged. The domain shows in dumps as [lower, upper].
Chart Chart::chartYScale(ScaleDomain domain) const {
  return Chart(setting<YScaleKey>(*this, domain, ui::Json::object({{"domain", describe(domain)}})));
}
Chart Chart::chartXScale(ScaleDomain domain) const {
  return Chart(setting<XScaleKey>(*this, domain, ui::Json::object({{"domain", describe(domain)}})));
}
// The description is built before the call moves `axis` into the setting, since `axis` cannot be
// read after that move.
Chart Chart::chartXAxis(AxisContent axis) const {
  ui::Json shown = ui::Json::object({{"marks", describe(axis)}});
  return Chart(setting<XAxisKey>(*this, std::move(axis), std::move(shown)));
}
Chart Chart::chartYAxis(AxisContent axis) const {
  ui::Json shown = ui::Json::object({{"marks", describe(axis)}});
  return Chart(setting<YAxisKey>(*this, std::move(axis), std::move(shown)));
}

}  // namespace charts
