// SPDX-License-Identifier: MIT
#pragma once
// The display's monitors with the names a user knows them by: the output's connector name,
// such as "eDP-1" or "HDMI-1" (RandR's output name on X11, the compositor's output name on
// Wayland), else the toolkit's model name.
#include <gtk/gtk.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Host/Window/WindowPlacement.hpp"

namespace host::window {

struct Monitor {
  GdkMonitor* monitor = nullptr;
  std::string name;
};

std::vector<Monitor> displayMonitors(GdkDisplay* display);
// The primary monitor's index (the first one where the display names none).
std::size_t primaryMonitor(GdkDisplay* display, const std::vector<Monitor>& monitors);
std::vector<std::string> monitorNames(const std::vector<Monitor>& monitors);
// The name of `monitor`, one of `monitors` (empty when it is none of them).
std::string nameOf(GdkMonitor* monitor, const std::vector<Monitor>& monitors);

// Whether the display is a Wayland compositor's with the layer shell.
bool offersLayerShell(GdkDisplay* display);

ScreenArea geometryOf(GdkMonitor* monitor);
ScreenArea workAreaOf(GdkMonitor* monitor);

}  // namespace host::window
