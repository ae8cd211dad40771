// SPDX-License-Identifier: MIT
#include "Host/WidgetPicture.hpp"

#include "Host/FaceCheck.hpp"
#include "Host/HostBundle.hpp"

namespace host {
namespace {

render::Tile tileOf(const render::WidgetRendering& rendering) {
  render::Tile tile;
  // The tile's size depends only on the family; scheme and style come from the rendering.
  tile.size = render::tileSize(rendering.family);
  tile.scheme = rendering.scheme;
  tile.style = rendering.tile;
  return tile;
}

// Shifts a node and every descendant by the same offset.
void moveFrames(layout::LayoutNode& node, double dx, double dy) {
  node.frame.x += dx;
  node.frame.y += dy;
  for (layout::LayoutNode& child : node.children) moveFrames(child, dx, dy);
}

}  // namespace

ui::View widgetView(const wk::AnyEntry& entry) { return batteryWidget().content(entry); }

render::WidgetRendering widgetRendering(wk::WidgetFamily family, ui::ColorScheme scheme,
                                        render::Format format, double scale) {
  warnOfMissingFaces();
  render::WidgetRendering r;
  r.family = family;
  r.scheme = scheme;
  r.format = format;
  r.scale = scale;
  return r;
}

// Starts from the rendering's own environment; the scheme and family set here override whatever it
// held for them.
ui::Environment rootEnvironment(const render::WidgetRendering& rendering) {
  ui::Environment env = rendering.environment;
  env.colorScheme = rendering.scheme;
  env.set<wk::WidgetFamilyKey>(rendering.family);
  return env;
}

ui::Rect contentRectangle(const render::WidgetRendering& rendering) {
  return tileOf(rendering).contentRect();
}

layout::LayoutNode layoutInPicture(const ui::View& view, const render::WidgetRendering& rendering,
                                   const layout::Measurer& measurer) {
  const ui::Rect content = contentRectangle(rendering);
  // Laid out at the origin in the content's size, then moved: a content rectangle at (16, 16) puts
  // a node laid out at (0, 0) at (16, 16), which at scale 2 is pixel (32, 32).
  layout::LayoutNode tree =
      layout::layoutTree(view, content.size(), measurer, rootEnvironment(rendering));
  moveFrames(tree, content.x, content.y);
  return tree;
}

}  // namespace host
