// SPDX-License-Identifier: MIT
#include "Host/Window/WidgetWindow.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <variant>

#include "Host/ControlPicture.hpp"
#include "Host/HostBundle.hpp"
#include "Host/PictureOptions.hpp"
#include "Host/Watch/ScheduledTimeline.hpp"
#include "Host/WidgetPicture.hpp"
#include "Host/Follow/MainLoopCallback.hpp"
#include "Platform/Foundation/Clock.hpp"
#include "Platform/Foundation/URLOpener.hpp"
#include "Platform/Render/ContextDrawing.hpp"
#include "Platform/Render/ControlTile.hpp"
#include "Platform/Render/Palette.hpp"
#include "Platform/WidgetKit/ControlActions.hpp"

namespace host::window {
namespace {

// How long the position must stay put before it is written down: a drag moves the window
// many times a second.
constexpr guint saveDelayMilliseconds = 500;

const char* const windowTitle = "Pellora";

void warn(const std::string& message) { reportCallbackFailure(message.c_str()); }

// Runs `body`, printing what it throws: a picture that cannot be built leaves the one before on
// screen, and the window goes on.
template <typename Body>
void guarded(Body&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    warn(e.what());
  }
}

}  // namespace

// saved_ starts as the loaded state, so close() writes only what changed since. The follower's
// callbacks rebuild the widget on a new entry and the controls on a change. A fatal failure sets
// failed_ and closes with "error".
WidgetWindow::WidgetWindow(WindowSettings settings, WindowEvents& events)
    : settings_(std::move(settings)),
      events_(events),
      saved_(settings_.loaded),
      handlers_(settings_.userEnvironment, [](const std::string& m) { warn(m); }) {
  // A desktop appearance is followed only when no scheme was fixed. A change rebuilds both lists,
  // since both are drawn in scheme().
  if (!settings_.scheme) {
    appearance_ = std::make_unique<DesktopAppearance>([this] {
      guarded([this] {
        rebuildWidget();
        rebuildControls();
      });
    });
  }
  follower_ = std::make_unique<TimelineFollower>(
      settings_.placeholder,
      [this](const wk::AnyEntry&, fnd::Date) { guarded([this] { rebuildWidget(); }); },
      [this] { guarded([this] { rebuildControls(); }); },
      [](const std::string& m) { warn(m); },
      [this](const std::string& m) {
        warn(m);
        failed_ = true;
        close("error");
      });
  events_.onFailure([this] { close("standard output closed"); });
  menu_ = std::make_unique<WidgetMenu>(WidgetMenu::Choices{
      [this](wk::WidgetFamily f) { setFamily(f); }, [this](bool on) { setControls(on); },
      [this](bool on) { setAbove(on); }, [this] { close("quit"); }});
  buildWindow();
  syncMenu();
}

// The follower goes first so that no callback rebuilds into a half-torn window. The save timer is
// removed because it holds this. The surface, which holds the GtkWindow, goes before the window is
// destroyed.
WidgetWindow::~WidgetWindow() {
  follower_.reset();
  if (saveTimer_ != 0) g_source_remove(saveTimer_);
  surface_.reset();
  menu_.reset();
  if (window_ != nullptr) gtk_widget_destroy(window_);
}

