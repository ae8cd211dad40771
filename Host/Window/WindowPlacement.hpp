// SPDX-License-Identifier: MIT
#pragma once
// Where a remembered position puts the window. A position is kept while the window would
// overlap some monitor's work area; one that lies off every monitor (a monitor unplugged since,
// a hand-edited file) would open the window where nobody can see or drag it, so it is pulled
// into the nearest work area instead.
#include <vector>

namespace host::window {

// A rectangle on the screen, in desktop units (GDK's application pixels).
struct ScreenArea {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenArea&) const = default;
};

struct ScreenPosition {
  int x = 0, y = 0;
  bool operator==(const ScreenPosition&) const = default;
};

// `window` where it is when it overlaps one of `workAreas`, else moved the least distance that
// puts it inside the nearest of them (its top left corner inside, when it is the larger). No
// work areas: where it is.
ScreenPosition placeOnScreen(const ScreenArea& window, const std::vector<ScreenArea>& workAreas);

}  // namespace host::window
