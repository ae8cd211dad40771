// SPDX-License-Identifier: MIT
#include "Host/Window/WindowOptions.hpp"

#include <CLI/CLI.hpp>

#include <sstream>

#include "Host/Command.hpp"
#include "Host/OptionChecks.hpp"
#include "Host/Output.hpp"
#include "Host/PictureOptions.hpp"
#include "Platform/Foundation/ShellWords.hpp"

namespace host {

// Every option writes into `options` through a callback, so an option the user did not give leaves
// its optional empty. The caller can then tell a default from an explicit choice. The lambdas keep
// a reference, so `options` must outlive parsing.
void addWindowOptions(CLI::App& command, WindowOptions& options) {
  command
      .add_option_function<std::string>(
          "--family", [&options](const std::string& f) { options.family = f; },
          "The widget's size (default: the one shown last, else small)")
      ->type_name("small|medium|large")
      ->check(oneOf({"small", "medium", "large"}));
  command.add_flag("--placeholder", options.placeholder,
                   "Show the provider's placeholder instead of the timeline");
  command.add_flag("--controls", options.controls,
                   "Show the three control tiles in a row below the widget (on systems that offer "
                   "them); a click works the control");
  // --above and --below set the same optional. The parser refuses them together through excludes,
  // and the last one given cannot silently win.
  CLI::Option* above = command.add_flag_callback(
      "--above", [&options] { options.above = true; }, "Keep the window above other windows");
  command
      .add_flag_callback("--below", [&options] { options.above = false; },
                         "Keep the window below other windows, like the desktop's icons "
                         "(the default)")
      ->excludes(above);
  command
      .add_option_function<std::string>(
          "--appearance", [&options](const std::string& a) { options.appearance = a; },
          "Light or dark (default: the desktop's colour scheme, followed as it changes)")
      ->type_name("light|dark")
      ->check(oneOf({"light", "dark"}));
  // The check bounds the value by largestScale, and rejects zero and negatives at parse time.
  command
      .add_option_function<double>(
          "--scale", [&options](double s) { options.scale = s; },
          "Screen pixels per point, above 0 and up to 8 (default: the monitor's scale factor)")
      ->type_name("S")
      ->check(positiveNumber(largestScale, "a scale above 0 and up to 8"));
  // Kept as raw text here; openWithWords splits it and reports a bad quote or an empty program.
  command
      .add_option_function<std::string>(
          "--open-with", [&options](const std::string& c) { options.openWith = c; },
          "Open the controls' URLs with CMD, split into words as a shell splits them, the URL "
          "as the last argument (run directly, not through a shell; default: xdg-open)")
      ->type_name("CMD");
  // Not checked here: a number or a name is matched against the display's monitors only once the
  // window program runs.
  command
      .add_option_function<std::string>(
          "--monitor", [&options](const std::string& m) { options.monitor = m; },
          "The monitor to show the widget on: its number, counted from 0, or its name, such as "
          "eDP-1 or HDMI-1 (default: the one it was on last, else the primary one)")
      ->type_name("N|NAME");
  command
      .add_option_function<std::string>(
          "--type", [&options](const std::string& t) { options.type = t; },
          "On X11, what the window manager is to take the window for: an ordinary window kept "
          "below the others, part of the desktop (which stays when the desktop is shown), or a "
          "dock (default: desktop on KDE Plasma, else normal)")
      ->type_name("normal|desktop|dock")
      ->check(oneOf({"normal", "desktop", "dock"}));
}

// Rebuilds a command line from the parsed options for the window program, which parses it with the
// same definitions: global options, then the command's name, then the window's options. Only
// options the user gave are passed, so the window program applies its own defaults, such as the
// remembered family. --os-version is always passed.
std::vector<std::string> windowArguments(const GlobalOptions& global, const WindowOptions& window) {
  std::vector<std::string> args;
  if (global.home) args.insert(args.end(), {"--home", *global.home});
  if (global.now) args.insert(args.end(), {"--now", secondsText(*global.now)});
  args.insert(args.end(), {"--os-version", global.osVersion.text()});
  if (global.json) args.emplace_back("--json");
  args.emplace_back(windowCommandName);
  if (window.family) args.insert(args.end(), {"--family", *window.family});
  if (window.placeholder) args.emplace_back("--placeholder");
  if (window.controls) args.emplace_back("--controls");
  // An absent choice passes neither flag. Passing --below when chosen keeps an explicit "below"
  // distinct from the default.
  if (window.above) args.emplace_back(*window.above ? "--above" : "--below");
  if (window.appearance) args.insert(args.end(), {"--appearance", *window.appearance});
  if (window.scale) {
    std::ostringstream s;
    // Seventeen significant digits are enough for any double to parse back to the same value, so
    // the window program sees exactly the scale that was checked here.
    s.precision(17);
    s << *window.scale;
    args.insert(args.end(), {"--scale", s.str()});
  }
  if (window.openWith) args.insert(args.end(), {"--open-with", *window.openWith});
  if (window.monitor) args.insert(args.end(), {"--monitor", *window.monitor});
  if (window.type) args.insert(args.end(), {"--type", *window.type});
  return args;
}

// Without --open-with the result is empty, which leaves the desktop's default opener. runWindow
// calls this before starting the window program, so a bad command is a usage error from this
// process.
std::vector<std::string> openWithWords(const WindowOptions& window) {
  if (!window.openWith) return {};
  try {
    std::vector<std::string> words = fnd::splitShellWords(*window.openWith);
    // For example, --open-with "" yields no words, and --open-with "'' x" yields an empty program
    // name; both are refused.
    if (words.empty() || words.front().empty()) {
      throw UsageError("--open-with: give a program to run, such as \"gio open\"");
    }
    return words;
  } catch (const fnd::ShellWordsError& e) {
    throw UsageError("--open-with: " + std::string(e.what()));
  }
}

}  // namespace host
