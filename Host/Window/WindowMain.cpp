// SPDX-License-Identifier: MIT
// pellora-widgets-window: the window of `pellora-widgets window`, a program of its own so that
// only it loads the desktop toolkit. It takes the same arguments as that command (global
// options and the window's own), parses them with the same definitions, and shows the widget
// until it is closed or sent SIGINT, SIGTERM or SIGHUP. One runs per user and display: started
// again, it brings the running one forward and ends.
#include <CLI/CLI.hpp>
#include <glib-unix.h>
#include <gdk/gdkwayland.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Host/Command.hpp"
#include "Host/HelpFormatter.hpp"
#include "Host/HostOptions.hpp"
#include "Host/UsageMessage.hpp"
#include "Host/PictureOptions.hpp"
#include "Host/Watch/WatchSignals.hpp"
#include "Host/Window/DisplayChoice.hpp"
#include "Host/Window/DisplayLoss.hpp"
#include "Host/Follow/MainLoopCallback.hpp"
#include "Host/Window/MonitorChoice.hpp"
#include "Host/Window/Monitors.hpp"
#include "Host/Window/SingleWindow.hpp"
#include "Host/Window/WaylandProbe.hpp"
#include "Host/Window/WidgetWindow.hpp"
#include "Host/Window/WindowOptions.hpp"
#include "Host/Window/WindowState.hpp"
#include "PelloraShared/UserDatabase.hpp"
#include "Platform/Foundation/Clock.hpp"

namespace {

constexpr int exitUsage = 2;
constexpr int exitFailure = 1;
const char* const programName = "pellora-widgets";

void printError(const std::string& message) {
  std::cout.flush();
  std::cerr << programName << ": " << message << '\n';
}

// The display GTK would open, in words for the error when it cannot.
std::string displayTrouble() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  if ((wayland == nullptr || *wayland == '\0') && (x11 == nullptr || *x11 == '\0')) {
    return "neither WAYLAND_DISPLAY nor DISPLAY is set";
  }
  std::string tried;
  if (wayland != nullptr && *wayland != '\0') tried = "WAYLAND_DISPLAY=" + std::string(wayland);
  if (x11 != nullptr && *x11 != '\0') {
    tried += (tried.empty() ? "" : ", ") + std::string("DISPLAY=") + x11;
  }
  return tried + " does not answer";
}

// The window's answers to what reaches it from outside GTK: stop signals, its standard output
// closing, another start of the window asking it to present itself.
struct Outside {
  host::window::WidgetWindow* window;
  host::window::SingleWindow* single;
  int signal = 0;

  gboolean onStopSignal() {
    window->passOn(signal);
    window->close(host::watch::signalName(signal));
    return G_SOURCE_CONTINUE;
  }
  // The reader of the events went away (`--json window | head -1`): the window stops now
  // rather than at its next event.
  gboolean onOutputGone(gint, GIOCondition) {
    window->close("standard output closed");
    return G_SOURCE_REMOVE;
  }
  gboolean onAsk(gint, GIOCondition) {
    if (single->answer()) window->present();
    return G_SOURCE_CONTINUE;
  }
};

// The options as the window takes them; the clock runs from --now at real speed.
host::window::WindowSettings settingsFor(const host::WindowOptions& options,
                                         host::window::UserEnvironment user) {
  host::window::WindowSettings s;
  s.userEnvironment = std::move(user);
  s.stateFile = host::window::windowStateFile(pellora::homeDirectory());
  s.loaded = host::window::loadWindowState(s.stateFile);
  s.remembered = s.loaded;
  const std::string family = options.family.value_or(s.remembered.family.value_or("small"));
  s.family = *host::familyNamed(family);
  if (options.family) s.remembered.family = *options.family;
  s.placeholder = options.placeholder;
  s.controls = options.controls;
  if (options.appearance) {
    s.scheme = *options.appearance == "dark" ? ui::ColorScheme::dark : ui::ColorScheme::light;
  }
  s.scale = options.scale;
  s.openWith = host::openWithWords(options);
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  const host::window::DesktopManners manners =
      host::window::desktopManners(desktop != nullptr ? desktop : "");
  s.manners.above = options.above.value_or(false);
  s.manners.layerNamespace = manners.layerNamespace;
  s.manners.type = options.type ? *host::window::windowTypeNamed(*options.type) : manners.windowType;
  return s;
}

// Which of GDK's backends may open the display: the X11 one through XWayland where the
// compositor has no layer shell, unless the user chose one.
void chooseBackend() {
  const char* chosen = std::getenv("GDK_BACKEND");
  const bool userChose = chosen != nullptr && *chosen != '\0';
  const host::window::Compositor compositor =
      userChose ? host::window::Compositor::none : host::window::probeCompositor();
  const char* x11 = std::getenv("DISPLAY");
  const host::window::BackendChoice choice =
      host::window::chooseBackend(userChose, compositor, x11 != nullptr && *x11 != '\0');
  if (choice.allowed) gdk_set_allowed_backends(choice.allowed->c_str());
}

