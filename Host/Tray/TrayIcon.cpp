// SPDX-License-Identifier: MIT
#include "Host/Tray/TrayIcon.hpp"

#include <algorithm>
#include <cmath>

#include "App/Widget/Views/Tint.hpp"
#include "Platform/Render/Backend.hpp"
#include "Platform/Render/Palette.hpp"

namespace host::tray {
namespace {

// The battery across the whole square, as tall as half of it: the glyph's own proportions.
constexpr double batteryHeight = 0.5;
// Lines a little heavier than text's, so that the case holds at 16 pixels.
constexpr int glyphWeight = 600;

}  // namespace

render::DisplayList trayIconDrawing(const EntrySummary& summary, ui::ColorScheme scheme,
                                    double side) {
  // Whole pixels above and below, so that the case's long edges are sharp.
  const double height = std::round(side * batteryHeight);
  const ui::Rect rect{0, std::floor((side - height) / 2), side, height};
  const bool charging = summary.mode == "charging";
  render::SymbolCommand glyph;
  glyph.name = charging ? "battery.100percent.bolt" : "battery.100percent";
  glyph.fontSize = side;
  glyph.weight = glyphWeight;
  glyph.rect = rect;
  glyph.variableValue =
      std::clamp(static_cast<double>(summary.percent.value_or(0)) / 100, 0.0, 1.0);
  glyph.paint = summary.percent
                    ? render::resolvePaint(pellora::levelFill(summary.tint), scheme, rect)
                    : render::Paint::solid(render::resolve(summary.tint, scheme));
  render::DisplayList list;
  list.add(glyph);
  return list;
}

std::vector<Pixmap> trayIcon(const EntrySummary& summary, ui::ColorScheme scheme) {
  std::vector<Pixmap> icon;
  for (const int side : trayIconSizes) {
    const double s = side;
    icon.push_back(
        pixmapOf(render::renderToImage(trayIconDrawing(summary, scheme, s), {{s, s}, 1})));
  }
  return icon;
}

}  // namespace host::tray
