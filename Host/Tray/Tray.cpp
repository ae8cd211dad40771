// SPDX-License-Identifier: MIT
#include "Host/Tray/Tray.hpp"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <utility>
#include <variant>

#include "App/Widget/PelloraControls.hpp"
#include "Host/HostBundle.hpp"
#include "Host/Tray/ExportedInterface.hpp"
#include "Host/Tray/TrayIcon.hpp"
#include "Host/Tray/TrayTexts.hpp"
#include "Host/Window/WindowOptions.hpp"
#include "Platform/Foundation/URLOpener.hpp"
#include "Platform/WidgetKit/ControlActions.hpp"

namespace host::tray {
namespace {

// The object path shared by the exported menu and by the item, which tells hosts where to find its
// menu.
const char* const menuPath = "/MenuBar";
const char* const itemId = "pellora-widgets";
const char* const category = "Hardware";

// Flushes standard output first, so that this line comes after anything already written there when
// both go to one terminal or file.
void report(const std::string& message) {
  std::cout.flush();
  std::cerr << "pellora-widgets: " << message << std::endl;
}

// The item's well-known name, as hosts expect one: org.kde.StatusNotifierItem-PID-N.
std::string ownItemName(GDBusConnection* bus) {
  // The "-1" is a fixed suffix: each process takes one name. Example: pid 4242 gives
  // org.kde.StatusNotifierItem-4242-1.
  const std::string name = "org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-1";
  // Values from the D-Bus specification: flag 4 on the request makes the bus refuse rather than
  // queue; replies 1 (made primary owner) and 4 (already the owner) both mean the name is ours.
  constexpr guint32 doNotQueue = 4, primaryOwner = 1, alreadyOwner = 4;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name.c_str(), doNotQueue), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  // A null reply means the call itself failed, as opposed to the bus answering that the name is
  // held by another connection.
  if (reply == nullptr) {
    throw std::runtime_error("cannot take the name " + name +
                             " on the session bus: " + takeMessage(error));
  }
  guint32 result = 0;
  g_variant_get(reply, "(u)", &result);
  g_variant_unref(reply);
  if (result != primaryOwner && result != alreadyOwner) {
    throw std::runtime_error("the name " + name + " is taken on the session bus");
  }
  return name;
}

// The window program gets the user's own signal dispositions, not the tray's.
void restoreSignals(gpointer) { std::signal(SIGPIPE, SIG_DFL); }

// Needed because the window is spawned with G_SPAWN_DO_NOT_REAP_CHILD: closing the pid once its
// watch fires reaps the child.
void onWindowExit(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

}  // namespace

// Members are set in an order of need: readControls fills the names menuItems reads, the menu and
// item are exported before the bus name is taken, so a host that sees the name finds both objects.
// With no summary yet, the first look is Active with the plain title as tooltip.
Tray::Tray(GDBusConnection* bus, TraySettings settings, follow::FollowLoop& loop)
    : bus_(bus), settings_(std::move(settings)), loop_(loop), handlers_({}, &report) {
  readControls();
  menu_ = std::make_unique<DBusMenu>(bus_, menuPath, menuItems(), [this](int id) { clicked(id); });
  item_ = std::make_unique<StatusNotifierItem>(bus_, itemId, category, menuPath, look(),
                                               [this] { showWidget(); });
  busName_ = ownItemName(bus_);
}

Tray::~Tray() = default;

// The follower calls show for each entry and the second callback when the controls may have
// changed, which rebuilds the menu from fresh state. Registration comes after the follower has
// started.
void Tray::start() {
  follower_ = std::make_unique<window::TimelineFollower>(
      false, [this](const wk::AnyEntry& entry, fnd::Date) { show(entry); },
      [this] {
        readControls();
        menu_->update(menuItems());
      },
      &report, [this](const std::string& message) { loop_.fail(message); });
  follower_->start(wk::WidgetFamily::systemSmall);
  registration_ = std::make_unique<WatcherRegistration>(bus_, busName_, &report);
}

void Tray::show(const wk::AnyEntry& entry) {
  EntrySummary summary = summarize(entryOf(entry));
  // An equal summary costs nothing: no icon is drawn at the seven sizes and no New* signals go
  // out.
  if (summary == summary_) return;
  icon_ = trayIcon(summary, settings_.scheme);
  summary_ = std::move(summary);
  item_->update(look());
}

ItemLook Tray::look() const {
  ItemLook look;
  look.title = texts::title;
  // NeedsAttention only when a summary exists and reports low; without one the item stays Active.
  look.status = summary_ && summary_->low ? "NeedsAttention" : "Active";
  look.icon = icon_;
  look.toolTipTitle = summary_ ? summary_->details : texts::title;
  return look;
}

// The controls as the bundle offers them on the running system, the toggle in the state that
// the snapshot gives it.
void Tray::readControls() {
  // Cleared first, so a control no longer offered leaves the menu at the next rebuild.
  limitOn_.reset();
  limitName_.reset();
  fullName_.reset();
  if (const auto limit = offeredControl(pellora::ChargeLimitControl::kind())) {
    const wk::ControlTemplate t = limit->currentTemplate().get();
    // The charge-limit item is listed only while its template is a toggle; otherwise both its
    // state and name stay absent.
    if (const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&t)) {
      limitOn_ = toggle->isOn;
      limitName_ = limit->displayName().text();
    }
  }
  if (const auto full = offeredControl(pellora::ChargeFullControl::kind())) {
    fullName_ = full->displayName().text();
  }
}

