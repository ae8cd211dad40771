// SPDX-License-Identifier: MIT
// preview and placeholder: the provider's entry for a preview (getSnapshot) and for the
// host's placeholder (placeholder(in)).
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "Host/Commands.hpp"
#include "Host/HostBundle.hpp"
#include "Host/Output.hpp"
#include "PelloraShared/SnapshotJSON.hpp"

namespace host {
namespace {

// In JSON the date is seconds since 1970, percent an integer and snapshot the encoded snapshot
// object or null; because key sets afterKey_, the raw value after "snapshot" gets no comma. In
// text the snapshot shows as its JSON, or as "none".
void print(const pellora::Entry& e, const GlobalOptions& options) {
  if (options.json) {
    JSONWriter w;
    w.beginObject().key("date").date(e.date, "date").key("percent").integer(e.percent);
    w.key("snapshot");
    if (e.snapshot) {
      w.raw(pellora::encodeSnapshot(*e.snapshot));
    } else {
      w.raw("null");
    }
    w.endObject();
    std::cout << w.text() << '\n';
    return;
  }
  std::cout << "date:     " << timeText(e.date) << '\n'
            << "percent:  " << e.percent << '\n'
            << "snapshot: " << (e.snapshot ? pellora::encodeSnapshot(*e.snapshot) : "none")
            << '\n';
}

}  // namespace

void addPreviewCommands(CLI::App& program, CommandRegistry& registry) {
  CLI::App* preview = program.add_subcommand(
      "preview", "Ask the widget's provider for a preview entry. The stored snapshot, or the "
                 "placeholder when there is none or in a gallery preview (getSnapshot).");
  // The flag's value lives in a shared_ptr because CLI11 writes it while parsing and the
  // registered lambda reads it later, after this function has returned.
  auto inPreview = std::make_shared<bool>(false);
  preview->add_flag("--in-preview", *inPreview,
                    "Ask as the gallery does (the provider then never reads the file)");
  preview->footer("Example:\n  pellora-widgets --home /tmp/home preview --in-preview --json");
  registry.add(preview, [inPreview](const GlobalOptions& options) {
    wk::TimelineProviderContext context;
    // With isPreview set, the provider gives the placeholder rather than reading the stored
    // snapshot.
    context.isPreview = *inPreview;
    print(entryOf(batteryWidget().provider().snapshot(context)), options);
  });

  CLI::App* placeholder = program.add_subcommand(
      "placeholder", "Ask the widget's provider for its placeholder entry.");
  placeholder->footer("Example:\n  pellora-widgets --now 1765274400 placeholder --json");
  registry.add(placeholder, [](const GlobalOptions& options) {
    // The placeholder is asked for with a default-built context, so it is never asked as a
    // preview.
    print(entryOf(batteryWidget().provider().placeholder({})), options);
  });
}

}  // namespace host
