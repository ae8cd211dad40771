// SPDX-License-Identifier: MIT
#pragma once
// The battery in the panel's tray: a StatusNotifierItem whose icon, tooltip and status follow
// the widget's timeline as the window does (the same schedule and snapshot folder watch), and
// whose menu works the controls as `press` does, starts the widget's window, and quits. It
// stays registered with the session's tray watcher as that comes, goes and restarts.
#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/EntrySummary.hpp"
#include "Host/Follow/FollowLoop.hpp"
#include "Host/HostOptions.hpp"
#include "Host/Tray/DBusMenu.hpp"
#include "Host/Tray/StatusNotifierItem.hpp"
#include "Host/Tray/WatcherRegistration.hpp"
#include "Host/Follow/HandlerRuns.hpp"
#include "Host/Follow/TimelineFollower.hpp"
#include "Platform/UI/Style.hpp"

namespace host::tray {

struct TraySettings {
  GlobalOptions global;  // handed on to the window that "Show Widget" starts
  ui::ColorScheme scheme = ui::ColorScheme::dark;  // the panel's
  std::optional<std::string> openWith;             // the controls' URL handler; absent: xdg-open
  std::vector<std::string> openWithWords;          // the same, split into words
};

class Tray {
 public:
  // Exports the item and its menu on `bus` and owns the item's bus name; `loop` ends with
  // Quit. Throws std::runtime_error when the bus refuses.
  Tray(GDBusConnection* bus, TraySettings settings, follow::FollowLoop& loop);
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // Starts following the timeline and registering with the watcher.
  void start();
  // Passes a stop signal on to the URL handlers still running.
  void passOn(int signal) { handlers_.passOn(signal); }

 private:
  enum ItemId { limitItem = 1, fullItem, controlsEnd, showItem, showEnd, quitItem };

  void show(const wk::AnyEntry& entry);
  void readControls();
  std::vector<MenuItem> menuItems() const;
  ItemLook look() const;
  void clicked(int id);
  void open(std::optional<fnd::URL> url);
  void showWidget();

  GDBusConnection* bus_;
  TraySettings settings_;
  follow::FollowLoop& loop_;
  std::string busName_;
  std::optional<EntrySummary> summary_;
  std::vector<Pixmap> icon_;
  std::optional<bool> limitOn_;  // the charge-limit toggle's state; absent: not offered
  std::optional<std::string> limitName_, fullName_;  // the offered controls' names
  window::HandlerRuns handlers_;
  std::unique_ptr<DBusMenu> menu_;
  std::unique_ptr<StatusNotifierItem> item_;
  std::unique_ptr<window::TimelineFollower> follower_;
  std::unique_ptr<WatcherRegistration> registration_;
};

}  // namespace host::tray
