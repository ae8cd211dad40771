// SPDX-License-Identifier: MIT
#include "Host/Window/WidgetWindow.hpp"

#include <gtk-layer-shell/gtk-layer-shell.h>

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

void report(const std::string& message) {
  std::cout.flush();
  std::cerr << "pellora-widgets: " << message << '\n';
}

// Runs `body`, printing what it throws: an exception must not cross GTK's C frames.
template <typename Body>
void guarded(Body&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    report(e.what());
  }
}

}  // namespace

WidgetWindow::WidgetWindow(WindowSettings settings, WindowEvents& events)
    : settings_(std::move(settings)),
      events_(events),
      saved_(settings_.loaded),
      handlers_(settings_.userEnvironment, [](const std::string& m) { report(m); }) {
  if (!settings_.scheme) {
    appearance_ = std::make_unique<DesktopAppearance>([this] {
      guarded([this] {
        rebuildWidget();
        rebuildControls();
      });
    });
  }
  // A picture that cannot be built leaves the one before on screen, and the following goes on.
  follower_ = std::make_unique<TimelineFollower>(
      settings_.placeholder,
      [this](const wk::AnyEntry&, fnd::Date) { guarded([this] { rebuildWidget(); }); },
      [this] { guarded([this] { rebuildControls(); }); },
      [this](const std::string& m) { warn(m); },
      [this](const std::string& m) {
        warn(m);
        failed_ = true;
        close("error");
      });
  events_.onFailure([this] { close("standard output closed"); });
  buildWindow();
  buildMenu();
}

WidgetWindow::~WidgetWindow() {
  follower_.reset();
  if (saveTimer_ != 0) g_source_remove(saveTimer_);
  if (menu_ != nullptr) gtk_widget_destroy(menu_);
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
  if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
      rgba != nullptr && gdk_screen_is_composited(screen)) {
    gtk_widget_set_visual(window_, rgba);
    alpha_ = true;
  }

  layerShell_ = gtk_layer_is_supported();
  if (layerShell_) {
    gtk_layer_init_for_window(w);
    gtk_layer_set_namespace(w, "pellora-widgets");
    gtk_layer_set_layer(w, settings_.above ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_BOTTOM);
    gtk_layer_set_anchor(w, GTK_LAYER_SHELL_EDGE_LEFT, TRUE);
    gtk_layer_set_anchor(w, GTK_LAYER_SHELL_EDGE_TOP, TRUE);
    gtk_layer_set_keyboard_mode(w, GTK_LAYER_SHELL_KEYBOARD_MODE_NONE);
  } else {
    // A desktop widget's manners, through the window manager's hints.
    gtk_window_set_skip_taskbar_hint(w, TRUE);
    gtk_window_set_skip_pager_hint(w, TRUE);
    gtk_window_stick(w);
    gtk_window_set_keep_above(w, settings_.above);
    gtk_window_set_keep_below(w, !settings_.above);
    gtk_window_set_accept_focus(w, FALSE);
  }

  area_ = gtk_drawing_area_new();
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_BUTTON1_MOTION_MASK);
  gtk_container_add(GTK_CONTAINER(window_), area_);
  g_signal_connect(area_, "draw", G_CALLBACK(&WidgetWindow::onDraw), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(&WidgetWindow::onButtonPress), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(&WidgetWindow::onButtonRelease), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(&WidgetWindow::onMotion), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&WidgetWindow::onConfigure), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&WidgetWindow::onDelete), this);
  g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(&WidgetWindow::onScaleFactor), this);
  relayout();
  placeRemembered();
}

std::vector<ScreenArea> WidgetWindow::workAreas(GdkMonitor* only) const {
  std::vector<ScreenArea> areas;
  GdkDisplay* display = gtk_widget_get_display(window_);
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    if (only != nullptr && monitor != only) continue;
    GdkRectangle r{};
    gdk_monitor_get_workarea(monitor, &r);
    // A layer surface's margins count from its output's corner, not the desktop's.
    if (layerShell_) r.x = r.y = 0;
    areas.push_back({r.x, r.y, r.width, r.height});
  }
  return areas;
}

ScreenPosition WidgetWindow::onScreen(int x, int y, GdkMonitor* only) const {
  int width = 0, height = 0;
  gtk_widget_get_size_request(area_, &width, &height);
  ScreenPosition p = placeOnScreen({x, y, width, height}, workAreas(only));
  if (layerShell_) p = {std::max(0, p.x), std::max(0, p.y)};  // a margin below 0 is refused
  return p;
}

