// SPDX-License-Identifier: MIT
// timeline: asks the battery widget's provider for its timeline, as the host does when it
// needs entries, and prints the entries and the reload policy.
#include <CLI/CLI.hpp>

#include <iostream>

#include "Host/Commands.hpp"
#include "Host/HostBundle.hpp"
#include "Host/Output.hpp"

namespace host {
namespace {

// Fetches the timeline with a default-constructed argument, then prints either one JSON object or
// plain lines of text, depending on the global --json option.
void run(const GlobalOptions& options) {
  const wk::Timeline<wk::AnyEntry> timeline = batteryWidget().provider().timeline({});
  const wk::TimelineReloadPolicy& policy = timeline.policy;
  if (options.json) {
    JSONWriter w;
    w.beginObject().key("entries").beginArray();
    for (const wk::AnyEntry& any : timeline.entries) {
      const pellora::Entry& e = entryOf(any);
      // Only the presence of a snapshot is reported, not its contents.
      w.beginObject().key("date").date(e.date, "date").key("percent").integer(e.percent);
      w.key("snapshot").boolean(e.snapshot.has_value()).endObject();
    }
    w.endArray().key("reload").beginObject().key("policy").string(wk::toString(policy.kind()));
    // The "date" key appears only when the reload policy carries a date.
    if (policy.date()) w.key("date").date(*policy.date(), "reload date");
    w.endObject().endObject();
    std::cout << w.text() << '\n';
    return;
  }
  // Text form: a count line, then one indented line per entry with its time, percent and snapshot
  // presence, then the reload kind and date if any.
  std::cout << "entries: " << timeline.entries.size() << '\n';
  for (const wk::AnyEntry& any : timeline.entries) {
    const pellora::Entry& e = entryOf(any);
    std::cout << "  " << timeText(e.date) << "  " << e.percent << "%  "
              << (e.snapshot ? "snapshot" : "no snapshot") << '\n';
  }
  std::cout << "reload:  " << wk::toString(policy.kind());
  if (policy.date()) std::cout << ' ' << timeText(*policy.date());
  std::cout << '\n';
}

}  // namespace

void addTimelineCommand(CLI::App& program, CommandRegistry& registry) {
  CLI::App* timeline = program.add_subcommand(
      "timeline", "Ask the widget's provider for its timeline. Prints the entries (date, "
                  "percent, whether a snapshot is present) and the reload policy.");
  timeline->footer(
      "Example:\n  pellora-widgets --home /tmp/home --now 2025-12-09T10:00:00Z timeline");
  // The registry ties run to this subcommand; run receives the parsed global options.
  registry.add(timeline, run);
}

}  // namespace host
