// SPDX-License-Identifier: MIT
// watch: the live widget host. Renders the battery widget's timeline into PNG files as its
// entries come due, follows the reload policy and the snapshot file, until stopped.
#include <CLI/CLI.hpp>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Host/Command.hpp"
#include "Host/Commands.hpp"
#include "Host/OptionChecks.hpp"
#include "Host/PictureOptions.hpp"
#include "Host/Watch/WatchLoop.hpp"
#include "Platform/Foundation/Clock.hpp"

namespace host {
namespace {

// Faster than this, a day of running would take the clock thousands of years ahead, past the
// dates the log and the timeline can write (and, far beyond, to infinity, where every entry is
// due at once forever). A million already makes a five-minute entry last 0.3 ms.
constexpr double largestSpeed = 1e6;

struct WatchArguments {
  std::string family = "all";
  std::string output;
  PictureOptions picture;
  std::optional<double> speed;
  std::optional<std::string> until;
  std::optional<std::size_t> exitAfter;
};

// The watch runs a live clock: from --now (or the system time) at --speed times real time.
// Without either it follows the system clock itself.
double startClock(const GlobalOptions& options, const WatchArguments& args) {
  fnd::Clock::useSystem();
  if (!options.now && !args.speed) return 1;
  const fnd::Date start = options.now.value_or(fnd::Clock::now());
  const double speed = args.speed.value_or(1);
  fnd::Clock::setSimulated(start, speed);
  return speed;
}

void run(const GlobalOptions& options, const WatchArguments& args) {
  watch::WatchSettings settings;
  settings.families = familiesNamed(args.family);
  settings.output = args.output;
  settings.scheme = colorScheme(args.picture);
  settings.scale = args.picture.scale;
  settings.exitAfter = args.exitAfter;
  settings.json = options.json;
  if (args.until) settings.until = parseTimeArgument(*args.until);
  settings.speed = startClock(options, args);
  const watch::WatchResult result = watch::watch(settings);
  // Each failure is in the log already, and its stop line counts them.
  if (result.failed > 0) throw ReportedFailure("renders failed");
}

}  // namespace

void addWatchCommand(CLI::App& program, CommandRegistry& registry) {
  auto args = std::make_shared<WatchArguments>();
  CLI::App* watch = program.add_subcommand(
      "watch", "Host the widget live, rendering each entry when it is due. Renders each "
               "timeline entry to DIR/<family>.png when its date comes, asks the provider again "
               "as its reload policy says or when the snapshot file changes, and logs each "
               "render, reload and stop on standard error; SIGINT, SIGTERM and SIGHUP stop it.");
  watch->add_option("-o,--output", args->output, "The folder for small.png, medium.png and "
                                                 "large.png (created if missing)")
      ->type_name("DIR")
      ->required();
  watch->add_option("--family", args->family, "The size to render (default: all)")
      ->type_name("small|medium|large|all")
      ->check(oneOf({"small", "medium", "large", "all"}));
  addAppearanceAndScaleOptions(*watch, args->picture);
  watch
      ->add_option_function<double>(
          "--speed", [args](double v) { args->speed = v; },
          "Run the clock N times as fast as real time (above 0, up to 1000000), from --now "
          "(or from the present); a whole timeline passes in 55/N minutes")
      ->type_name("N")
      ->check(positiveNumber(largestSpeed, "a speed above 0 and up to 1000000"));
  watch
      ->add_option_function<std::string>(
          "--until", [args](const std::string& v) { args->until = v; },
          "Stop once the clock reaches TIME (same forms as --now), after what is due by then")
      ->type_name("TIME")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (parseTimeArgument(text)) return {};
            return "\"" + text + "\" is not a time: seconds since 1970, or a date and time "
                                 "with a zone such as 2025-12-09T10:00:00Z";
          },
          "", ""));
  watch
      ->add_option_function<std::string>(
          "--exit-after",
          [args](const std::string& n) { args->exitAfter = wholeNumberOf(n); },
          "Stop after N renders")
      ->type_name("N")
      ->check(wholeNumberFrom(1, "a number of renders from 1"));
  watch->footer(
      "Each render replaces its file in one step (a temporary file renamed over it), so a "
      "viewer never sees half a picture.\n"
      "Examples:\n"
      "  pellora-widgets watch -o ~/widgets\n"
      "  pellora-widgets --now 2025-12-09T00:00:00Z watch --speed 60 -o /tmp/widgets\n"
      "  pellora-widgets watch --family small --appearance dark --exit-after 1 -o w");
  registry.add(watch, [args](const GlobalOptions& options) { run(options, *args); });
}

}  // namespace host
