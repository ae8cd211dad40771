// SPDX-License-Identifier: MIT
// press limit --on|--off, press full, press open: works a control as the user would. The
// platform runs the control's intent and opens the URL that the intent returns: with
// xdg-open, with the words of --open-with (split as a shell splits them, then executed
// directly, never through a shell, the URL as the last argument), or, with --print, by
// printing it.
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>

#include "App/Widget/PelloraControls.hpp"
#include "Host/Commands.hpp"
#include "Host/HostBundle.hpp"
#include "Host/Output.hpp"
#include "Platform/Foundation/ShellWords.hpp"
#include "Platform/Foundation/URLOpener.hpp"
#include "Platform/WidgetKit/ControlActions.hpp"

namespace host {
namespace {

// One instance is shared by press and its three subcommands, since the options of press are parsed
// before a subcommand runs; on and off are read only by limit.
struct PressOptions {
  std::optional<std::string> openWith;
  bool print = false;
  bool on = false;
  bool off = false;
};

// "gio open" gives {"gio", "open"}. A split error becomes a usage error prefixed with the option's
// name, and so does an empty result or an empty first word, such as from "" or "\"\"".
std::vector<std::string> handlerWords(const std::string& command) {
  try {
    std::vector<std::string> words = fnd::splitShellWords(command);
    if (words.empty() || words.front().empty()) {
      throw UsageError("--open-with: give a program to run, such as \"gio open\"");
    }
    return words;
  } catch (const fnd::ShellWordsError& e) {
    throw UsageError("--open-with: " + std::string(e.what()));
  }
}

// --print comes before --open-with, and xdg-open through systemDefault is used when neither is
// given; CLI11 refuses --print together with --open-with.
fnd::URLOpener opener(const PressOptions& p) {
  if (p.print) return fnd::URLOpener::printer(std::cout);
  if (!p.openWith) return fnd::URLOpener::systemDefault();
  return fnd::URLOpener::handler(handlerWords(*p.openWith));
}

// A kind that offeredControl does not give is a runtime error naming the system version; .get()
// waits for the control's template.
wk::ControlTemplate currentTemplate(const std::string& kind, const GlobalOptions& options) {
  const std::optional<wk::StaticControlConfiguration> control = offeredControl(kind);
  if (!control) {
    throw std::runtime_error("the control " + kind + " is not offered on system " +
                             options.osVersion.text());
  }
  return control->currentTemplate().get();
}

void open(std::future<std::optional<fnd::URL>> intentRun, const PressOptions& p,
          const GlobalOptions& options) {
  const fnd::URLOpener urlOpener = opener(p);  // usage errors before anything runs
  // Waits for the intent to finish; an intent that returns no URL is an error, and nothing is
  // opened or printed.
  const std::optional<fnd::URL> url = intentRun.get();
  if (!url) throw std::runtime_error("the control's intent asked to open nothing");
  // With --json and --print the URL is reported only inside the JSON object with opened false, so
  // the opener is not called and does not print a bare URL line as well.
  if (options.json && p.print) {
    JSONWriter w;
    w.beginObject().key("url").string(url->absoluteString()).key("opened").boolean(false);
    std::cout << w.endObject().text() << '\n';
    return;
  }
  urlOpener.open(*url);
  // Without --json the opener's own effect is the only output; with it, a JSON object follows once
  // the URL has been opened.
  if (options.json) {
    JSONWriter w;
    w.beginObject().key("url").string(url->absoluteString()).key("opened").boolean(true);
    std::cout << w.endObject().text() << '\n';
  }
}

// The template is a variant; a control of this kind that is not a button is a logic error, not a
// usage error.
void pressButton(const std::string& kind, const PressOptions& p, const GlobalOptions& options) {
  const wk::ControlTemplate t = currentTemplate(kind, options);
  const auto* button = std::get_if<wk::ControlWidgetButton>(&t);
  if (button == nullptr) throw std::logic_error("the control " + kind + " is no button");
  open(wk::press(*button), p, options);
}

}  // namespace

void addPressCommand(CLI::App& program, CommandRegistry& registry) {
  auto p = std::make_shared<PressOptions>();
  CLI::App* press = program.add_subcommand(
      "press", "Work a control: run its intent and open the URL it returns. The URL goes to "
               "xdg-open, to the command of --open-with, or with --print to standard output.");
  // press alone does nothing: exactly one of limit, full or open must follow.
  press->require_subcommand(1);
  CLI::Option* openWith =
      press
          ->add_option_function<std::string>(
              "--open-with", [p](const std::string& command) { p->openWith = command; },
              "Open the URL with this command, the URL as its last argument. CMD is split "
              "into words as a shell splits them (quotes and backslashes work; nothing is "
              "expanded) and run directly, not through a shell (default: xdg-open). The "
              "handler's output goes to standard error; one that takes more than 30 s is "
              "stopped")
          ->type_name("CMD");
  press->add_flag("--print", p->print, "Print the URL instead of opening it")->excludes(openWith);
  press->footer(
      "Examples:\n"
      "  pellora-widgets press limit --on --print\n"
      "  pellora-widgets press full --open-with \"gio open\"");

  CLI::App* limit = press->add_subcommand("limit", "Flip the charge-limit toggle to on or off.");
  CLI::Option* on = limit->add_flag("--on", p->on, "Turn the charge limit on");
  // --on and --off exclude each other when parsed, but giving neither is caught only when the
  // command runs.
  limit->add_flag("--off", p->off, "Turn the charge limit off")->excludes(on);
  limit->footer(
      "Example:\n  pellora-widgets press limit --off --print\n"
      "(--open-with and --print are options of press; see pellora-widgets press --help)");
  registry.add(limit, [p](const GlobalOptions& options) {
    if (!p->on && !p->off) throw UsageError("press limit: give --on or --off");
    const std::string kind = pellora::ChargeLimitControl::kind();
    const wk::ControlTemplate t = currentTemplate(kind, options);
    const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&t);
    if (toggle == nullptr) throw std::logic_error("the control " + kind + " is no toggle");
    // flip is given p->on, so with --off it is false and the toggle is turned off.
    open(wk::flip(*toggle, p->on), *p, options);
  });

  CLI::App* full = press->add_subcommand("full", "Press the charge-to-100%-once button.");
  full->footer(
      "Example:\n  pellora-widgets press full --print\n"
      "(--open-with and --print are options of press; see pellora-widgets press --help)");
  registry.add(full, [p](const GlobalOptions& options) {
    pressButton(pellora::ChargeFullControl::kind(), *p, options);
  });

  CLI::App* openButton = press->add_subcommand("open", "Press the open-Pellora button.");
  openButton->footer(
      "Example:\n  pellora-widgets press open --open-with xdg-open\n"
      "(--open-with and --print are options of press; see pellora-widgets press --help)");
  registry.add(openButton, [p](const GlobalOptions& options) {
    pressButton(pellora::OpenPelloraControl::kind(), *p, options);
  });
}

}  // namespace host
