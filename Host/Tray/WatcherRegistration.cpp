// SPDX-License-Identifier: MIT
#include "Host/Tray/WatcherRegistration.hpp"

#include <algorithm>
#include <utility>

#include "Host/Tray/ExportedInterface.hpp"

namespace host::tray {

WatcherRegistration::WatcherRegistration(GDBusConnection* bus, std::string service,
                                         std::function<void(const std::string&)> report)
    : bus_(bus), service_(std::move(service)), report_(std::move(report)) {
  // Either callback comes once the bus has said whether the name has an owner.
  watch_ = g_bus_watch_name_on_connection(bus_, watcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                          &WatcherRegistration::onAppeared,
                                          &WatcherRegistration::onVanished, this, nullptr);
}

WatcherRegistration::~WatcherRegistration() {
  stopTrying();
  if (waitingNote_ != 0) g_source_remove(waitingNote_);
  g_bus_unwatch_name(watch_);
}

void WatcherRegistration::stopTrying() {
  if (retry_ != 0) g_source_remove(retry_);
  retry_ = 0;
  if (pending_ != nullptr) {
    // The call keeps its own reference; its callback still comes, with the call cancelled.
    g_cancellable_cancel(pending_);
    g_clear_object(&pending_);
  }
}

void WatcherRegistration::onAppeared(GDBusConnection*, const gchar*, const gchar* owner,
                                     gpointer self) {
  auto* r = static_cast<WatcherRegistration*>(self);
  r->stopTrying();
  if (r->waitingNote_ != 0) g_source_remove(r->waitingNote_);
  r->waitingNote_ = 0;
  r->owner_ = owner;
  r->registered_ = false;
  r->saidWaiting_ = false;
  r->nextRetry_ = firstRetry;
  r->registerNow();
}

void WatcherRegistration::onVanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* r = static_cast<WatcherRegistration*>(self);
  r->stopTrying();
  r->owner_.clear();
  r->registered_ = false;
  // Said after a moment, and only if it still holds: a watcher that restarts is back by then,
  // and a bus that is going away (which takes every name with it) has closed.
  if (!r->saidWaiting_ && r->waitingNote_ == 0) {
    r->waitingNote_ = g_timeout_add(static_cast<guint>(waitingGrace.count()),
                                    &WatcherRegistration::onStillWaiting, r);
  }
}

gboolean WatcherRegistration::onStillWaiting(gpointer self) {
  auto* r = static_cast<WatcherRegistration*>(self);
  r->waitingNote_ = 0;
  if (r->owner_.empty() && !g_dbus_connection_is_closed(r->bus_)) {
    r->saidWaiting_ = r->saidTrouble_ = true;
    r->report_(std::string("waiting for a tray: no ") + watcherName + " on the session bus");
  }
  return G_SOURCE_REMOVE;
}

void WatcherRegistration::registerNow() {
  pending_ = g_cancellable_new();
  // To the watcher's unique name: a call that crosses a restart of the watcher is not taken
  // by the next one, which is asked on its own when it appears.
  g_dbus_connection_call(
      bus_, owner_.c_str(), "/StatusNotifierWatcher", watcherName, "RegisterStatusNotifierItem",
      g_variant_new("(s)", service_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
      static_cast<gint>(callTimeout.count()), pending_, &WatcherRegistration::onRegistered, this);
}

void WatcherRegistration::onRegistered(GObject* bus, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    // Given up by stopTrying(): `self` may be gone.
    g_error_free(error);
    return;
  }
  auto* r = static_cast<WatcherRegistration*>(self);
  g_clear_object(&r->pending_);
  if (reply != nullptr) {
    g_variant_unref(reply);
    r->registered_ = true;
    r->nextRetry_ = firstRetry;
    // After a line about waiting or a failure, one that says it is over.
    if (std::exchange(r->saidTrouble_, false)) {
      r->report_("registered with the tray's " + std::string(watcherName));
    }
    return;
  }
  std::string why = takeMessage(error);
  const auto wait = r->nextRetry_;
  r->nextRetry_ = std::min(r->nextRetry_ * 2, longestRetry);
  r->saidTrouble_ = true;
  r->report_("the tray's " + std::string(watcherName) + " did not take the item (" + why +
             "); asking again in " + std::to_string(wait.count() / 1000) + " s");
  r->retry_ = g_timeout_add(static_cast<guint>(wait.count()), &WatcherRegistration::onRetry, r);
}

gboolean WatcherRegistration::onRetry(gpointer self) {
  auto* r = static_cast<WatcherRegistration*>(self);
  r->retry_ = 0;
  r->registerNow();
  return G_SOURCE_REMOVE;
}

}  // namespace host::tray