void WidgetWindow::buildWindow() {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* w = GTK_WINDOW(window_);
  gtk_window_set_title(w, windowTitle);
  gtk_window_set_decorated(w, FALSE);
  gtk_window_set_resizable(w, FALSE);
  gtk_widget_set_app_paintable(window_, TRUE);

  // Transparent corners need a visual with alpha and a compositor that honours it; without
  // one, transparent pixels would show black, so the desktop's backdrop colour stands in.
  GdkScreen* screen = gtk_widget_get_screen(window_);
  // alpha_ is decided once here. drawPicture and rebuildWidget both read it.
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
      rgba != nullptr && gdk_screen_is_composited(screen)) {
    gtk_widget_set_visual(window_, rgba);
    alpha_ = true;
  }

  area_ = gtk_drawing_area_new();
  // Motion is reported only while button 1 is down, which is all a drag needs.
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_BUTTON1_MOTION_MASK);
  gtk_container_add(GTK_CONTAINER(window_), area_);
  g_signal_connect(area_, "draw", gtkCallback<&WidgetWindow::onDraw>(), this);
  g_signal_connect(area_, "button-press-event", gtkCallback<&WidgetWindow::onButtonPress>(), this);
  g_signal_connect(area_, "button-release-event", gtkCallback<&WidgetWindow::onButtonRelease>(), this);
  g_signal_connect(area_, "motion-notify-event", gtkCallback<&WidgetWindow::onMotion>(), this);
  g_signal_connect(window_, "configure-event", gtkCallback<&WidgetWindow::onConfigure>(), this);
  g_signal_connect(window_, "delete-event", gtkCallback<&WidgetWindow::onDelete>(), this);
  g_signal_connect(window_, "notify::scale-factor", gtkCallback<&WidgetWindow::onScaleFactor>(), this);
  // The size is requested before the surface is made and before the first show.
  relayout();

  const std::string& monitor = settings_.monitors.at(settings_.monitor).name;
  // The remembered place relative to this monitor comes first. An absolute x and y are used as the
  // older place only when both are present.
  SurfacePlacement placement{&settings_.monitors, settings_.monitor, settings_.monitorNamed,
                             placeOn(settings_.remembered, monitor), std::nullopt};
  if (settings_.remembered.x && settings_.remembered.y) {
    placement.olderPlace = MonitorPlace{*settings_.remembered.x, *settings_.remembered.y};
  }
  // Moves the surface reports go to remember(), which delays the save.
  surface_ = makeDesktopSurface(w, area_, placement, settings_.manners,
                                [this](const std::string& m, MonitorPlace p) { remember(m, p); });
}

void WidgetWindow::syncMenu() {
  menu_->show(settings_.family, settings_.controls, settings_.manners.above);
}

void WidgetWindow::show() {
  // The follower starts and the controls are built before showing, so the first frame can carry
  // both.
  follower_->start(settings_.family);
  rebuildControls();
  gtk_widget_show_all(window_);
  // The frame clock exists once show_all has realised the window, so after-paint can only be
  // connected here.
  g_signal_connect(gtk_widget_get_frame_clock(window_), "after-paint",
                   gtkCallback<&WidgetWindow::onAfterPaint>(), this);
  surface_->shown();
}

void WidgetWindow::present() {
  surface_->present();
  events_.presented();
}

// closed_ makes a second close, for example quit and then delete, do nothing. A pending delayed
// save is cancelled and written at once before the main loop ends.
void WidgetWindow::close(const std::string& why) {
  if (closed_) return;
  closed_ = true;
  events_.stop(why);
  if (saveTimer_ != 0) g_source_remove(saveTimer_);
  saveTimer_ = 0;
  // A position not yet written, or a family chosen with --family and never changed since.
  if (settings_.remembered != saved_) saveState();
  gtk_main_quit();
}

// Marks the failure and saves as close() does, but without gtk_main_quit; the reason goes out
// through warn.
void WidgetWindow::lost(const std::string& why) {
  if (closed_) return;
  closed_ = true;
  failed_ = true;
  events_.stop("display lost");
  if (settings_.remembered != saved_) saveState();
  warn("lost the display: " + why);
}

ui::ColorScheme WidgetWindow::scheme() const {
  if (settings_.scheme) return *settings_.scheme;
  return appearance_ ? appearance_->scheme() : ui::ColorScheme::light;
}

int WidgetWindow::deviceScale() const {
  // Once realised, the window's own scale factor is used.
  if (window_ != nullptr && gtk_widget_get_realized(window_)) return gtk_widget_get_scale_factor(window_);
  // Before it is on screen: the scale of the monitor it is to be on.
  return gdk_monitor_get_scale_factor(settings_.monitors.at(settings_.monitor).monitor);
}