std::vector<MenuItem> Tray::menuItems() const {
  std::vector<MenuItem> items;
  // Example: with neither control offered, the menu is Show Widget, a separator, Quit; the
  // separator before the controls goes in only when one was added.
  if (limitName_) items.push_back({.id = limitItem, .label = *limitName_, .checked = limitOn_});
  if (fullName_) items.push_back({.id = fullItem, .label = *fullName_});
  if (!items.empty()) items.push_back({.id = controlsEnd, .separator = true});
  items.push_back({.id = showItem, .label = texts::showWidget});
  items.push_back({.id = showEnd, .separator = true});
  items.push_back({.id = quitItem, .label = texts::quit});
  return items;
}

// Runs from the menu's D-Bus callback; every exception is reported here instead of leaving it.
void Tray::clicked(int id) {
  try {
    switch (id) {
      case limitItem: {
        const auto control = offeredControl(pellora::ChargeLimitControl::kind());
        // limitOn_ absent means the menu shows no toggle, so a stale click does nothing.
        if (!control || !limitOn_) return;
        const wk::ControlTemplate t = control->currentTemplate().get();
        // The toggle flips from the state the menu shows, as a switch does.
        if (const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&t)) {
          // Flipping to the opposite of limitOn_, not of the template just read, keeps the result
          // matching what the user saw checked.
          open(wk::flip(*toggle, !*limitOn_).get());
        }
        return;
      }
      case fullItem: {
        const auto control = offeredControl(pellora::ChargeFullControl::kind());
        if (!control) return;
        const wk::ControlTemplate t = control->currentTemplate().get();
        if (const auto* button = std::get_if<wk::ControlWidgetButton>(&t)) {
          open(wk::press(*button).get());
        }
        return;
      }
      case showItem: showWidget(); return;
      case quitItem: loop_.quit(); return;
      default: return;
    }
  } catch (const std::exception& e) {
    report(e.what());
  }
}

void Tray::open(std::optional<fnd::URL> url) {
  if (!url) {
    report("the control's intent asked to open nothing");
    return;
  }
  // No words means no --open-with, so the system default opener is used.
  const fnd::URLOpener opener = settings_.openWithWords.empty()
                                    ? fnd::URLOpener::systemDefault()
                                    : fnd::URLOpener::handler(settings_.openWithWords);
  handlers_.open(opener, *url);
}

// `pellora-widgets window`, with the tray's home, system version and URL handler, from this
// program's own file. A window already open takes the second start as a request to come forward.
void Tray::showWidget() {
  std::error_code ec;
  // Reads the running binary's path through Linux's /proc, so the window runs the same program as
  // the tray.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    report("cannot start the widget's window: cannot find this program: " + ec.message());
    return;
  }
  GlobalOptions global = settings_.global;
  global.now.reset();  // the window keeps its own clock from the present
  WindowOptions window;
  window.openWith = settings_.openWith;
  std::vector<std::string> args = windowArguments(global, window);
  // argv[0] is the program's path, followed by the window's options.
  args.insert(args.begin(), self.string());
  std::vector<char*> argv;
  // The pointers point into `args`, which outlives the spawn call below.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  GError* error = nullptr;
  // restoreSignals runs in the child before exec; the child is not reaped by GLib itself, hence
  // the watch added after.
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, &restoreSignals,
                     nullptr, &pid, &error)) {
    report("cannot start the widget's window: " + takeMessage(error));
    return;
  }
  g_child_watch_add(pid, &onWindowExit, nullptr);
}

}  // namespace host::tray
