// SPDX-License-Identifier: MIT
#include "Platform/Charts/ChartContent.hpp"

namespace charts {

namespace {
// Wraps a finished node in a new shared pointer; the node is moved in.
ChartContent make(ContentNode node) { return ChartContent(std::make_shared<ContentNode>(std::move(node))); }

// Copies the node and appends the modifier to the copy, leaving the original untouched. The
// children and the ForEach source are held by shared handles, so only those handles are copied.
ChartContent withModifier(const ChartContent& content, ContentModifier modifier) {
  ContentNode node = content.node();
  node.modifiers.push_back(std::move(modifier));
  return make(std::move(node));
}

// A content's node, to change in place when this content alone holds it.
ContentNode* ownNode(std::shared_ptr<ContentNode>& node) { return node.use_count() == 1 ? node.get() : nullptr; }

// A mark's node, made in place: a chart of a long series makes two for every point.
ChartContent markContent(MarkKind kind, PlottableValue x, PlottableValue y, MarkStacking stacking) {
  // Built directly in its shared node instead of through make, which saves moving a whole
  // ContentNode once for each mark.
  auto node = std::make_shared<ContentNode>();
  node->kind = ContentNode::Kind::mark;
  node->mark.kind = kind;
  node->mark.x.emplace(std::move(x));
  node->mark.y.emplace(std::move(y));
  node->mark.stacking = stacking;
  return ChartContent(std::move(node));
}

// A node's modifiers are kept in the order applied, the innermost first. Resolution walks from
// the root and, within a node, from its outermost modifier in, so the setting closest to a mark
// wins, as environment values do.
void collect(const ChartContent& content, MarkInContext inherited, const std::function<void(const MarkInContext&)>& visit) {
  const ContentNode& node = content.node();
  // Reverse order: the outermost modifier is met first, and an inner one met later overwrites it.
  // For example, foregroundStyle(red).foregroundStyle(blue) stores [red, blue]. The walk sets
  // blue, then red, so red wins.
  for (auto it = node.modifiers.rbegin(); it != node.modifiers.rend(); ++it) {
    const ContentModifier& modifier = *it;
    if (const auto* m = std::get_if<ForegroundStyleModifier>(&modifier)) inherited.foregroundStyle = &m->style;
    if (const auto* m = std::get_if<LineStyleModifier>(&modifier)) inherited.lineStyle = &m->style;
    if (const auto* m = std::get_if<InterpolationMethodModifier>(&modifier)) inherited.interpolation = &m->method;
  }
  // A mark has no children, so it reports the context gathered from the root down to itself.
  if (node.kind == ContentNode::Kind::mark) {
    inherited.mark = &node.mark;
    visit(inherited);
    return;
  }
  // `inherited` is passed by value, so one child's settings never reach its siblings.
  node.eachChild([&](const ChartContent& child) { collect(child, inherited, visit); });
}
}  // namespace

// A new group node holding the given contents; nothing else shares it yet.
ChartContent::ChartContent(std::vector<ChartContent> contents) : node_(std::make_shared<ContentNode>()) {
  node_->kind = ContentNode::Kind::group;
  node_->children = std::move(contents);
}

// On an lvalue the node may be shared, so this overload always adds the modifier to a copy.
ChartContent ChartContent::foregroundStyle(ui::ShapeStyle style) const& {
  return withModifier(*this, ForegroundStyleModifier{std::move(style)});
}
ChartContent ChartContent::lineStyle(StrokeStyle style) const& {
  return withModifier(*this, LineStyleModifier{std::move(style)});
}
ChartContent ChartContent::interpolationMethod(InterpolationMethod method) const& {
  return withModifier(*this, InterpolationMethodModifier{method});
}

ChartContent ChartContent::adding(ContentModifier modifier) && {
  // A use_count of 1 means no other handle holds this node, so appending in place changes nothing
  // seen elsewhere.
  if (ContentNode* node = ownNode(node_)) {
    // Room for one modifier of each of the three kinds is reserved on the first push.
    if (node->modifiers.empty()) node->modifiers.reserve(3);
    node->modifiers.push_back(std::move(modifier));
    // Moves the handle out, leaving *this empty.
    return std::move(*this);
  }
  // The node is shared, so the modifier goes on a copy instead.
  return withModifier(*this, std::move(modifier));
}

ChartContent ChartContent::foregroundStyle(ui::ShapeStyle style) && {
  return std::move(*this).adding(ForegroundStyleModifier{std::move(style)});
}
ChartContent ChartContent::lineStyle(StrokeStyle style) && {
  return std::move(*this).adding(LineStyleModifier{std::move(style)});
}
ChartContent ChartContent::interpolationMethod(InterpolationMethod method) && {
  return std::move(*this).adding(InterpolationMethodModifier{method});
}

ChartContent AreaMark(PlottableValue x, PlottableValue y, MarkStacking stacking) {
  return markContent(MarkKind::area, std::move(x), std::move(y), stacking);
}

ChartContent LineMark(PlottableValue x, PlottableValue y) {
  return markContent(MarkKind::line, std::move(x), std::move(y), MarkStacking::standard);
}

// Unlike area and line marks, a rule sets xStart and xEnd and leaves x absent; its stacking keeps
// the default.
ChartContent RuleMark(std::optional<PlottableValue> xStart, std::optional<PlottableValue> xEnd, PlottableValue y) {
  ContentNode node;
  node.kind = ContentNode::Kind::mark;
  node.mark.kind = MarkKind::rule;
  node.mark.xStart = std::move(xStart);
  node.mark.xEnd = std::move(xEnd);
  node.mark.y = std::move(y);
  return make(std::move(node));
}

ChartContent ForEachContent(std::vector<std::pair<std::string, ChartContent>> elements) {
  // The pairs are held in one shared vector that both closures capture. They outlive the caller's
  // vector, and each visit returns a copy of the stored content handle.
  auto kept = std::make_shared<const std::vector<std::pair<std::string, ChartContent>>>(std::move(elements));
  return ForEachContent(
      kept->size(), [kept](std::size_t i) { return (*kept)[i].first; },
      [kept](std::size_t i) { return (*kept)[i].second; });
}

ChartContent ForEachContent(std::size_t count, std::function<std::string(std::size_t)> identity,
                            std::function<ChartContent(std::size_t)> element) {
  ContentNode node;
  node.kind = ContentNode::Kind::forEach;
  // The source is immutable and shared, so copies of this content made by withModifier share the
  // same closures.
  node.forEach = std::make_shared<const ForEachSource>(ForEachSource{count, std::move(identity), std::move(element)});
  return make(std::move(node));
}

void visitMarks(const ChartContent& content, const std::function<void(const MarkInContext&)>& visit) {
  // Starts from an empty context: nothing is set until a modifier is met on the way down.
  collect(content, MarkInContext{}, visit);
}

std::vector<ResolvedMark> resolveMarks(const ChartContent& content) {
  // Copies each mark and the settings that apply to it, so the result stays valid after the
  // content is gone.
  std::vector<ResolvedMark> out;
  visitMarks(content, [&](const MarkInContext& m) {
    // Settings that no modifier sets stay nullopt.
    ResolvedMark r{*m.mark, std::nullopt, std::nullopt, std::nullopt};
    if (m.foregroundStyle) r.foregroundStyle = *m.foregroundStyle;
    if (m.lineStyle) r.lineStyle = *m.lineStyle;
    if (m.interpolation) r.interpolation = *m.interpolation;
    out.push_back(std::move(r));
  });
  return out;
}

}  // namespace charts
