// SPDX-License-Identifier: MIT
#include "Host/Window/StackedWindow.hpp"

#include <gdk/gdkx.h>

#include <cmath>

namespace host::window {
namespace {

// Maps the window type onto the hint an X11 window manager reads. The return after the switch
// covers a value outside the three enumerators, which gets a normal window.
GdkWindowTypeHint typeHint(WindowType type) {
  switch (type) {
    case WindowType::normal: return GDK_WINDOW_TYPE_HINT_NORMAL;
    case WindowType::desktop: return GDK_WINDOW_TYPE_HINT_DESKTOP;
    case WindowType::dock: return GDK_WINDOW_TYPE_HINT_DOCK;
  }
  return GDK_WINDOW_TYPE_HINT_NORMAL;
}

}  // namespace

// monitors_ binds a reference to the caller's vector, so that vector must outlive this window.
// dragsItself_ is computed from x11_, which is declared and so initialised before it. monitorName_
// starts as the chosen monitor's name and only configured() changes it.
StackedWindow::StackedWindow(GtkWindow* window, GtkWidget* area, const SurfacePlacement& placement,
                             const SurfaceManners& manners, Remember remember)
    : window_(window),
      area_(area),
      monitors_(*placement.monitors),
      monitorName_(placement.monitors->at(placement.monitor).name),
      remember_(std::move(remember)),
      x11_(GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window)))),
      dragsItself_(x11_ && manners.type != WindowType::normal) {
  // A desktop widget's manners, through the window manager's hints.
  if (x11_) gtk_window_set_type_hint(window_, typeHint(manners.type));
  // Unlike the type hint and the starting place, these hints are asked of every backend. Focus is
  // never accepted, so a click on the widget leaves the keyboard where it was.
  gtk_window_set_skip_taskbar_hint(window_, TRUE);
  gtk_window_set_skip_pager_hint(window_, TRUE);
  gtk_window_stick(window_);
  // setAbove always sets keep-above and keep-below as opposites, so the window sits in exactly one
  // of the two layers.
  setAbove(manners.above);
  gtk_window_set_accept_focus(window_, FALSE);
  if (x11_) placeAtStart(placement);
}

std::string StackedWindow::monitorName() const { return monitorName_; }

// The work areas are gathered afresh on each call. The size is the drawing area's requested size,
// not the window's current one.
ScreenPosition StackedWindow::onScreen(int x, int y) const {
  std::vector<ScreenArea> areas;
  for (const Monitor& m : monitors_) areas.push_back(workAreaOf(m.monitor));
  ScreenArea window = requestedSize(area_);
  window.x = x;
  window.y = y;
  return placeOnScreen(window, areas);
}

// Order of preference: a place relative to the chosen monitor's origin, then an older absolute
// place, then the work area's top left when the monitor was named. For example, a monitor at
// (1920, 0) with place (40, 30) asks for (1960, 30) before clamping.
void StackedWindow::placeAtStart(const SurfacePlacement& placement) {
  GdkMonitor* monitor = monitors_.at(placement.monitor).monitor;
  std::optional<ScreenPosition> at;
  if (placement.place) {
    const ScreenArea origin = geometryOf(monitor);
    at = onScreen(origin.x + placement.place->x, origin.y + placement.place->y);
  } else if (placement.olderPlace) {
    at = onScreen(placement.olderPlace->x, placement.olderPlace->y);
  } else if (placement.named) {
    const ScreenArea work = workAreaOf(monitor);
    at = ScreenPosition{work.x, work.y};
  }
  // Nothing remembered on a monitor nobody named: where the window manager puts it.
  if (at) gtk_window_move(window_, at->x, at->y);
}

void StackedWindow::setAbove(bool above) {
  gtk_window_set_keep_above(window_, above);
  gtk_window_set_keep_below(window_, !above);
}

ScreenPosition StackedWindow::position() const {
  int x = 0, y = 0;
  gtk_window_get_position(window_, &x, &y);
  return {x, y};
}

// Records the position right after showing, so configured() can tell the starting placement from a
// move. On Wayland placedAt_ stays empty.
void StackedWindow::shown() {
  if (x11_) placedAt_ = position();
}

// Wayland windows and normal X11 windows hand the drag to the window manager or compositor. The
// others note the pointer and window positions, rounded to whole pixels.
void StackedWindow::pressed(const GdkEventButton& event) {
  if (!dragsItself_) {
    gtk_window_begin_move_drag(window_, int(event.button), int(event.x_root), int(event.y_root),
                               event.time);
    return;
  }
  dragPointer_ = ScreenPosition{int(std::lround(event.x_root)), int(std::lround(event.y_root))};
  dragWindow_ = position();
}

// Returns false when no hand drag is under way, so the event goes on. Example: a drag begun with
// the pointer at (500, 300) and the window at (100, 50), with the pointer now at (520, 310), asks
// for (120, 60) before clamping.
bool StackedWindow::dragged(const GdkEventMotion& event) {
  if (!dragPointer_) return false;
  const ScreenPosition p =
      onScreen(dragWindow_.x + int(std::lround(event.x_root)) - dragPointer_->x,
               dragWindow_.y + int(std::lround(event.y_root)) - dragPointer_->y);
  gtk_window_move(window_, p.x, p.y);
  return true;
}

void StackedWindow::released() { dragPointer_.reset(); }

void StackedWindow::configured() {
  // A Wayland window's place is the compositor's, and not told.
  if (!x11_ || !gtk_widget_get_visible(GTK_WIDGET(window_))) return;
  const ScreenPosition at = position();
  // Where it was put at the start is no choice of the user's; a move is.
  if (placedAt_ == at) return;
  // The place is stored relative to the monitor's origin: a window at (2000, 40) on a monitor at
  // (1920, 0) is remembered as (80, 40). A monitor that nameOf cannot match gives an empty name,
  // and then nothing is remembered.
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gtk_widget_get_display(GTK_WIDGET(window_)),
                                                          gtk_widget_get_window(GTK_WIDGET(window_)));
  const std::string name = nameOf(monitor, monitors_);
  if (name.empty()) return;
  monitorName_ = name;
  const ScreenArea origin = geometryOf(monitor);
  remember_(name, {at.x - origin.x, at.y - origin.y});
}

void StackedWindow::present() {
  // gtk_get_current_event_time gives GDK_CURRENT_TIME when no event is being handled.
  gtk_window_present_with_time(window_, gtk_get_current_event_time());
}

}  // namespace host::window