// A scale fixed in the settings overrides the device's. With 1.5 set and a device scale of 2, a
// point is 1.5 pixels.
double WidgetWindow::pixelsPerPoint() const { return settings_.scale.value_or(deviceScale()); }

ui::Point WidgetWindow::pointAt(double x, double y) const {
  // Event coordinates are in GTK's units, deviceScale() pixels each.
  const double pointsPerUnit = deviceScale() / pixelsPerPoint();
  return {x * pointsPerUnit, y * pointsPerUnit};
}

void WidgetWindow::relayout() {
  // Controls take room only when they are both asked for and offered. Example: 100 by 50 points at
  // 0.75 units per point requests 75 by 38, since lround takes 37.5 away from zero.
  layout_ = windowLayout(settings_.family, settings_.controls && controlsOffered_);
  const double unitsPerPoint = pixelsPerPoint() / deviceScale();
  const int width = int(std::lround(layout_.size.width * unitsPerPoint));
  const int height = int(std::lround(layout_.size.height * unitsPerPoint));
  gtk_widget_set_size_request(area_, width, height);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
  // shownOwed_ makes the next painted frame report the new size. Dropping the picture forces it to
  // be drawn again at that size.
  shownOwed_ = true;
  picture_.drop();
  gtk_widget_queue_draw(area_);
}

void WidgetWindow::rebuildWidget() {
  const wk::AnyEntry* entry = follower_->shown();
  // Until the follower has an entry, the picture keeps whatever it showed.
  if (entry == nullptr) return;
  render::WidgetRendering rendering = widgetRendering(settings_.family, scheme(), render::Format::png,
                                                      pixelsPerPoint());
  rendering.tile.backdropMargin = 0;
  rendering.tile.transparentBackdrop = alpha_;
  // The view judges staleness by the clock when its body is built, just after this reading.
  const fnd::Date at = fnd::Clock::now();
  widgetList_ = render::widgetDisplayList(widgetView(*entry), rendering, measurer_);
  const pellora::Entry& e = entryOf(*entry);
  // The drawn report waits for onAfterPaint, after the frame is on screen.
  drawnOwed_ = Drawn{e.date, e.percent, watch::dimmedAt(*entry, at)};
  picture_.drop();
  if (area_ != nullptr) gtk_widget_queue_draw(area_);
}

void WidgetWindow::rebuildControls() {
  controlLists_.clear();
  // With controls switched off, the lists stay empty and nothing is relaid out.
  if (!settings_.controls) return;
  const bool wasOffered = controlsOffered_;
  // Any runtime_error from any control drops all of them. The warning is given only when controls
  // were offered before this call, so a failure that persists is reported once.
  try {
    for (std::string_view name : controlNames) {
      // A toggle's state comes from its value provider, read afresh.
      const render::ControlTile tile = controlTile(name, std::nullopt);
      if (tile.isOn) toggleStates_[name] = *tile.isOn;
      controlLists_[name] = render::controlTileDisplayList(tile, scheme(), measurer_, false);
    }
    controlsOffered_ = true;
  } catch (const std::runtime_error& e) {
    if (wasOffered) warn(std::string(e.what()) + ": no controls are shown");
    controlLists_.clear();
    controlsOffered_ = false;
  }
  // The layout depends on whether controls are offered, so a change in that needs a new size.
  if (wasOffered != controlsOffered_) relayout();
  picture_.drop();
  if (area_ != nullptr) gtk_widget_queue_draw(area_);
}

