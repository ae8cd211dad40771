// SPDX-License-Identifier: MIT
#pragma once
// What GDK's toolkit does not tell about a Wayland display: whether the compositor offers the
// layer shell (asked before the toolkit opens the display, to choose its backend), and the
// names of its outputs ("eDP-1", "HEADLESS-2"; GTK 3 gives only the maker and model).
#include <string>
#include <vector>

#include "Host/Window/DisplayChoice.hpp"

struct wl_display;

namespace host::window {

// Connects to the Wayland display the toolkit would open, as it would, and looks at what the
// compositor offers. No Wayland display named in WAYLAND_DISPLAY, one that does not answer, or
// one handed over as WAYLAND_SOCKET (which only the toolkit may take): Compositor::none.
Compositor probeCompositor();

// What the compositor of `display` offers, asked on a queue of its own, so that the toolkit's
// events are not disturbed.
struct WaylandGlobals {
  bool layerShell = false;
  // The outputs' names, in the order the compositor announces them (the order of the toolkit's
  // monitors too); an output that tells none (before wl_output version 4) has an empty one.
  std::vector<std::string> outputNames;
};
WaylandGlobals waylandGlobals(wl_display* display);

}  // namespace host::window
