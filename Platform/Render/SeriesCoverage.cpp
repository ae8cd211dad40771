// SPDX-License-Identifier: MIT
#include "Platform/Render/SeriesCoverage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace render {

namespace {

// Cell visits allowed per cell of the starting grid before the cells grow.
constexpr double visitsPerCell = 4;
// The most cells a grid may have, and along one side: a plot drawn at a huge scale starts with
// larger cells.
constexpr double maxCells = 1 << 22;
constexpr int maxSide = 1 << 14;
// How far outside the grid, in cells, a segment is followed: beyond the stroke's reach.
constexpr int margin = 32;

// A segment with both ends on cell centres, left end first, packed as four 16-bit fields
// (x0, y0, x1, y1), each a cell index plus `margin`.
using Key = std::uint64_t;

Key pack(int x0, int y0, int x1, int y1) {
  if (x1 < x0 || (x1 == x0 && y1 < y0)) std::swap(x0, x1), std::swap(y0, y1);
  auto field = [](int v) { return Key(std::uint16_t(v + margin)); };
  return field(x0) << 48 | field(y0) << 32 | field(x1) << 16 | field(y1);
}
int unpack(Key k, int at) { return int((k >> (48 - 16 * at)) & 0xFFFF) - margin; }

// The distinct segments: an open-addressing set of keys (a node per key would cost more than
// the drawing saved).
class KeySet {
 public:
  explicit KeySet(std::size_t expected) {
    std::size_t size = 64;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, empty);
  }
  void insert(Key k) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    place(k);
  }
  std::vector<Key> keys() const {
    std::vector<Key> out;
    out.reserve(count_);
    for (Key k : slots_)
      if (k != empty) out.push_back(k);
    return out;
  }

 private:
  static constexpr Key empty = ~Key(0);  // no segment packs to this: its fields exceed any grid
  void place(Key k) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (k * 0x9E3779B97F4A7C15ull) >> 20 & mask;; i = (i + 1) & mask) {
      if (slots_[i] == k) return;
      if (slots_[i] == empty) {
        slots_[i] = k;
        ++count_;
        return;
      }
    }
  }
  void grow() {
    std::vector<Key> old(slots_.size() * 2, empty);
    old.swap(slots_);
    count_ = 0;
    for (Key k : old)
      if (k != empty) place(k);
  }
  std::vector<Key> slots_;
  std::size_t count_ = 0;
};

struct Grid {
  double cell;
  int columns, rows;
};

// Columns a segment's stroke visits, within the grid, and one for the segment itself.
double visits(Key k, const Grid& g, int reach) {
  const int from = std::max(0, unpack(k, 0) - reach), to = std::min(g.columns - 1, unpack(k, 2) + reach);
  return std::max(0, to - from + 1) + 1;
}

// Sets rows r0…r1 (inclusive) of one column's bits.
void setRows(std::uint64_t* bits, int r0, int r1) {
  for (int w = r0 / 64; w <= r1 / 64; ++w) {
    const int lo = std::max(r0, w * 64) - w * 64, hi = std::min(r1, w * 64 + 63) - w * 64;
    const std::uint64_t upper = hi == 63 ? ~0ull : (1ull << (hi + 1)) - 1;
    bits[w] |= upper & ~((1ull << lo) - 1);
  }
}

// Adds the segment a–b (in cells) cut to the columns [-margin, columns + margin] and with its
// y held to [-margin, rows + margin]: held, not cut, so that a stretch beyond the top or the
// bottom still reaches that far for the area, and lies too far out for the line to show. The
// held segment is up to three straight pieces.
void addSegment(KeySet& set, ui::Point a, ui::Point b, const Grid& g) {
  if (b.x < a.x) std::swap(a, b);
  const double left = -margin + 0.5, right = g.columns + margin - 0.5;
  if (b.x < left || a.x > right) return;
  const double lo = -margin + 0.5, hi = g.rows + margin - 0.5;
  auto cell = [](double v) { return int(std::floor(v)); };
  if (a.x == b.x) {
    set.insert(pack(cell(a.x), cell(std::clamp(a.y, lo, hi)), cell(b.x), cell(std::clamp(b.y, lo, hi))));
    return;
  }
  auto yAt = [&](double x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
  if (a.x < left) a = {left, yAt(left)};
  if (b.x > right) b = {right, yAt(right)};
  // Where the segment crosses the two bounds, in x order: the pieces' ends.
  double xs[4] = {a.x, a.x, b.x, b.x};
  int n = 1;
  for (double bound : {lo, hi})
    if ((a.y - bound) * (b.y - bound) < 0) xs[n++] = a.x + (b.x - a.x) * (bound - a.y) / (b.y - a.y);
  if (n == 3 && xs[2] < xs[1]) std::swap(xs[1], xs[2]);
  xs[n++] = b.x;
  for (int i = 0; i + 1 < n; ++i) {
    const double y0 = std::clamp(i == 0 ? a.y : yAt(xs[i]), lo, hi), y1 = std::clamp(i + 2 == n ? b.y : yAt(xs[i + 1]), lo, hi);
    if (std::isnan(y0) || std::isnan(y1)) continue;  // an overflow in the arithmetic of huge values
    set.insert(pack(cell(xs[i]), cell(y0), cell(xs[i + 1]), cell(y1)));
  }
}

}  // namespace

double columnTravel(const std::vector<ui::Point>& points, double originX, double columnWidth) {
  double travel = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    travel += std::abs(std::floor((points[i].x - originX) / columnWidth) - std::floor((points[i - 1].x - originX) / columnWidth));
  return travel;
}

