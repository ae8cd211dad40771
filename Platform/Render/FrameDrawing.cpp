// SPDX-License-Identifier: MIT
#include "Platform/Render/FrameDrawing.hpp"

#include <algorithm>
#include <memory>

#include "Platform/Charts/Chart.hpp"
#include "Platform/Foundation/Overloaded.hpp"
#include "Platform/Render/ChartFromModel.hpp"
#include "Platform/Render/Palette.hpp"
#include "Platform/UI/Custom.hpp"
#include "Platform/UI/Node.hpp"

namespace render {

namespace {

// Walks the layout tree depth first and appends every node's commands to one list in tree order,
// so later nodes paint over earlier ones. It holds references to the measurer and options, which
// must outlive it; drawFrames keeps all three on one stack frame.
class Drawer {
 public:
  Drawer(const layout::Measurer& measurer, const FrameDrawOptions& options) : measurer_(measurer), options_(options) {}

  // Stacks and any other kind that draws nothing of its own just draw their children.
  void draw(const layout::LayoutNode& node) {
    const ui::Node& n = node.view.node();
    std::visit(fnd::Overloaded{
        [&](const ui::TextNode&) { drawText(node); },
        [&](const ui::ImageNode& image) { drawImage(node, image); },
        [&](const ui::ShapeNode& shape) { drawShape(node, shape); },
        [&](const ui::CustomNode&) { drawCustom(node); },
        [&](const ui::ModifiedNode& modified) { drawModified(node, modified.modifier); },
        [&](const auto&) { drawChildren(node); },
    }, n.kind);
  }

  // Moves the list out, so it is called once, after draw.
  DrawnFrames result() { return {std::move(list_), std::move(containerBackground_)}; }

 private:
  void drawChildren(const layout::LayoutNode& node) {
    for (const auto& child : node.children) draw(child);
  }

  // Styles are resolved against the node's frame, so a gradient spans the frame it fills.
  Paint foreground(const layout::LayoutNode& node) const {
    return resolvePaint(node.environment.foregroundStyle, node.environment.colorScheme, node.frame);
  }

  void drawText(const layout::LayoutNode& node) {
    // A text node without laid-out text draws nothing; otherwise the run's top-left corner is the
    // frame's.
    if (!node.text) return;
    list_.add(TextCommand{node.text->request, foreground(node), {node.frame.x, node.frame.y}});
  }

  void drawImage(const layout::LayoutNode& node, const ui::ImageNode& image) {
    // A system name wins over an image. The symbol takes the point size and weight of the
    // environment's font, and a node with neither draws nothing.
    if (image.systemName) {
      const ui::Font& font = node.environment.font;
      list_.add(SymbolCommand{*image.systemName, font.pointSize(), weightValue(font.resolvedWeight()),
                              foreground(node), node.frame});
    } else if (image.image) {
      // The high-quality filter is used only when high interpolation is asked for explicitly; an
      // absent interpolation means the default.
      const bool high = image.interpolation && *image.interpolation == ui::Interpolation::high;
      list_.add(ImageCommand{node.frame, image.image, high});
    }
  }

  void drawShape(const layout::LayoutNode& node, const ui::ShapeNode& shape) {
    const ui::Rect& r = node.frame;
    const CornerStyle corners =
        shape.cornerStyle == ui::RoundedCornerStyle::continuous ? CornerStyle::continuous : CornerStyle::circular;
    Shape s;
    switch (shape.kind) {
      case ui::ShapeKind::rectangle: s = Shape::rectangle(r); break;
      case ui::ShapeKind::roundedRectangle: s = Shape::rounded(r, shape.cornerRadius, corners); break;
      case ui::ShapeKind::capsule: s = Shape::capsule(r, corners); break;
      // The largest circle that fits, centred: a 40×20 frame at (0,0) gives d = 20 and the box
      // (10, 0, 20, 20).
      case ui::ShapeKind::circle: {
        const double d = std::min(r.width, r.height);
        s = Shape::ellipse({r.midX() - d / 2, r.midY() - d / 2, d, d});
        break;
      }
    }
    // The foreground is the paint unless the shape has its own fill, which also chooses the
    // even-odd rule.
    Paint paint = foreground(node);
    if (shape.fill) {
      s.evenOdd = shape.fill->fillStyle.eoFill;
      paint = resolvePaint(shape.fill->style, node.environment.colorScheme, r);
    }
    list_.fill(std::move(s), std::move(paint));
  }

  void drawCustom(const layout::LayoutNode& node) {
    if (const auto* chart = ui::customPayload<charts::ChartModel>(node.view)) {
      // The formatter is built on the first chart and reused for later ones; a tree without charts
      // never builds one.
      if (!hours_) hours_ = std::make_unique<HourFormatter>(options_.locale);
      const ChartPlot plot = chartPlot(*chart, node.environment, *hours_);
      // pixelsPerPoint lets the chart thin its series to the output's pixel columns. A custom node
      // with any other payload draws only its children.
      list_.append(drawChart(plot, node.frame, measurer_, options_.pixelsPerPoint));
    }
    drawChildren(node);
  }

  void drawModified(const layout::LayoutNode& node, const ui::Modifier& modifier) {
    if (const auto* o = std::get_if<ui::OpacityModifier>(&modifier)) {
      // What lies inside is drawn as one group, then faded as a whole.
      if (o->opacity >= 1) return drawChildren(node);
      list_.pushOpacity(std::max(0.0, o->opacity));
      drawChildren(node);
      list_.popOpacity();
      return;
    }
    if (const auto* b = std::get_if<ui::ContainerBackgroundModifier>(&modifier)) {
      // The walk meets outer modifiers before inner ones, so the first one seen is the outermost.
      // Later ones are ignored, and in both cases the content below is still drawn.
      if (!containerBackground_) containerBackground_ = b->style;
    }
    // A background's node holds the background, then the content: drawn in that order.
    drawChildren(node);
  }

  const layout::Measurer& measurer_;
  const FrameDrawOptions& options_;
  std::unique_ptr<HourFormatter> hours_;
  DisplayList list_;
  std::optional<ui::ShapeStyle> containerBackground_;
};

}  // namespace

// One Drawer per call, so each call builds a fresh hour formatter and a fresh background.
DrawnFrames drawFrames(const layout::LayoutNode& root, const layout::Measurer& measurer, const FrameDrawOptions& options) {
  Drawer drawer(measurer, options);
  drawer.draw(root);
  return drawer.result();
}

}  // namespace render
