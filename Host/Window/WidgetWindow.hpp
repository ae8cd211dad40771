// SPDX-License-Identifier: MIT
#pragma once
// The widget's window: an undecorated GTK window titled "Pellora" whose content is the widget's
// tile (and, with the controls, their tiles in a row below it), drawn by our renderer straight
// onto the window's Cairo surface. It sits below other windows on every workspace, out of the
// task bar and pager (or above, when asked); on Wayland compositors with the layer-shell
// protocol it is a layer surface instead. Dragging moves it, a click on a control runs the
// control's intent and opens its URL, a right click opens a menu. Where it stood and which
// family it showed are remembered.
#include <gtk/gtk.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Window/DesktopAppearance.hpp"
#include "Host/Window/HandlerRuns.hpp"
#include "Host/Window/TimelineFollower.hpp"
#include "Host/Window/WindowEvents.hpp"
#include "Host/Window/WindowLayout.hpp"
#include "Host/Window/WindowPlacement.hpp"
#include "Host/Window/WindowState.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/Render/DisplayList.hpp"
#include "Platform/Render/KeptPicture.hpp"
#include "Platform/Render/PangoMeasurer.hpp"
#include "Platform/UI/Style.hpp"
#include "Platform/WidgetKit/WidgetFamily.hpp"

namespace host::window {

struct WindowSettings {
  wk::WidgetFamily family = wk::WidgetFamily::systemSmall;
  bool placeholder = false;
  bool controls = false;
  bool above = false;
  std::optional<ui::ColorScheme> scheme;  // absent: the desktop's
  std::optional<double> scale;            // screen pixels per point; absent: the monitor's
  std::vector<std::string> openWith;      // empty: the desktop's default opener
  UserEnvironment userEnvironment;        // for the URL handlers
  std::filesystem::path stateFile;
  WindowState loaded;      // as the file held it at the start
  WindowState remembered;  // what is to be remembered
};

class WidgetWindow {
 public:
  WidgetWindow(WindowSettings settings, WindowEvents& events);
  ~WidgetWindow();
  WidgetWindow(const WidgetWindow&) = delete;
  WidgetWindow& operator=(const WidgetWindow&) = delete;

  // Shows the window and starts following the timeline.
  void show();
  // Writes the stop event and what is to be remembered, if the file does not hold it yet, and
  // leaves the main loop.
  void close(const std::string& why);
  // It stopped for an error (which it has reported).
  bool failed() const { return failed_; }
  // Sends a stop signal that reached the window on to the URL handlers still running.
  void passOn(int signal);

 private:
  // GTK's callbacks; each catches what the code below it throws.
  static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
  static gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void onScaleFactor(GObject*, GParamSpec*, gpointer self);
  static gboolean onSaveTimeout(gpointer self);

  void buildWindow();
  void buildMenu();
  // The remembered position, where it can be seen: on some monitor's work area.
  void placeRemembered();
  // The monitors' work areas (only `only`'s, when given); a layer surface's at the origin.
  std::vector<ScreenArea> workAreas(GdkMonitor* only = nullptr) const;
  // The window's position (a layer surface's margins) kept on those work areas.
  ScreenPosition onScreen(int x, int y, GdkMonitor* only = nullptr) const;
  void syncMenu();
  // The window's size and layout for the family, the controls and the scale.
  void relayout();
  // The pictures, from the entry on show, the controls' state and the appearance.
  void rebuildWidget();
  void rebuildControls();
  void draw(cairo_t* cr);
  // The window's whole picture: the tile and the controls' tiles on the backdrop.
  void drawPicture(cairo_t* cr) const;
  // After a frame is painted: the events it owes, once the display has drawn it.
  void reportFrame();
  void press(std::string_view control);
  void open(const fnd::URL& url);

  void setFamily(wk::WidgetFamily family);
  void setControls(bool controls);
  void setAbove(bool above);
  void rememberPosition(int x, int y);
  void saveState();
  void warn(const std::string& message) const;

  ui::ColorScheme scheme() const;
  double pixelsPerPoint() const;  // --scale, else the monitor's scale factor
  int deviceScale() const;        // GTK's scale factor of the window's monitor
  ui::Point pointAt(double x, double y) const;

  WindowSettings settings_;
  WindowEvents& events_;
  WindowState saved_;  // what the state file holds
  HandlerRuns handlers_;
  GtkWidget* window_ = nullptr;
  GtkWidget* area_ = nullptr;
  GtkWidget* menu_ = nullptr;
  std::map<std::string, GtkWidget*> menuItems_;
  bool updatingMenu_ = false;
  bool alpha_ = false;       // transparent where nothing is drawn
  bool layerShell_ = false;  // a layer surface of a Wayland compositor

  WindowLayout layout_;
  render::PangoMeasurer measurer_;
  render::DisplayList widgetList_;
  std::map<std::string_view, render::DisplayList> controlLists_;
  render::KeptPicture picture_;  // the last frame's picture, until its content changes
  std::map<std::string_view, bool> toggleStates_;  // what each toggle shows
  bool controlsOffered_ = true;

  // Events owed to --json once the next frame is on screen.
  bool shownOwed_ = true;
  struct Drawn {
    fnd::Date date;
    std::int64_t percent = 0;
    bool stale = false;
  };
  std::optional<Drawn> drawnOwed_;
  bool painted_ = false;  // a frame was drawn since the last report

  std::optional<std::string_view> pressedControl_;
  // A drag of a layer surface: where the pointer and the margins were when it began.
  std::optional<ui::Point> dragStart_;
  int dragLeft_ = 0, dragTop_ = 0;
  int left_ = 0, top_ = 0;  // a layer surface's margins
  std::optional<ui::Point> placedAt_;  // where it was put at the start
  guint saveTimer_ = 0;
  bool closed_ = false;
  bool failed_ = false;

  std::unique_ptr<DesktopAppearance> appearance_;
  std::unique_ptr<TimelineFollower> follower_;
};

}  // namespace host::window
