// SPDX-License-Identifier: MIT
#pragma once
// How the widget's window is on the desktop. One type per way of being there, each owning its
// set-up, its placement on a monitor, its drag and the place it tells to remember:
//   LayerSurface   a layer surface of a Wayland compositor with the layer shell (sway,
//                  Hyprland, KDE): on the bottom layer (the top one when kept above), placed
//                  by its margins from the monitor's top left corner, dragged by moving them.
//   StackedWindow  a window among the others, with a widget's manners asked of the window
//                  manager (kept below, on every workspace, out of the task bar and pager; of the
//                  chosen X11 type), placed and dragged as the window manager allows; on a
//                  Wayland compositor without the layer shell, where none of that can be asked,
//                  a plain window.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Window/DisplayChoice.hpp"
#include "Host/Window/Monitors.hpp"
#include "Host/Window/WindowState.hpp"

namespace host::window {

struct SurfacePlacement {
  const std::vector<Monitor>* monitors = nullptr;  // the display's, outliving the surface
  std::size_t monitor = 0;                         // the one to be on
  bool named = false;                              // --monitor named it
  std::optional<MonitorPlace> place;               // remembered on that monitor
  std::optional<MonitorPlace> olderPlace;          // an older file's one place, desktop units
};

struct SurfaceManners {
  bool layerShell = false;  // the compositor offers it
  bool above = false;
  WindowType type = WindowType::normal;  // X11's window type
  std::string layerNamespace;
};

class DesktopSurface {
 public:
  // The window was moved by the user to `place` on the monitor named `monitor`.
  using Remember = std::function<void(const std::string& monitor, MonitorPlace place)>;

  virtual ~DesktopSurface() = default;
  // "layer-shell", "x11" or "wayland" (the plain window).
  virtual std::string_view kind() const = 0;
  // The monitor it is on, by name.
  virtual std::string monitorName() const = 0;
  virtual void setAbove(bool above) = 0;
  // The window is on screen now.
  virtual void shown() {}
  // A press of the primary button where nothing else takes it: a drag may begin.
  virtual void pressed(const GdkEventButton& event) = 0;
  // The pointer moved with the button down; true when it moved the window.
  virtual bool dragged(const GdkEventMotion&) { return false; }
  virtual void released() {}
  // The window manager moved or sized the window.
  virtual void configured() {}
  // Brings the window before the user, as far as its kind allows.
  virtual void present() = 0;
};

// The way `window` (its content `area`, sized already) can be on this display.
std::unique_ptr<DesktopSurface> makeDesktopSurface(GtkWindow* window, GtkWidget* area,
                                                   const SurfacePlacement& placement,
                                                   const SurfaceManners& manners,
                                                   DesktopSurface::Remember remember);

// The size `area` asked for, in desktop units.
ScreenArea requestedSize(GtkWidget* area);

}  // namespace host::window
