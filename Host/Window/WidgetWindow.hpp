// SPDX-License-Identifier: MIT
#pragma once
// The widget's window: an undecorated GTK window titled "Pellora" whose content is the widget's
// tile (and, with the controls, their tiles in a row below it), drawn by our renderer straight
// onto the window's Cairo surface. How it is on the desktop (a layer surface, or a window with
// a widget's manners) is its DesktopSurface's business; the right-click menu is WidgetMenu's.
// A click on a control runs the control's intent and opens its URL. Which family it showed and
// where it stood on each monitor are remembered.
#include <gtk/gtk.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Window/DesktopAppearance.hpp"
#include "Host/Window/DesktopSurface.hpp"
#include "Host/Follow/HandlerRuns.hpp"
#include "Host/Window/Monitors.hpp"
#include "Host/Follow/TimelineFollower.hpp"
#include "Host/Window/WidgetMenu.hpp"
#include "Host/Window/WindowEvents.hpp"
#include "Host/Window/WindowLayout.hpp"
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
  std::optional<ui::ColorScheme> scheme;  // absent: the desktop's
  std::optional<double> scale;            // screen pixels per point; absent: the monitor's
  std::vector<std::string> openWith;      // empty: the desktop's default opener
  UserEnvironment userEnvironment;        // for the URL handlers
  SurfaceManners manners;
  std::vector<Monitor> monitors;          // the display's
  std::size_t monitor = 0;                // the one to show the widget on
  bool monitorNamed = false;              // --monitor named it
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
  // Brings the window before the user (another start of the window asked for it).
  void present();
  // Writes the stop event and what is to be remembered, if the file does not hold it yet, and
  // leaves the main loop.
  void close(const std::string& why);
  // The display went away: the stop event, what is to be remembered, one line on standard
  // error; the program is to end at once (the toolkit cannot go on).
  void lost(const std::string& why);
  // It stopped for an error (which it has reported).
  bool failed() const { return failed_; }
  // Sends a stop signal that reached the window on to the URL handlers still running.
  void passOn(int signal);

 private:
  // GTK's callbacks, through the trampoline that catches what they throw.
  gboolean onDraw(GtkWidget*, cairo_t* cr);
  gboolean onButtonPress(GtkWidget*, GdkEventButton* event);
  gboolean onButtonRelease(GtkWidget*, GdkEventButton* event);
  gboolean onMotion(GtkWidget*, GdkEventMotion* event);
  gboolean onConfigure(GtkWidget*, GdkEventConfigure*);
  gboolean onDelete(GtkWidget*, GdkEvent*);
  void onScaleFactor(GObject*, GParamSpec*);
  void onAfterPaint(GdkFrameClock*);
  gboolean onSaveTimeout();

  void buildWindow();
  // The window's size and layout for the family, the controls and the scale.
  void relayout();
  // The pictures, from the entry on show, the controls' state and the appearance.
  void rebuildWidget();
  void rebuildControls();
  // The window's whole picture: the tile and the controls' tiles on the backdrop.
  void drawPicture(cairo_t* cr) const;
  void press(std::string_view control);
  void open(const fnd::URL& url);

  void setFamily(wk::WidgetFamily family);
  void setControls(bool controls);
  void setAbove(bool above);
  void remember(const std::string& monitor, MonitorPlace place);
  void saveState();
  void syncMenu();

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
  std::unique_ptr<WidgetMenu> menu_;
  std::unique_ptr<DesktopSurface> surface_;
  bool alpha_ = false;  // transparent where nothing is drawn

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
  guint saveTimer_ = 0;
  bool closed_ = false;
  bool failed_ = false;

  std::unique_ptr<DesktopAppearance> appearance_;
  std::unique_ptr<TimelineFollower> follower_;
};

}  // namespace host::window
