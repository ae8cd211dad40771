// SPDX-License-Identifier: MIT
#include "Host/Window/DesktopSurface.hpp"

#include "Host/Window/LayerSurface.hpp"
#include "Host/Window/StackedWindow.hpp"

namespace host::window {

// Chooses the type from `manners.layerShell` alone. The window, area and placement go unchanged to
// whichever constructor is chosen, and `remember` is moved into it.
std::unique_ptr<DesktopSurface> makeDesktopSurface(GtkWindow* window, GtkWidget* area,
                                                   const SurfacePlacement& placement,
                                                   const SurfaceManners& manners,
                                                   DesktopSurface::Remember remember) {
  if (manners.layerShell) {
    return std::make_unique<LayerSurface>(window, area, placement, manners, std::move(remember));
  }
  return std::make_unique<StackedWindow>(window, area, placement, manners, std::move(remember));
}

// Gives only the widget's size request, with the position left at 0, 0; callers such as
// LayerSurface::onMonitor set x and y themselves. A dimension with no request set comes back as
// GTK's -1.
ScreenArea requestedSize(GtkWidget* area) {
  int width = 0, height = 0;
  gtk_widget_get_size_request(area, &width, &height);
  return {0, 0, width, height};
}

}  // namespace host::window
