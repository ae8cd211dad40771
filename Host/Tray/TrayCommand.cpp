// SPDX-License-Identifier: MIT
// tray: the battery as an item of the panel's tray (StatusNotifierItem over D-Bus), until Quit
// or a stop signal. The session bus going away ends it with a failure.
#include <gio/gio.h>
#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Host/Command.hpp"
#include "Host/Commands.hpp"
#include "Host/Follow/FollowLoop.hpp"
#include "Host/OptionChecks.hpp"
#include "Host/Tray/ExportedInterface.hpp"
#include "Host/Tray/Tray.hpp"
#include "Host/Window/WindowOptions.hpp"

namespace host {
namespace {

// Defaults match the help text: dark panel, no handler (xdg-open).
struct TrayOptions {
  std::string appearance = "dark";
  std::optional<std::string> openWith;
};

// Connected to the bus's "closed" signal; `error` can be null, in which case only the plain reason
// is given to fail.
void onBusClosed(GDBusConnection*, gboolean, GError* error, gpointer loop) {
  std::string why = "the session bus went away";
  if (error != nullptr) why += std::string(" (") + error->message + ")";
  static_cast<follow::FollowLoop*>(loop)->fail(why);
}

using BusPtr = std::unique_ptr<GDBusConnection, decltype(&g_object_unref)>;

// The bus's "closed" signal, connected for a scope.
struct ClosedWatch {
  // The handler's user data is the FollowLoop, so this watch must be destroyed before the loop:
  // declared after it, it is.
  GDBusConnection* bus;
  gulong handler;
  ~ClosedWatch() { g_signal_handler_disconnect(bus, handler); }
};

void run(const GlobalOptions& global, const TrayOptions& options) {
  tray::TraySettings settings;
  settings.global = global;
  settings.scheme = options.appearance == "light" ? ui::ColorScheme::light : ui::ColorScheme::dark;
  settings.openWith = options.openWith;
  WindowOptions window;
  window.openWith = options.openWith;
  // Checked before the bus is touched, so a bad --open-with fails with no connection or exported
  // object made.
  settings.openWithWords = openWithWords(window);  // a usage error before anything starts

  GError* error = nullptr;
  // The unique_ptr drops the reference when run ends; being declared first, the bus outlives
  // everything below it.
  const BusPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error), &g_object_unref);
  if (!bus) {
    throw std::runtime_error("cannot connect to the session bus: " + tray::takeMessage(error));
  }
  // The connection is shared within the process; ending the program is ours to decide.
  g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
  follow::startClock(global.now);

  std::unique_ptr<tray::Tray> item;
  // A stop signal is passed to running URL handlers; one that arrives before the tray exists
  // reaches no one.
  follow::FollowLoop loop([&item](int signal) {
    if (item) item->passOn(signal);
  });
  const ClosedWatch closed{bus.get(),
                           g_signal_connect(bus.get(), "closed", G_CALLBACK(&onBusClosed), &loop)};
  // Built only after the closed watch is connected, so a bus lost during construction still ends
  // the loop.
  item = std::make_unique<tray::Tray>(bus.get(), std::move(settings), loop);
  item->start();
  loop.run();
  // Destroys the menu, item, follower and registration while the loop and connection are still
  // alive, since their teardown unexports and cancels on them.
  item.reset();  // before the loop and the bus it uses
}

}  // namespace

void addTrayCommand(CLI::App& program, CommandRegistry& registry) {
  // Shared, since the option callbacks and the registered run outlive this function and all write
  // or read the same options.
  auto options = std::make_shared<TrayOptions>();
  CLI::App* tray = program.add_subcommand(
      "tray",
      "Show the battery in the panel's tray, as a StatusNotifierItem on the session "
      "bus: an icon filled to the charge, a tooltip with the percent, mode and time, and "
      "a menu with the charge-limit toggle, charge to 100% once, the widget's window and "
      "Quit. It follows the snapshot as watch does and waits for a tray when there is "
      "none.");
  tray->add_option("--appearance", options->appearance,
                   "The panel's appearance: dark draws a light icon, light a dark one "
                   "(default: dark)")
      ->type_name("light|dark")
      ->check(oneOf({"light", "dark"}));
  // A function option leaves openWith absent unless given, which selects the default opener.
  tray->add_option_function<std::string>(
          "--open-with", [options](const std::string& c) { options->openWith = c; },
          "Open the menu's URLs with CMD, split into words as a shell splits them, the URL as "
          "the last argument (run directly, not through a shell; default: xdg-open)")
      ->type_name("CMD");
  tray->footer(
      "SIGINT, SIGTERM and SIGHUP end it, as Quit does; so does the session bus going away, "
      "with exit status 1.\n"
      "Examples:\n"
      "  pellora-widgets tray\n"
      "  pellora-widgets tray --appearance light --open-with \"gio open\"");
  // Parsing fills `options`; the registered callback runs the tray with them and the global
  // options.
  registry.add(tray, [options](const GlobalOptions& global) { run(global, *options); });
}

}  // namespace host
