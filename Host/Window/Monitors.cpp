// SPDX-License-Identifier: MIT
#include "Host/Window/Monitors.hpp"

#include <gdk/gdkwayland.h>

#include "Host/Window/WaylandProbe.hpp"

namespace host::window {

std::vector<Monitor> displayMonitors(GdkDisplay* display) {
  std::vector<OutputName> outputs;
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    outputs = waylandOutputNames(gdk_wayland_display_get_wl_display(display));
  }
  std::vector<Monitor> monitors;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    const ScreenArea at = geometryOf(monitor);
    std::string name;
    // GTK places a Wayland monitor where its output says it lies: that is how the two meet.
    for (const OutputName& output : outputs) {
      if (output.x == at.x && output.y == at.y) name = output.name;
    }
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
