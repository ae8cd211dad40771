// SPDX-License-Identifier: MIT
#pragma once
// A series that runs back and forth across its plot: the ink of its line and of its area,
// gathered on a grid of cells, so that drawing it costs the plot's pixels, not its points.
//
// Drawn as a path, such a series makes every segment cross many others, and a stroke or a fill
// costs the number of crossings: quadratic in the points. The ink does not depend on the order
// in which the segments are laid down (one opaque colour, one paint), so the union of the
// segments between consecutive points, in list order, is gathered column by column instead.
#include <vector>

#include "Platform/UI/Geometry.hpp"

namespace render {

struct SeriesCoverage {
  std::vector<ui::Rect> line;  // cells the line's stroke covers, as column runs; none overlap
  std::vector<ui::Rect> area;  // per column, from the base to the farthest the series reaches
  double cell = 0;             // the cells' side, in points
};

// How far a series travels across columns of `columnWidth` (counted from `originX`): the sum of
// its steps' distances in whole columns. A series in x order travels across its extent once.
double columnTravel(const std::vector<ui::Point>& points, double originX, double columnWidth);

// The ink of `points` (drawing coordinates, joined in their order by straight segments) inside
// `clip`: the line `halfWidth` to either side of each segment, the area from `baseY` to the
// segment. Cells are 1/`pixelsPerPoint` wide to start with; they double while the segments'
// spans would cost more than a fixed number of cell visits per grid cell, so the cost stays
// bounded by the grid's size whatever the number or order of the points.
SeriesCoverage coverSeries(const std::vector<ui::Point>& points, const ui::Rect& clip, double baseY,
                           double halfWidth, double pixelsPerPoint);

}  // namespace render
