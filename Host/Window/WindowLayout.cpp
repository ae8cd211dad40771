// SPDX-License-Identifier: MIT
#include "Host/Window/WindowLayout.hpp"

#include <algorithm>
#include <cmath>

#include "Host/ControlPicture.hpp"
#include "Platform/Render/ControlTile.hpp"
#include "Platform/Render/Tile.hpp"

namespace host::window {

// Without controls the window is just the tile. With them, the row is count × width plus a gap
// between each pair. For instance, three controls 100 points wide give 3·100 + 2·12 = 324 points,
// and the window takes the wider of tile and row.
WindowLayout windowLayout(wk::WidgetFamily family, bool withControls) {
  WindowLayout layout;
  const ui::Size tile = render::tileSize(family);
  layout.widget = {0, 0, tile.width, tile.height};
  layout.size = tile;
  if (!withControls) return layout;

  const ui::Size control = render::controlTileGeometry().tile.size();
  const double count = double(std::size(controlNames));
  const double rowWidth = count * control.width + (count - 1) * controlSpacing;
  const double width = std::max(tile.width, rowWidth);
  layout.size = {width, tile.height + controlSpacing + control.height};
  // Only the narrower row is shifted: (width − its width) / 2 is zero for the wider one.
  layout.widget.x = (width - tile.width) / 2;
  double x = (width - rowWidth) / 2;
  for (std::string_view name : controlNames) {
    // Every control sits one spacing below the tile's bottom edge; x then advances by a tile plus
    // a gap.
    layout.controls.push_back({name, {x, tile.height + controlSpacing, control.width, control.height}});
    x += control.width + controlSpacing;
  }
  return layout;
}

// The first control in layout order wins. The tiles are spaced apart, so no point lies in two of
// them.
std::optional<std::string_view> controlAt(const WindowLayout& layout, ui::Point point) {
  for (const ControlFrame& c : layout.controls) {
    if (point.x >= c.tile.minX() && point.x <= c.tile.maxX() && point.y >= c.tile.minY() &&
        point.y <= c.tile.maxY()) {
      return c.name;
    }
  }
  return std::nullopt;
}

// Edges are rounded, not the width. At scale 2, frames meeting at 10.25 points both get the edge
// round(20.5) = 21, and halves round away from zero. Each width is the difference of rounded
// edges, so neighbours neither overlap nor leave a gap.
ui::Rect inPixels(const ui::Rect& frame, double scale) {
  const double x0 = std::round(frame.minX() * scale), y0 = std::round(frame.minY() * scale);
  const double x1 = std::round(frame.maxX() * scale), y1 = std::round(frame.maxY() * scale);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace host::window
