// SPDX-License-Identifier: MIT
#include "Platform/Render/WidgetRenderer.hpp"

#include "Platform/Render/PangoMeasurer.hpp"

namespace render {

namespace {

// The background stays empty here. widgetDisplayList fills it in only once drawFrames has reported
// the container background.
Tile tileFor(const WidgetRendering& r) {
  Tile tile;
  tile.size = tileSize(r.family);
  tile.scheme = r.scheme;
  tile.style = r.tile;
  return tile;
}

}  // namespace

ui::Size widgetCanvas(const WidgetRendering& rendering) { return tileFor(rendering).canvas(); }

DisplayList widgetDisplayList(const ui::View& view, const WidgetRendering& rendering, const layout::Measurer& measurer) {
  Tile tile = tileFor(rendering);
  ui::Environment env = rendering.environment;
  // The scheme and family from the rendering override any in the caller's environment, so the view
  // lays out for the same family and scheme the tile is drawn in.
  env.colorScheme = rendering.scheme;
  env.set<wk::WidgetFamilyKey>(rendering.family);
  // The view is laid out in the content rectangle's size, which is the tile less its content
  // margins on every side.
  const layout::LayoutNode tree = layout::layoutTree(view, tile.contentRect().size(), measurer, env);
  FrameDrawOptions options;
  options.pixelsPerPoint = rendering.scale;
  options.locale = rendering.locale;
  DrawnFrames drawn = drawFrames(tree, measurer, options);
  tile.background = drawn.containerBackground;
  return drawTile(tile, drawn.list);
}

std::string renderWidget(const ui::View& view, const WidgetRendering& rendering) {
  // The same measurer serves layout and drawing. The canvas passed to the backend is the tile's
  // canvas, so it matches the picture drawTile produces.
  const PangoMeasurer measurer;
  return renderToBytes(widgetDisplayList(view, rendering, measurer), Canvas{widgetCanvas(rendering), rendering.scale},
                       rendering.format);
}

void renderWidgetToFile(const ui::View& view, const WidgetRendering& rendering, const std::filesystem::path& target) {
  const PangoMeasurer measurer;
  renderToFile(widgetDisplayList(view, rendering, measurer), Canvas{widgetCanvas(rendering), rendering.scale},
               rendering.format, target);
}

}  // namespace render
