// SPDX-License-Identifier: MIT
#include "Host/Window/LayerSurface.hpp"

#include <gtk-layer-shell/gtk-layer-shell.h>

#include <algorithm>
#include <cmath>

namespace host::window {
namespace {

GtkLayerShellLayer layerFor(bool above) {
  return above ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_BOTTOM;
}

}  // namespace

LayerSurface::LayerSurface(GtkWindow* window, GtkWidget* area, const SurfacePlacement& placement,
                           const SurfaceManners& manners, Remember remember)
    : window_(window),
      area_(area),
      monitor_(placement.monitors->at(placement.monitor)),
      remember_(std::move(remember)) {
  gtk_layer_init_for_window(window_);
  gtk_layer_set_namespace(window_, manners.layerNamespace.c_str());
  gtk_layer_set_layer(window_, layerFor(manners.above));
  gtk_layer_set_monitor(window_, monitor_.monitor);
  gtk_layer_set_anchor(window_, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
  gtk_layer_set_anchor(window_, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
  gtk_layer_set_keyboard_mode(window_, GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
  // An older file's one place was a layer surface's margins too, on whichever monitor it was.
  const std::optional<MonitorPlace> place = placement.place ? placement.place : placement.olderPlace;
  setMargins(place ? onMonitor(place->x, place->y) : MonitorPlace{});
}

std::string LayerSurface::monitorName() const { return monitor_.name; }

MonitorPlace LayerSurface::onMonitor(int left, int top) const {
  ScreenArea work = workAreaOf(monitor_.monitor);
  const ScreenArea geometry = geometryOf(monitor_.monitor);
  // Margins count from the monitor's corner, not the desktop's.
  work.x -= geometry.x;
  work.y -= geometry.y;
  ScreenArea window = requestedSize(area_);
  window.x = left;
  window.y = top;
  const ScreenPosition p = placeOnScreen(window, {work});
  return {std::max(0, p.x), std::max(0, p.y)};  // a margin below 0 is refused
}

void LayerSurface::setMargins(MonitorPlace margins) {
  margins_ = margins;
  gtk_layer_set_margin(window_, GTK_LAYER_SHELL_EDGE_LEFT, margins_.x);
  gtk_layer_set_margin(window_, GTK_LAYER_SHELL_EDGE_TOP, margins_.y);
}

void LayerSurface::setAbove(bool above) { gtk_layer_set_layer(window_, layerFor(above)); }

void LayerSurface::pressed(const GdkEventButton& event) {
  // The pointer on the monitor is the surface's margin plus its place on the surface.
  dragPointer_ = MonitorPlace{int(std::lround(event.x)) + margins_.x,
                              int(std::lround(event.y)) + margins_.y};
  dragMargins_ = margins_;
}

bool LayerSurface::dragged(const GdkEventMotion& event) {
  if (!dragPointer_) return false;
  const int x = int(std::lround(event.x)) + margins_.x, y = int(std::lround(event.y)) + margins_.y;
  // Not past the edges of the monitor: out there it could not be dragged back.
  const MonitorPlace moved = onMonitor(dragMargins_.x + x - dragPointer_->x,
                                       dragMargins_.y + y - dragPointer_->y);
  if (moved == margins_) return true;
  setMargins(moved);
  remember_(monitor_.name, margins_);
  return true;
}

void LayerSurface::released() { dragPointer_.reset(); }

void LayerSurface::present() {
  // A layer surface has no stacking among windows to change; it is made visible if hidden.
  gtk_widget_show(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

}  // namespace host::window
