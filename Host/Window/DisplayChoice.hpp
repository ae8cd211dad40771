// SPDX-License-Identifier: MIT
#pragma once
// How the window is to be on this desktop, decided before the toolkit opens the display:
//  - which of GDK's backends may open it. A Wayland compositor with the layer shell (sway,
//    Hyprland, KDE) gets a layer surface. One without it (GNOME) would make the widget an
//    ordinary window, stacked with the others and shown in the window list; there the X11
//    backend is used, through XWayland, where keep-below, sticky and skip-taskbar work. A
//    backend the user chose (GDK_BACKEND) is kept.
//  - what the desktop is to take it for. KDE Plasma hides every ordinary window when the user
//    shows the desktop; a layer surface whose namespace is "desktop", or an X11 window of the
//    desktop type, is part of the desktop there and stays.
#include <optional>
#include <string>
#include <string_view>

namespace host::window {

// What a look at the Wayland display found.
enum class Compositor { none, withLayerShell, withoutLayerShell };

struct BackendChoice {
  std::optional<std::string> allowed;  // for gdk_set_allowed_backends; absent: GDK's own order
};

// `userChose`: GDK_BACKEND is set; `x11Display`: DISPLAY is set (an X server, or XWayland).
BackendChoice chooseBackend(bool userChose, Compositor compositor, bool x11Display);

// The X11 window type: an ordinary window with the manners of a widget (kept below, on every
// workspace, out of the task bar), part of the desktop, or a dock (kept above windows by most
// window managers, and left on screen when the desktop is shown).
enum class WindowType { normal, desktop, dock };

std::optional<WindowType> windowTypeNamed(std::string_view name);
std::string_view windowTypeName(WindowType type);

struct DesktopManners {
  std::string layerNamespace;
  WindowType windowType = WindowType::normal;
};

// The manners for the desktop that XDG_CURRENT_DESKTOP names (a colon-separated list, such as
// "KDE" or "ubuntu:GNOME"; empty when unset).
DesktopManners desktopManners(std::string_view currentDesktop);

}  // namespace host::window
