// SPDX-License-Identifier: MIT
#include "Host/EntryChoice.hpp"

#include <CLI/CLI.hpp>

#include <string>

#include "Host/Command.hpp"
#include "Host/HostBundle.hpp"
#include "Host/OptionChecks.hpp"

namespace host {

// `choice` is captured by reference, so it must outlive parsing; the check runs on the text of the
// option before the function converts it.
void addEntryOptions(CLI::App& command, EntryChoice& choice) {
  CLI::Option* entry =
      command
          .add_option_function<std::string>(
              "--entry", [&choice](const std::string& n) { choice.index = wholeNumberOf(n); },
              "Entry N of the timeline, from 0 (default: 0)")
          ->type_name("N")
          ->check(wholeNumberFrom(0, "an entry number, a whole number from 0"));
  // --placeholder excludes --entry, so giving both is rejected by CLI11 as bad usage.
  command.add_flag("--placeholder", choice.placeholder,
                   "The provider's placeholder entry instead of a timeline entry")
      ->excludes(entry);
}

wk::AnyEntry chosenEntry(const EntryChoice& choice) {
  const wk::StaticConfiguration widget = batteryWidget();
  // The placeholder needs no timeline, so none is asked for.
  if (choice.placeholder) return widget.provider().placeholder({});
  wk::Timeline<wk::AnyEntry> timeline = widget.provider().timeline({});
  const std::size_t count = timeline.entries.size();
  // An index past the end is a usage error that names the valid range: --entry 5 on three entries
  // gives "the timeline has 3 entries (0 to 2)".
  if (choice.index >= count) {
    throw UsageError("--entry " + std::to_string(choice.index) + ": the timeline has " +
                     std::to_string(count) + (count == 1 ? " entry (0)" : " entries (0 to " +
                                                  std::to_string(count - 1) + ")"));
  }
  return timeline.entries[choice.index];
}

}  // namespace host