void WidgetWindow::placeRemembered() {
  if (!settings_.remembered.x || !settings_.remembered.y) return;
  const ScreenPosition p = onScreen(*settings_.remembered.x, *settings_.remembered.y);
  if (layerShell_) {
    left_ = p.x;
    top_ = p.y;
    gtk_layer_set_margin(GTK_WINDOW(window_), GTK_LAYER_SHELL_EDGE_LEFT, left_);
    gtk_layer_set_margin(GTK_WINDOW(window_), GTK_LAYER_SHELL_EDGE_TOP, top_);
  } else {
    gtk_window_move(GTK_WINDOW(window_), p.x, p.y);
  }
}

void WidgetWindow::buildMenu() {
  menu_ = gtk_menu_new();
  g_object_ref_sink(menu_);
  auto add = [this](GtkWidget* item, const std::string& name, auto action) {
    menuItems_[name] = item;
    g_signal_connect(item, "activate", G_CALLBACK(+action), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
  };
  GSList* group = nullptr;
  for (wk::WidgetFamily family : desktopFamilies) {
    const std::string name(familyName(family));
    std::string label = name;
    label[0] = char(std::toupper(static_cast<unsigned char>(label[0])));
    GtkWidget* item = gtk_radio_menu_item_new_with_label(group, label.c_str());
    group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(item));
    menuItems_[name] = item;
    g_object_set_data(G_OBJECT(item), "family", GINT_TO_POINTER(int(family)));
    g_signal_connect(item, "toggled", G_CALLBACK(+[](GtkCheckMenuItem* i, gpointer self) {
      auto* window = static_cast<WidgetWindow*>(self);
      if (window->updatingMenu_ || !gtk_check_menu_item_get_active(i)) return;
      guarded([&] {
        window->setFamily(wk::WidgetFamily(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(i), "family"))));
      });
    }), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item);
  }
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), gtk_separator_menu_item_new());
  add(gtk_check_menu_item_new_with_label("Controls"), "controls",
      [](GtkCheckMenuItem* i, gpointer self) {
        auto* window = static_cast<WidgetWindow*>(self);
        if (window->updatingMenu_) return;
        guarded([&] { window->setControls(gtk_check_menu_item_get_active(i)); });
      });
  add(gtk_check_menu_item_new_with_label("Keep Above Other Windows"), "above",
      [](GtkCheckMenuItem* i, gpointer self) {
        auto* window = static_cast<WidgetWindow*>(self);
        if (window->updatingMenu_) return;
        guarded([&] { window->setAbove(gtk_check_menu_item_get_active(i)); });
      });
  gtk_menu_shell_append(GTK_MENU_SHELL(menu_), gtk_separator_menu_item_new());
  add(gtk_menu_item_new_with_label("Quit"), "quit",
      [](GtkMenuItem*, gpointer self) { static_cast<WidgetWindow*>(self)->close("quit"); });
  gtk_widget_show_all(menu_);
  syncMenu();
}

void WidgetWindow::syncMenu() {
  updatingMenu_ = true;
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(menuItems_.at(std::string(familyName(settings_.family)))), TRUE);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(menuItems_.at("controls")), settings_.controls);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(menuItems_.at("above")), settings_.above);
  updatingMenu_ = false;
}

void WidgetWindow::show() {
  follower_->start(settings_.family);
  rebuildControls();
  gtk_widget_show_all(window_);
  g_signal_connect(gtk_widget_get_frame_clock(window_), "after-paint",
                   G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                     guarded([&] { static_cast<WidgetWindow*>(self)->reportFrame(); });
                   }),
                   this);
  if (!layerShell_) {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
    placedAt_ = ui::Point{double(x), double(y)};
  }
}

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

ui::ColorScheme WidgetWindow::scheme() const {
  if (settings_.scheme) return *settings_.scheme;
  return appearance_ ? appearance_->scheme() : ui::ColorScheme::light;
}

int WidgetWindow::deviceScale() const {
  if (window_ != nullptr && gtk_widget_get_realized(window_)) return gtk_widget_get_scale_factor(window_);
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  return monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
}

double WidgetWindow::pixelsPerPoint() const { return settings_.scale.value_or(deviceScale()); }

ui::Point WidgetWindow::pointAt(double x, double y) const {
  // Event coordinates are in GTK's units, deviceScale() pixels each.
  const double pointsPerUnit = deviceScale() / pixelsPerPoint();
  return {x * pointsPerUnit, y * pointsPerUnit};
}

