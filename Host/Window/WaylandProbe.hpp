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

struct OutputName {
  int x = 0, y = 0;  // where the output lies in the compositor's space
  std::string name;
};

// The outputs of `display` that tell their names (wl_output version 4 and later), asked on a
// queue of their own so that the toolkit's events are not disturbed.
std::vector<OutputName> waylandOutputNames(wl_display* display);

}  // namespace host::window
