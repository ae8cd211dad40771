// SPDX-License-Identifier: MIT
// gallery: what the bundle offers on the running system, in its order, as a widget gallery
// would list it.
#include <CLI/CLI.hpp>

#include <iostream>

#include "Host/Commands.hpp"
#include "Host/HostBundle.hpp"
#include "Host/Output.hpp"

namespace host {
namespace {

// Writes a single JSON object {"items": [...]} to standard output; each item gets its type and
// kind, then its display name and description, and only a widget (StaticConfiguration) also gets a
// "families" array, in the order supportedFamilies returns them.
void writeJSON(const std::vector<wk::BundleItem>& items) {
  JSONWriter w;
  w.beginObject().key("items").beginArray();
  for (const wk::BundleItem& item : items) {
    w.beginObject().key("type").string(wk::itemType(item)).key("kind").string(wk::kind(item));
    if (const auto* widget = std::get_if<wk::StaticConfiguration>(&item)) {
      w.key("displayName").string(widget->displayName().text());
      w.key("description").string(widget->description().text());
      w.key("families").beginArray();
      for (wk::WidgetFamily f : widget->supportedFamilies()) w.string(wk::toString(f));
      w.endArray();
    } else {
      // Any item that is not a widget is taken to be a control here; std::get throws
      // std::bad_variant_access if the item holds neither.
      const auto& control = std::get<wk::StaticControlConfiguration>(item);
      w.key("displayName").string(control.displayName().text());
      w.key("description").string(control.description().text());
    }
    w.endObject();
  }
  w.endArray().endObject();
  std::cout << w.text() << '\n';
}

// Text form: a header line "type  kind" for each item, then indented fields whose values line up
// on one column.
void writeText(const std::vector<wk::BundleItem>& items) {
  for (const wk::BundleItem& item : items) {
    std::cout << wk::itemType(item) << "  " << wk::kind(item) << '\n';
    if (const auto* widget = std::get_if<wk::StaticConfiguration>(&item)) {
      std::cout << "  display name: " << widget->displayName().text() << '\n'
                << "  description:  " << widget->description().text() << '\n'
                << "  families:     ";
      // The separator starts empty so the first family is printed without a leading comma; each
      // later one is preceded by ", ", so two families print as "A, B".
      const char* separator = "";
      for (wk::WidgetFamily f : widget->supportedFamilies()) {
        std::cout << separator << wk::toString(f);
        separator = ", ";
      }
      std::cout << '\n';
    } else {
      const auto& control = std::get<wk::StaticControlConfiguration>(item);
      std::cout << "  display name: " << control.displayName().text() << '\n'
                << "  description:  " << control.description().text() << '\n';
    }
  }
}

// --json picks the JSON form, otherwise text; both list the items in the order offeredItems
// returns them.
void run(const GlobalOptions& options) {
  const std::vector<wk::BundleItem> items = offeredItems();
  if (options.json) {
    writeJSON(items);
  } else {
    writeText(items);
  }
}

}  // namespace

// The description's first sentence is what the program's command list shows, because summaryOf
// cuts at the first ". ", while the whole text appears in the command's own help.
void addGalleryCommand(CLI::App& program, CommandRegistry& registry) {
  CLI::App* gallery = program.add_subcommand(
      "gallery", "List what the bundle offers. The widget and the controls that the bundle "
                 "offers on the running system, in order.");
  // Footer lines that start with spaces are not wrapped by the help formatter, so the example
  // stays on one line.
  gallery->footer("Example:\n  pellora-widgets --os-version 15.7 gallery --json");
  registry.add(gallery, run);
}

}  // namespace host