void WidgetWindow::relayout() {
  layout_ = windowLayout(settings_.family, settings_.controls && controlsOffered_);
  const double unitsPerPoint = pixelsPerPoint() / deviceScale();
  const int width = int(std::lround(layout_.size.width * unitsPerPoint));
  const int height = int(std::lround(layout_.size.height * unitsPerPoint));
  gtk_widget_set_size_request(area_, width, height);
  gtk_window_resize(GTK_WINDOW(window_), width, height);
  shownOwed_ = true;
  picture_.drop();
  gtk_widget_queue_draw(area_);
}

void WidgetWindow::rebuildWidget() {
  const wk::AnyEntry* entry = follower_->shown();
  if (entry == nullptr) return;
  render::WidgetRendering rendering = widgetRendering(settings_.family, scheme(), render::Format::png,
                                                      pixelsPerPoint());
  rendering.tile.backdropMargin = 0;
  rendering.tile.transparentBackdrop = alpha_;
  // The view judges staleness by the clock when its body is built, just after this reading.
  const fnd::Date at = fnd::Clock::now();
  widgetList_ = render::widgetDisplayList(widgetView(*entry), rendering, measurer_);
  const pellora::Entry& e = entryOf(*entry);
  drawnOwed_ = Drawn{e.date, e.percent, watch::dimmedAt(*entry, at)};
  picture_.drop();
  if (area_ != nullptr) gtk_widget_queue_draw(area_);
}

void WidgetWindow::rebuildControls() {
  controlLists_.clear();
  if (!settings_.controls) return;
  const bool wasOffered = controlsOffered_;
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
  if (wasOffered != controlsOffered_) relayout();
  picture_.drop();
  if (area_ != nullptr) gtk_widget_queue_draw(area_);
}

void WidgetWindow::draw(cairo_t* cr) {
  // Most frames show the picture of the last one (an expose, a move): it is kept, and drawn
  // again only when its content changed.
  const int scale = deviceScale();
  picture_.paint(cr, gtk_widget_get_allocated_width(area_) * scale,
                 gtk_widget_get_allocated_height(area_) * scale, scale, alpha_,
                 [this](cairo_t* pictureCr) { drawPicture(pictureCr); });
  painted_ = true;
}

void WidgetWindow::drawPicture(cairo_t* cr) const {
  const ui::ColorScheme shownScheme = scheme();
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
    cairo_translate(cr, c.tile.x - inCanvas.x, c.tile.y - inCanvas.y);
    render::drawOnContext(cr, list->second);
    cairo_restore(cr);
  }
}

void WidgetWindow::reportFrame() {
  if (!painted_ || (!shownOwed_ && !drawnOwed_)) return;
  painted_ = false;
  // The frame has gone out to the display; once the display has answered, it has also drawn
  // it, and another program that looks at the screen sees the new picture.
  gdk_display_sync(gtk_widget_get_display(window_));
  if (shownOwed_) {
    shownOwed_ = false;
    events_.shown(familyName(settings_.family), pixelsPerPoint(), layout_);
  }
  if (drawnOwed_) {
    events_.drawn(drawnOwed_->date, drawnOwed_->percent, drawnOwed_->stale);
    drawnOwed_.reset();
  }
}

void WidgetWindow::press(std::string_view control) {
  const std::string kind = controlKind(control);
  const std::optional<wk::StaticControlConfiguration> configuration = offeredControl(kind);
  if (!configuration) return;
  // The toggle flips from the state it shows, as a control surface's switch does.
  const wk::ControlTemplate shown = configuration->currentTemplate().get();
  std::optional<fnd::URL> url;
  if (const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&shown)) {
    const auto state = toggleStates_.find(control);
    const bool on = state != toggleStates_.end() ? state->second : toggle->isOn;
    url = wk::flip(*toggle, !on).get();
  } else {
    url = wk::press(std::get<wk::ControlWidgetButton>(shown)).get();
  }
  if (!url) {
    warn("the control's intent asked to open nothing");
    return;
  }
  events_.pressed(control, url->absoluteString());
  open(*url);
}

void WidgetWindow::open(const fnd::URL& url) {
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
  controlsOffered_ = true;
  rebuildControls();
  relayout();
  syncMenu();
}

void WidgetWindow::setAbove(bool above) {
  settings_.above = above;
  if (layerShell_) {
    gtk_layer_set_layer(GTK_WINDOW(window_),
                        above ? GTK_LAYER_SHELL_LAYER_TOP : GTK_LAYER_SHELL_LAYER_BOTTOM);
  } else {
    gtk_window_set_keep_above(GTK_WINDOW(window_), above);
    gtk_window_set_keep_below(GTK_WINDOW(window_), !above);
  }
  syncMenu();
}

