// SPDX-License-Identifier: MIT
#include "Host/Window/WindowPlacement.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace host::window {
namespace {

bool overlap(const ScreenArea& a, const ScreenArea& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The nearest place for an edge at `at`, `length` long, inside [start, start + span).
int inside(int at, int length, int start, int span) {
  // When the window is longer than the span, start beats start + span − length, so its top or left
  // edge lands at start. Example: at 1800, length 300, start 0, span 1920 gives max(0, min(1800,
  // 1620)) = 1620.
  return std::max(start, std::min(at, start + span - length));
}

}  // namespace

ScreenPosition placeOnScreen(const ScreenArea& window, const std::vector<ScreenArea>& workAreas) {
  // Also the answer when workAreas is empty.
  ScreenPosition best{window.x, window.y};
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (const ScreenArea& area : workAreas) {
    // Any overlap keeps the position unchanged, even if other areas lie nearer.
    if (overlap(window, area)) return {window.x, window.y};
    const ScreenPosition p{inside(window.x, window.width, area.x, area.width),
                           inside(window.y, window.height, area.y, area.height)};
    // Differences and squares are computed in 64 bits so large coordinates cannot overflow int.
    const std::int64_t dx = std::int64_t(p.x) - window.x, dy = std::int64_t(p.y) - window.y;
    // A strict comparison keeps the earlier of two equally near areas.
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = p;
    }
  }
  return best;
}

}  // namespace host::window
