// SPDX-License-Identifier: MIT
// panel: the battery's line for a status bar (waybar, polybar, i3blocks, …): the entry on show,
// once, or with --follow a new line each time what it says changes, and nothing in between.
#include <glib-unix.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Host/Command.hpp"
#include "Host/Commands.hpp"
#include "Host/EntrySummary.hpp"
#include "Host/Follow/FollowLoop.hpp"
#include "Host/HostBundle.hpp"
#include "Host/OptionChecks.hpp"
#include "Host/Panel/PanelLine.hpp"
#include "Host/Follow/TimelineFollower.hpp"

namespace host {
namespace {

struct PanelOptions {
  std::string format = "text";
  bool follow = false;
};

void printOnce(panel::PanelFormat format) {
  const wk::Timeline<wk::AnyEntry> timeline = batteryWidget().provider().timeline({});
  std::cout << panel::panelLine(summarize(entryOf(timeline.entries.at(0))), format) << '\n';
}

// Ends the loop when the bar that reads the lines goes away (its end of the pipe closes): now,
// rather than at the next line, which may be hours away.
class OutputWatch {
 public:
  explicit OutputWatch(follow::FollowLoop& loop)
      : loop_(loop),
        source_(g_unix_fd_add(STDOUT_FILENO, GIOCondition(G_IO_ERR | G_IO_HUP),
                              &OutputWatch::onGone, this)) {}
  ~OutputWatch() {
    if (source_ != 0) g_source_remove(source_);
  }
  OutputWatch(const OutputWatch&) = delete;
  OutputWatch& operator=(const OutputWatch&) = delete;

 private:
  static gboolean onGone(gint, GIOCondition, gpointer self) {
    auto* watch = static_cast<OutputWatch*>(self);
    watch->source_ = 0;
    watch->loop_.quit();
    return G_SOURCE_REMOVE;
  }
  follow::FollowLoop& loop_;
  guint source_;
};

void followLines(const GlobalOptions& options, panel::PanelFormat format) {
  follow::startClock(options.now);
  follow::FollowLoop loop;
  const OutputWatch reader(loop);
  std::optional<std::string> last;
  window::TimelineFollower follower(
      false,
      [&](const wk::AnyEntry& entry, fnd::Date) {
        std::string line = panel::panelLine(summarize(entryOf(entry)), format);
        if (line == last) return;
        std::cout << line << '\n' << std::flush;
        // The reader went away: main reports the write error.
        if (!std::cout) loop.quit();
        last = std::move(line);
      },
      [] {},
      [](const std::string& message) { std::cerr << "pellora-widgets: " << message << '\n'; },
      [&](const std::string& message) { loop.fail(message); });
  follower.start(wk::WidgetFamily::systemSmall);
  loop.run();
}

}  // namespace

void addPanelCommand(CLI::App& program, CommandRegistry& registry) {
  auto options = std::make_shared<PanelOptions>();
  CLI::App* panel = program.add_subcommand(
      "panel",
      "Print the battery's line for a status bar: the charge on show and the time "
      "left, as text or as the JSON object of waybar's custom module. With --follow, "
      "a new line each time what it says changes (a new entry, a new snapshot), and "
      "nothing in between.");
  panel
      ->add_option("--format", options->format,
                   "text: one line, \"71% · 5h 15m left\"; waybar: {\"text\", \"tooltip\", "
                   "\"class\" (the mode, or empty), \"percentage\"} (default: text)")
      ->type_name("text|waybar")
      ->check(oneOf({"text", "waybar"}));
  panel->add_flag("--follow", options->follow,
                  "Stay, following the snapshot as watch does, and print a line whenever it "
                  "changes; SIGINT, SIGTERM and SIGHUP stop it");
  panel->footer(
      "Examples:\n"
      "  pellora-widgets panel\n"
      "  pellora-widgets panel --format waybar --follow");
  registry.add(panel, [options](const GlobalOptions& global) {
    const auto format =
        options->format == "waybar" ? panel::PanelFormat::waybar : panel::PanelFormat::text;
    if (options->follow) {
      followLines(global, format);
    } else {
      printOnce(format);
    }
  });
}

}  // namespace host