void WidgetWindow::rememberPosition(int x, int y) {
  if (settings_.remembered.x == x && settings_.remembered.y == y) return;
  settings_.remembered.x = x;
  settings_.remembered.y = y;
  if (saveTimer_ != 0) g_source_remove(saveTimer_);
  saveTimer_ = g_timeout_add(saveDelayMilliseconds, &WidgetWindow::onSaveTimeout, this);
}

void WidgetWindow::saveState() {
  try {
    saveWindowState(settings_.remembered, settings_.stateFile);
    saved_ = settings_.remembered;
  } catch (const std::exception& e) {
    warn("cannot remember the window's place in " + settings_.stateFile.string() + ": " + e.what());
  }
}

void WidgetWindow::warn(const std::string& message) const { report(message); }

gboolean WidgetWindow::onSaveTimeout(gpointer self) {
  auto* window = static_cast<WidgetWindow*>(self);
  window->saveTimer_ = 0;
  window->saveState();
  return G_SOURCE_REMOVE;
}

gboolean WidgetWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  guarded([&] { static_cast<WidgetWindow*>(self)->draw(cr); });
  return TRUE;
}

gboolean WidgetWindow::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* window = static_cast<WidgetWindow*>(self);
  if (event->type != GDK_BUTTON_PRESS) return TRUE;  // double clicks come as two presses too
  if (event->button == GDK_BUTTON_SECONDARY) {
    gtk_menu_popup_at_pointer(GTK_MENU(window->menu_), reinterpret_cast<GdkEvent*>(event));
    return TRUE;
  }
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  window->pressedControl_ = controlAt(window->layout_, window->pointAt(event->x, event->y));
  if (window->pressedControl_) return TRUE;
  if (window->layerShell_) {
    // A layer surface is placed by its margins: the drag moves them.
    window->dragStart_ = ui::Point{event->x + window->left_, event->y + window->top_};
    window->dragLeft_ = window->left_;
    window->dragTop_ = window->top_;
  } else {
    gtk_window_begin_move_drag(GTK_WINDOW(window->window_), int(event->button), int(event->x_root),
                               int(event->y_root), event->time);
  }
  return TRUE;
}

gboolean WidgetWindow::onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* window = static_cast<WidgetWindow*>(self);
  if (event->button != GDK_BUTTON_PRIMARY) return FALSE;
  window->dragStart_.reset();
  const std::optional<std::string_view> pressed = window->pressedControl_;
  window->pressedControl_.reset();
  // A click is a press and a release on the same control; sliding off cancels it.
  if (pressed && controlAt(window->layout_, window->pointAt(event->x, event->y)) == pressed) {
    guarded([&] { window->press(*pressed); });
  }
  return TRUE;
}

gboolean WidgetWindow::onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
  auto* window = static_cast<WidgetWindow*>(self);
  if (!window->dragStart_) return FALSE;
  // The pointer on the screen is the surface's margin plus its place on the surface.
  const double x = event->x + window->left_, y = event->y + window->top_;
  // Not past the edges of the surface's monitor: out there it could not be dragged back.
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gtk_widget_get_display(window->window_),
                                                          gtk_widget_get_window(window->window_));
  const ScreenPosition p =
      window->onScreen(window->dragLeft_ + int(std::lround(x - window->dragStart_->x)),
                       window->dragTop_ + int(std::lround(y - window->dragStart_->y)), monitor);
  window->left_ = p.x;
  window->top_ = p.y;
  gtk_layer_set_margin(GTK_WINDOW(window->window_), GTK_LAYER_SHELL_EDGE_LEFT, window->left_);
  gtk_layer_set_margin(GTK_WINDOW(window->window_), GTK_LAYER_SHELL_EDGE_TOP, window->top_);
  window->rememberPosition(window->left_, window->top_);
  return TRUE;
}

gboolean WidgetWindow::onConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<WidgetWindow*>(self);
  if (window->layerShell_ || !gtk_widget_get_visible(window->window_)) return FALSE;
  int x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(window->window_), &x, &y);
  // Where it was put at the start is no choice of the user's; a move is.
  if (window->placedAt_ != ui::Point{double(x), double(y)}) window->rememberPosition(x, y);
  return FALSE;
}

gboolean WidgetWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<WidgetWindow*>(self)->close("closed");
  return TRUE;
}

void WidgetWindow::onScaleFactor(GObject*, GParamSpec*, gpointer self) {
  auto* window = static_cast<WidgetWindow*>(self);
  guarded([&] {
    window->relayout();
    window->rebuildWidget();
  });
}

}  // namespace host::window