int run(const host::GlobalOptions& global, const host::WindowOptions& options,
        host::window::UserEnvironment user) {
  host::window::WindowSettings settings = settingsFor(options, std::move(user));
  fnd::Clock::useSystem();
  if (global.now) fnd::Clock::setSimulated(*global.now, 1);

  // Signals that the caller set to be ignored stay ignored (a program started with nohup keeps
  // running when its terminal goes away).
  const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
  bool ignored[3] = {};
  for (int i = 0; i < 3; ++i) {
    struct sigaction previous {};
    ignored[i] = sigaction(stopSignals[i], nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN;
  }
  // As `watch` does: a reader that went away is a write error, which stops the window with its
  // stop event, rather than death by SIGPIPE. The URL handlers get the default back.
  std::signal(SIGPIPE, SIG_IGN);

  g_set_prgname(programName);
  chooseBackend();
  // How GDK is to draw, unless the user says otherwise; for this program's start only, so
  // that URL handlers it runs later see the user's own environment.
  //  - Frames drawn in the program's memory and sent to the display once, rather than drawn
  //    by the X server piece by piece: text and paths cost the server several times what
  //    Cairo's image drawing costs.
  //  - No OpenGL: the window never uses it, and probing it loads the GL driver (with Mesa's
  //    software renderer, 50 MB of resident memory).
  const std::pair<const char*, const char*> gdkChoices[] = {{"GDK_RENDERING", "image"},
                                                            {"GDK_GL", "disable"}};
  std::vector<const char*> chosenHere;
  for (const auto& [name, value] : gdkChoices) {
    if (std::getenv(name) != nullptr) continue;
    g_setenv(name, value, TRUE);
    chosenHere.push_back(name);
  }
  const bool opened = gtk_init_check(nullptr, nullptr);
  for (const char* name : chosenHere) g_unsetenv(name);
  if (!opened) throw std::runtime_error("cannot open a display: " + displayTrouble());
  gdk_set_program_class(programName);  // after GTK's start, which sets its own
  GdkDisplay* display = gdk_display_get_default();

  host::window::WidgetWindow* shown = nullptr;
  host::window::watchDisplayLoss(display, [&shown](const std::string& why) {
    if (shown != nullptr) {
      shown->lost(why);
    } else {
      printError("lost the display: " + why);
    }
    std::cout.flush();
    std::_Exit(exitFailure);
  });

  settings.monitors = host::window::displayMonitors(display);
  if (settings.monitors.empty()) throw std::runtime_error("the display reports no monitor");
  settings.monitorNamed = options.monitor.has_value();
  settings.monitor = host::window::chooseMonitor(
      options.monitor, settings.remembered.monitor, host::window::monitorNames(settings.monitors),
      host::window::primaryMonitor(display, settings.monitors));

  // One window per user and display: another start brings the running one forward, and ends.
  host::window::SingleWindow single(host::window::runtimeFolder(),
                                    host::window::displayKey(gdk_display_get_name(display)));
  if (!single.first()) return 0;

  settings.manners.layerShell = host::window::offersLayerShell(display);
  if (GDK_IS_WAYLAND_DISPLAY(display) && !settings.manners.layerShell) {
    printError("the compositor offers no layer shell and no X server answers (XWayland): the "
               "widget is an ordinary window, stacked with the others and in the window list");
  }

  host::window::WindowEvents events(std::cout, global.json);
  host::window::WidgetWindow window(std::move(settings), events);
  shown = &window;
  Outside outside[3 + 1];
  for (int i = 0; i < 3; ++i) {
    outside[i] = {&window, &single, stopSignals[i]};
    if (!ignored[i]) {
      g_unix_signal_add(stopSignals[i], host::window::sourceCallback<&Outside::onStopSignal>(),
                        &outside[i]);
    }
  }
  outside[3] = {&window, &single, 0};
  if (global.json) {
    g_unix_fd_add(STDOUT_FILENO, GIOCondition(G_IO_ERR | G_IO_HUP),
                  host::window::sourceCallback<&Outside::onOutputGone>(), &outside[3]);
  }
  g_unix_fd_add(single.listener(), G_IO_IN, host::window::sourceCallback<&Outside::onAsk>(),
                &outside[3]);
  window.show();
  gtk_main();
  shown = nullptr;
  std::cout.flush();
  if (!std::cout) {
    printError("cannot write the events to standard output");
    return exitFailure;
  }
  return window.failed() ? exitFailure : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // What the user had of the variables set below for this program alone, for the URL
  // handlers it starts.
  host::window::UserEnvironment user;
  for (const char* name : {"NO_AT_BRIDGE", "GDK_RENDERING", "GDK_GL"}) {
    const char* value = std::getenv(name);
    user[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  // Without a session bus the accessibility bridge only warns that it found none.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) setenv("NO_AT_BRIDGE", "1", 0);

  CLI::App program{"Shows the Pellora battery widget on the desktop.", programName};
  program.formatter(std::make_shared<host::HelpFormatter>(host::helpWidth()));
  program.require_subcommand(1);
  program.fallthrough();
  host::GlobalOptions global;
  host::addGlobalOptions(program, global);
  host::WindowOptions options;
  host::addWindowOptions(*program.add_subcommand(host::windowCommandName, "The widget's window"),
                         options);
  try {
    program.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return program.exit(e);
    printError(host::usageMessage(program, e));
    return exitUsage;
  }
  try {
    host::apply(global);
    return run(global, options, std::move(user));
  } catch (const host::UsageError& e) {
    printError(e.what());
    return exitUsage;
  } catch (const std::exception& e) {
    printError(e.what());
    return exitFailure;
  }
}
