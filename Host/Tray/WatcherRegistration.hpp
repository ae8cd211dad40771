// SPDX-License-Identifier: MIT
#pragma once
// Keeps a tray item registered with the org.kde.StatusNotifierWatcher of the session bus, the
// service through which tray hosts find items. While no watcher is on the bus it waits for one
// (and says so once, when none has come within a second); when one appears, and again whenever the
// watcher is replaced or restarts, the item registers with it. A watcher that answers with an
// error, or not at all within a few seconds, is asked again later, at growing intervals: nothing
// waits on it.
#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>

namespace host::tray {

class WatcherRegistration {
 public:
  inline static const char* const watcherName = "org.kde.StatusNotifierWatcher";
  // How long a registration may take before it is given up and tried again.
  static constexpr std::chrono::milliseconds callTimeout{5000};
  // The waits before asking a failing watcher again: the first, doubled each time, up to the
  // longest.
  static constexpr std::chrono::milliseconds firstRetry{1000};
  static constexpr std::chrono::milliseconds longestRetry{60000};
  // How long the watcher may be away before the item says it is waiting for one.
  static constexpr std::chrono::milliseconds waitingGrace{1000};

  // Registers `service` (the item's bus name) with whatever watcher is, or comes, on `bus`.
  // `report` gets one line about each wait and failure.
  WatcherRegistration(GDBusConnection* bus, std::string service,
                      std::function<void(const std::string&)> report);
  ~WatcherRegistration();
  WatcherRegistration(const WatcherRegistration&) = delete;
  WatcherRegistration& operator=(const WatcherRegistration&) = delete;

  // Whether the watcher on the bus now has accepted the item.
  bool registered() const { return registered_; }

 private:
  static void onAppeared(GDBusConnection*, const gchar* name, const gchar* owner, gpointer self);
  static void onVanished(GDBusConnection*, const gchar* name, gpointer self);
  static void onRegistered(GObject* bus, GAsyncResult* result, gpointer self);
  static gboolean onRetry(gpointer self);
  static gboolean onStillWaiting(gpointer self);

  void registerNow();
  void stopTrying();

  GDBusConnection* bus_;
  std::string service_;
  std::function<void(const std::string&)> report_;
  guint watch_ = 0;
  guint retry_ = 0;
  guint waitingNote_ = 0;
  GCancellable* pending_ = nullptr;  // the registration under way
  std::string owner_;                // the watcher's unique name; empty while there is none
  std::chrono::milliseconds nextRetry_ = firstRetry;
  bool registered_ = false;
  bool saidWaiting_ = false;  // since the last watcher went away
  bool saidTrouble_ = false;  // a wait or failure was reported, and no success since
};

}  // namespace host::tray
