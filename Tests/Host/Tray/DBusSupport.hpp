// SPDX-License-Identifier: MIT
#pragma once
// What the tray's tests stand in for: a session bus of their own (a dbus-daemon in a scratch
// folder, never the machine's), a tray watcher on it that accepts, refuses or ignores
// registrations, and a tray host's view of an item (its properties, its menu).
#include <gio/gio.h>
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace traytest {

// A GVariant that is ours to drop.
using Variant = std::unique_ptr<GVariant, decltype(&g_variant_unref)>;
Variant own(GVariant* v);

class PrivateBus {
 public:
  // Starts a bus daemon whose socket lies in `folder`.
  explicit PrivateBus(const std::filesystem::path& folder);
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& address() const { return address_; }
  // Ends the daemon now: every connection to it closes.
  void stop();

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// Owns org.kde.StatusNotifierWatcher on its own connection, served by a thread of its own.
class FakeWatcher {
 public:
  enum class Answer { accept, refuse, silent };

  explicit FakeWatcher(const std::string& address, Answer answer = Answer::accept);
  ~FakeWatcher();  // gives the name up: the watcher is gone
  FakeWatcher(const FakeWatcher&) = delete;
  FakeWatcher& operator=(const FakeWatcher&) = delete;

  void setAnswer(Answer answer);
  // The service of every RegisterStatusNotifierItem call so far, in order, and which of them
  // were accepted.
  std::vector<std::string> calls() const;
  std::vector<std::string> accepted() const;

 private:
  static void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                           const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar* property, GError**, gpointer self);

  GMainContext* context_;
  GMainLoop* loop_;
  GDBusConnection* bus_ = nullptr;
  guint registration_ = 0;
  mutable std::mutex mutex_;
  Answer answer_;
  std::vector<std::string> calls_, accepted_;
  std::vector<GDBusMethodInvocation*> unanswered_;
  std::thread thread_;
};

// A tray host's side: calls on a connection of its own.
class HostView {
 public:
  explicit HostView(const std::string& address);
  ~HostView();
  HostView(const HostView&) = delete;
  HostView& operator=(const HostView&) = delete;

  // A property of the item at `service` (org.kde.StatusNotifierItem at /StatusNotifierItem);
  // nothing when the call fails.
  Variant itemProperty(const std::string& service, const std::string& name) const;
  std::string itemString(const std::string& service, const std::string& name) const;
  // A method of `interface` at `path` of `service`; nothing when it fails (`error` says why).
  Variant call(const std::string& service, const std::string& path, const std::string& interface,
               const std::string& method, GVariant* parameters, std::string* error = nullptr) const;
  // The menu's items below its root: each one's properties, as GetLayout gives them.
  Variant menuLayout(const std::string& service, const std::string& menuPath) const;
  // A click on a menu item.
  bool click(const std::string& service, const std::string& menuPath, int id) const;

  // Hears the signals of the item at `service` from now on.
  void listen(const std::string& service);
  // Their names so far, in order.
  std::vector<std::string> signalsHeard();

 private:
  static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                       const gchar* signal, GVariant*, gpointer self);
  GDBusConnection* bus_;
  guint subscription_ = 0;
  std::vector<std::string> heard_;
};

}  // namespace traytest
