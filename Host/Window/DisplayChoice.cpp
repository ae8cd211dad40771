// SPDX-License-Identifier: MIT
#include "Host/Window/DisplayChoice.hpp"

namespace host::window {

BackendChoice chooseBackend(bool userChose, Compositor compositor, bool x11Display) {
  if (userChose) return {};
  switch (compositor) {
    case Compositor::none: return {};
    // GDK's own order tries Wayland only where XDG_RUNTIME_DIR is set; the display answered.
    case Compositor::withLayerShell: return {"wayland"};
    // XWayland first; without it (or when it does not answer), the Wayland window after all.
    case Compositor::withoutLayerShell: return {x11Display ? "x11,wayland" : "wayland"};
  }
  return {};
}

std::optional<WindowType> windowTypeNamed(std::string_view name) {
  if (name == "normal") return WindowType::normal;
  if (name == "desktop") return WindowType::desktop;
  if (name == "dock") return WindowType::dock;
  return std::nullopt;
}

std::string_view windowTypeName(WindowType type) {
  switch (type) {
    case WindowType::normal: return "normal";
    case WindowType::desktop: return "desktop";
    case WindowType::dock: return "dock";
  }
  return "normal";
}

DesktopManners desktopManners(std::string_view currentDesktop) {
  bool kde = false;
  while (!currentDesktop.empty()) {
    const std::size_t colon = currentDesktop.find(':');
    kde = kde || currentDesktop.substr(0, colon) == "KDE";
    currentDesktop = colon == std::string_view::npos ? std::string_view() : currentDesktop.substr(colon + 1);
  }
  // KWin takes a layer surface's namespace "desktop" and the X11 desktop type for the desktop
  // itself, which showing the desktop leaves in place. Elsewhere the namespace names us, for
  // the compositor's rules (sway's layer_effects, Hyprland's layerrule).
  if (kde) return {"desktop", WindowType::desktop};
  return {"pellora-widgets", WindowType::normal};
}

}  // namespace host::window
