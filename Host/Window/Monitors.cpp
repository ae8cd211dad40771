// SPDX-License-Identifier: MIT
#include "Host/Window/Monitors.hpp"

#include <gdk/gdkwayland.h>

#include "Host/Window/WaylandProbe.hpp"

namespace host::window {

std::vector<Monitor> displayMonitors(GdkDisplay* display) {
  const int n = gdk_display_get_n_monitors(display);
  std::vector<std::string> outputs;
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    outputs = waylandGlobals(gdk_wayland_display_get_wl_display(display)).outputNames;
    // GTK makes a monitor of each output in the order they are announced, which is the order
    // they come to us in; where the counts differ (an output came or went meanwhile), the two
    // lists cannot be paired and the model names stand.
    if (outputs.size() != std::size_t(n)) outputs.clear();
  }
  std::vector<Monitor> monitors;
  for (int i = 0; i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    std::string name = outputs.empty() ? std::string() : outputs[std::size_t(i)];
    if (name.empty()) {
      const char* model = gdk_monitor_get_model(monitor);
      name = model != nullptr && *model != '\0' ? model : std::to_string(i);
    }
    monitors.push_back({monitor, name});
  }
  return monitors;
}

std::size_t primaryMonitor(GdkDisplay* display, const std::vector<Monitor>& monitors) {
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (monitors[i].monitor == primary) return i;
  }
  return 0;
}

std::vector<std::string> monitorNames(const std::vector<Monitor>& monitors) {
  std::vector<std::string> names;
  for (const Monitor& m : monitors) names.push_back(m.name);
  return names;
}

std::string nameOf(GdkMonitor* monitor, const std::vector<Monitor>& monitors) {
  for (const Monitor& m : monitors) {
    if (m.monitor == monitor) return m.name;
  }
  return {};
}

bool offersLayerShell(GdkDisplay* display) {
  // Asked of the compositor itself: gtk-layer-shell's own test warns where there is none.
  return GDK_IS_WAYLAND_DISPLAY(display) &&
         waylandGlobals(gdk_wayland_display_get_wl_display(display)).layerShell;
}

ScreenArea geometryOf(GdkMonitor* monitor) {
  GdkRectangle r{};
  gdk_monitor_get_geometry(monitor, &r);
  return {r.x, r.y, r.width, r.height};
}

ScreenArea workAreaOf(GdkMonitor* monitor) {
  GdkRectangle r{};
  gdk_monitor_get_workarea(monitor, &r);
  return {r.x, r.y, r.width, r.height};
}

}  // namespace host::window