SeriesCoverage coverSeries(const std::vector<ui::Point>& points, const ui::Rect& clip, double baseY,
                           double halfWidth, double pixelsPerPoint) {
  SeriesCoverage out;
  if (points.size() < 2 || !(clip.width > 0) || !(clip.height > 0) || !(pixelsPerPoint > 0)) return out;
  Grid g{1 / pixelsPerPoint, 0, 0};
  auto tooBig = [&] {
    const double w = clip.width / g.cell, h = clip.height / g.cell;
    return w * h > maxCells || w > maxSide || h > maxSide || halfWidth / g.cell > margin - 2;
  };
  while (tooBig()) g.cell *= 2;
  g.columns = std::max(1, int(std::ceil(clip.width / g.cell)));
  g.rows = std::max(1, int(std::ceil(clip.height / g.cell)));
  const double budget = visitsPerCell * g.columns * g.rows;

  // 1. Every segment with its ends moved to the centres of their cells, each once.
  KeySet set(std::min(points.size(), std::size_t(1) << 16));
  for (std::size_t i = 1; i < points.size(); ++i) {
    const ui::Point a = points[i - 1], b = points[i];
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
    addSegment(set, {(a.x - clip.x) / g.cell, (a.y - clip.y) / g.cell}, {(b.x - clip.x) / g.cell, (b.y - clip.y) / g.cell}, g);
  }
  std::vector<Key> segments = set.keys();

  // 2. While drawing them would visit too many cells, cells of twice the side: segments that
  //    were distinct on the finer grid fall together.
  auto totalVisits = [&] {
    const int reach = int(std::ceil(halfWidth / g.cell));
    double total = 0;
    for (Key k : segments) total += visits(k, g, reach);
    return total;
  };
  while (totalVisits() > budget && (g.columns > 1 || g.rows > 1)) {
    KeySet coarser(segments.size());
    for (Key k : segments) coarser.insert(pack(unpack(k, 0) >> 1, unpack(k, 1) >> 1, unpack(k, 2) >> 1, unpack(k, 3) >> 1));
    segments = coarser.keys();
    g.cell *= 2;
    g.columns = (g.columns + 1) / 2;
    g.rows = (g.rows + 1) / 2;
  }
  out.cell = g.cell;

  // 3. Each segment, column by column: the rows its stroke covers, and how far up and down its
  //    centre line reaches for the area. All in cells, a cell's centre at +0.5.
  const int words = (g.rows + 63) / 64;
  std::vector<std::uint64_t> bits(std::size_t(g.columns) * words, 0);
  std::vector<double> top(g.columns, INFINITY), bottom(g.columns, -INFINITY);
  const double h = halfWidth / g.cell;
  for (Key k : segments) {
    const int x0 = unpack(k, 0), x1 = unpack(k, 2);
    const double ax = x0 + 0.5, ay = unpack(k, 1) + 0.5, bx = x1 + 0.5, by = unpack(k, 3) + 0.5;
    const double slope = bx > ax ? (by - ay) / (bx - ax) : 0;
    auto yAt = [&](double x) { return ay + slope * (x - ax); };
    const int from = std::max(0, int(std::ceil(ax - h - 0.5))), to = std::min(g.columns - 1, int(std::floor(bx + h - 0.5)));
    for (int c = from; c <= to; ++c) {
      const double y0 = yAt(std::clamp(double(c), ax, bx)), y1 = yAt(std::clamp(c + 1.0, ax, bx));
      double lo = std::min(y0, y1), hi = std::max(y0, y1);
      if (bx == ax) lo = std::min(ay, by), hi = std::max(ay, by);
      if (c >= x0 && c <= x1) {
        top[c] = std::min(top[c], lo);
        bottom[c] = std::max(bottom[c], hi);
      }
      const int r0 = std::max(0, int(std::ceil(lo - h - 0.5))), r1 = std::min(g.rows - 1, int(std::floor(hi + h - 0.5)));
      if (r0 <= r1) setRows(&bits[std::size_t(c) * words], r0, r1);
    }
  }
  // 4. The line: each column's runs of covered rows.
  for (int c = 0; c < g.columns; ++c) {
    const std::uint64_t* column = &bits[std::size_t(c) * words];
    for (int r = 0; r < g.rows;) {
      if (!(column[r / 64] >> (r % 64) & 1)) { ++r; continue; }
      const int start = r;
      while (r < g.rows && (column[r / 64] >> (r % 64) & 1)) ++r;
      out.line.push_back({clip.x + c * g.cell, clip.y + start * g.cell, g.cell, (r - start) * g.cell});
    }
  }
  // 5. The area: from the base to the farthest reach on either side, cut to the grid; equal
  //    neighbouring columns make one box.
  const double base = (baseY - clip.y) / g.cell;
  for (int c = 0; c < g.columns; ++c) {
    if (top[c] > bottom[c]) continue;
    const double lo = std::clamp(std::min(top[c], base), 0.0, double(g.rows));
    const double hi = std::clamp(std::max(bottom[c], base), 0.0, double(g.rows));
    if (!(hi > lo)) continue;
    const ui::Rect box{clip.x + c * g.cell, clip.y + lo * g.cell, g.cell, (hi - lo) * g.cell};
    if (!out.area.empty() && out.area.back().maxX() == box.x && out.area.back().y == box.y &&
        out.area.back().height == box.height)
      out.area.back().width += g.cell;
    else
      out.area.push_back(box);
  }
  return out;
}

}  // namespace render
