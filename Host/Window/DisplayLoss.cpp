// SPDX-License-Identifier: MIT
#include "Host/Window/DisplayLoss.hpp"

#include <X11/Xlib.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <wayland-client.h>

#include <cstdlib>

#include "Host/Follow/MainLoopCallback.hpp"

namespace host::window {
namespace {

// Xlib's handler takes no user data: the one display's loss is kept here.
std::function<void(const std::string&)>& whenLost() {
  static std::function<void(const std::string&)> lost;
  return lost;
}
std::string& displayName() {
  static std::string name;
  return name;
}

void tellAndEnd(const std::string& why) {
  try {
    if (whenLost()) whenLost()(why);
  } catch (...) {  // ending all the same
  }
  std::_Exit(1);  // in case `lost` returned: Xlib would end the program anyway
}

int onXIOError(Display*) {
  tellAndEnd("the X server " + displayName() + " closed the connection");
  return 0;
}

// A priority above GDK's own event source: this is looked at, and acts, before GDK reads from
// the broken connection and ends the program.
gboolean onWaylandHangUp(gint, GIOCondition, gpointer) {
  tellAndEnd("the Wayland compositor " + displayName() + " closed the connection");
  return G_SOURCE_REMOVE;
}

}  // namespace

void watchDisplayLoss(GdkDisplay* display, std::function<void(const std::string& why)> lost) {
  whenLost() = std::move(lost);
  displayName() = gdk_display_get_name(display);
  if (GDK_IS_X11_DISPLAY(display)) {
    XSetIOErrorHandler(&onXIOError);
  } else if (GDK_IS_WAYLAND_DISPLAY(display)) {
    const int fd = wl_display_get_fd(gdk_wayland_display_get_wl_display(display));
    g_unix_fd_add_full(G_PRIORITY_HIGH, fd, GIOCondition(G_IO_HUP | G_IO_ERR),
                       sourceCallback<&onWaylandHangUp>(), nullptr, nullptr);
  }
}

}  // namespace host::window