void WidgetWindow::drawPicture(cairo_t* cr) const {
  const ui::ColorScheme shownScheme = scheme();
  // With alpha, the picture is cleared to transparent. Without it, the scheme's backdrop colour
  // fills it.
  if (alpha_) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  } else {
    const render::RGBA b = render::backdrop(shownScheme);
    cairo_set_source_rgba(cr, b.r, b.g, b.b, b.a);
    cairo_paint(cr);
  }
  // GTK's context is in its units, deviceScale() pixels each; the pictures are in points.
  const double unitsPerPoint = pixelsPerPoint() / deviceScale();
  cairo_scale(cr, unitsPerPoint, unitsPerPoint);
  cairo_save(cr);
  cairo_translate(cr, layout_.widget.x, layout_.widget.y);
  render::drawOnContext(cr, widgetList_);
  cairo_restore(cr);
  const ui::Rect inCanvas = render::controlTileGeometry().tile;
  for (const ControlFrame& c : layout_.controls) {
    const auto list = controlLists_.find(c.name);
    if (list == controlLists_.end()) continue;
    cairo_save(cr);
    // Each control's list is drawn in its own canvas, where the tile does not start at zero.
    // Example: a tile at (4, 4) in its canvas with a frame at (120, 10) translates by (116, 6).
    cairo_translate(cr, c.tile.x - inCanvas.x, c.tile.y - inCanvas.y);
    render::drawOnContext(cr, list->second);
    cairo_restore(cr);
  }
}

void WidgetWindow::press(std::string_view control) {
  const std::string kind = controlKind(control);
  const std::optional<wk::StaticControlConfiguration> configuration = offeredControl(kind);
  // A control that is not offered ignores the press.
  if (!configuration) return;
  // The toggle flips from the state it shows, as a control surface's switch does.
  const wk::ControlTemplate shown = configuration->currentTemplate().get();
  std::optional<fnd::URL> url;
  if (const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&shown)) {
    const auto state = toggleStates_.find(control);
    // toggleStates_ holds the state last read by rebuildControls; when a control has none, the
    // template's own state is used.
    const bool on = state != toggleStates_.end() ? state->second : toggle->isOn;
    url = wk::flip(*toggle, !on).get();
  } else {
    url = wk::press(std::get<wk::ControlWidgetButton>(shown)).get();
  }
  if (!url) {
    warn("the control's intent asked to open nothing");
    return;
  }
  // The press is reported before the URL is opened, so it is reported even when opening fails.
  events_.pressed(control, url->absoluteString());
  open(*url);
}

void WidgetWindow::open(const fnd::URL& url) {
  // An empty openWith means the system default opener. A failure to open is only warned about.
  const fnd::URLOpener opener = settings_.openWith.empty()
                                    ? fnd::URLOpener::systemDefault()
                                    : fnd::URLOpener::handler(settings_.openWith);
  try {
    handlers_.open(opener, url);
  } catch (const fnd::URLOpenError& e) {
    warn(e.what());
  }
}

void WidgetWindow::passOn(int signal) { handlers_.passOn(signal); }

void WidgetWindow::setFamily(wk::WidgetFamily family) {
  // The family is saved at once rather than after the delay, and only when it actually changes.
  if (family == settings_.family) return;
  settings_.family = family;
  follower_->setFamily(family);
  relayout();
  rebuildWidget();
  syncMenu();
  settings_.remembered.family = std::string(familyName(family));
  saveState();
}

void WidgetWindow::setControls(bool controls) {
  if (controls == settings_.controls) return;
  settings_.controls = controls;
  // offered is assumed first so that rebuildControls sees a change, relays out, and warns if the
  // controls then fail. The controls setting is not written to the state file.
  controlsOffered_ = true;
  rebuildControls();
  relayout();
  syncMenu();
}

void WidgetWindow::onAfterPaint(GdkFrameClock*) {
  // painted_ is set by onDraw, so reports follow only a frame that was actually painted, and only
  // when something is owed.
  if (!painted_ || (!shownOwed_ && !drawnOwed_)) return;
  painted_ = false;
  // The frame has gone out to the display; once the display has answered, it has also drawn
  // it, and another program that looks at the screen sees the new picture.
  gdk_display_sync(gtk_widget_get_display(window_));
  if (shownOwed_) {
    shownOwed_ = false;
    events_.shown(familyName(settings_.family), pixelsPerPoint(), layout_, surface_->kind(),
                  surface_->monitorName());
  }
  if (drawnOwed_) {
    events_.drawn(drawnOwed_->date, drawnOwed_->percent, drawnOwed_->stale);
    drawnOwed_.reset();
  }
}

void WidgetWindow::setAbove(bool above) {
  // The above setting changes settings_.manners only, not settings_.remembered, so it is not
  // saved.
  settings_.manners.above = above;
  surface_->setAbove(above);
  syncMenu();
}

void WidgetWindow::remember(const std::string& monitor, MonitorPlace place) {
  // An unchanged place neither restarts the timer nor saves. Each change restarts the 500 ms
  // timer, so a drag is written once, after it stops.
  if (settings_.remembered.monitor == monitor && placeOn(settings_.remembered, monitor) == place) {
    return;
  }
  rememberPlace(settings_.remembered, monitor, place);
  if (saveTimer_ != 0) g_source_remove(saveTimer_);
  saveTimer_ = g_timeout_add(saveDelayMilliseconds, sourceCallback<&WidgetWindow::onSaveTimeout>(), this);
}

void WidgetWindow::saveState() {
  try {
    saveWindowState(settings_.remembered, settings_.stateFile);
    // saved_ advances only on success, so after a failed write close() tries again, since
    // remembered still differs.
    saved_ = settings_.remembered;
  } catch (const std::exception& e) {
    warn("cannot remember the window's place in " + settings_.stateFile.string() + ": " + e.what());
  }
}

gboolean WidgetWindow::onSaveTimeout() {
  // Cleared first because G_SOURCE_REMOVE removes the source, and close() and the destructor test
  // saveTimer_ before removing it.
  saveTimer_ = 0;
  saveState();
  return G_SOURCE_REMOVE;
}

gboolean WidgetWindow::onDraw(GtkWidget*, cairo_t* cr) {
  // Most frames show the picture of the last one (an expose, a move): it is kept, and drawn
  // again only when its content changed.
  const int scale = deviceScale();
  picture_.paint(cr, gtk_widget_get_allocated_width(area_) * scale,
                 gtk_widget_get_allocated_height(area_) * scale, scale, alpha_,
                 [this](cairo_t* pictureCr) { drawPicture(pictureCr); });
  painted_ = true;
  return TRUE;
}

gboolean WidgetWindow::onButtonPress(GtkWidget*, GdkEventButton* event) {
  // A double click also sends GDK_2BUTTON_PRESS after its two presses; returning TRUE swallows it.
  if (event->type != GDK_BUTTON_PRESS) return TRUE;  // double clicks come as two presses too
  if (event->button == GDK_BUTTON_SECONDARY) {
    menu_->popUp(reinterpret_cast<GdkEvent*>(event));
    return TRUE;
  }
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  // A press on a control is held for the release. A press elsewhere starts a drag.
  pressedControl_ = controlAt(layout_, pointAt(event->x, event->y));
  if (!pressedControl_) surface_->pressed(*event);
  return TRUE;
}

gboolean WidgetWindow::onButtonRelease(GtkWidget*, GdkEventButton* event) {
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  // Every primary release ends any hand drag, even one that did not begin on the widget.
  surface_->released();
  const std::optional<std::string_view> pressed = pressedControl_;
  pressedControl_.reset();
  // A click is a press and a release on the same control; sliding off cancels it.
  if (pressed && controlAt(layout_, pointAt(event->x, event->y)) == pressed) press(*pressed);
  return TRUE;
}

gboolean WidgetWindow::onMotion(GtkWidget*, GdkEventMotion* event) {
  return surface_->dragged(*event);
}

gboolean WidgetWindow::onConfigure(GtkWidget*, GdkEventConfigure*) {
  // FALSE lets GTK's own configure handling go on.
  surface_->configured();
  return FALSE;
}

gboolean WidgetWindow::onDelete(GtkWidget*, GdkEvent*) {
  // TRUE keeps GTK from destroying the window; close() ends the main loop and the destructor
  // destroys it.
  close("closed");
  return TRUE;
}

void WidgetWindow::onScaleFactor(GObject*, GParamSpec*) {
  // A new scale needs a new size request and a widget picture in the new pixels.
  relayout();
  rebuildWidget();
}

}  // namespace host::window
