// SPDX-License-Identifier: MIT
// demo: the widget on the built-in placeholder snapshot in its three sizes, light and dark,
// and the control tiles (the limit toggle on and off, the two buttons), drawn into one folder.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/Commands.hpp"
#include "Host/ControlPicture.hpp"
#include "Host/HostBundle.hpp"
#include "Host/Output.hpp"
#include "Host/PictureOptions.hpp"
#include "Host/WidgetPicture.hpp"

namespace host {
namespace {

namespace fs = std::filesystem;

// One colour scheme, with the word that names it in file names.
struct Appearance {
  const char* name;
  ui::ColorScheme scheme;
};
constexpr Appearance appearances[] = {{"light", ui::ColorScheme::light},
                                      {"dark", ui::ColorScheme::dark}};

// One control tile to draw: its file name, the control's name for controlTile, and a forced toggle
// state, absent for the buttons, which have no state.
struct ControlPicture {
  const char* file;
  const char* control;
  std::optional<bool> state;
};
// The limit toggle is drawn twice, forced on and then off, so both of its value labels appear
// whatever the provider says now.
const ControlPicture controlPictures[] = {
    {"limit-on.png", "limit", true},
    {"limit-off.png", "limit", false},
    {"full.png", "full", std::nullopt},
    {"open.png", "open", std::nullopt},
};

// JSON form: {"folder", "files": [...]}; text form: one path per line; both list the files in the
// order they were drawn.
void printWritten(const fs::path& folder, const std::vector<fs::path>& written,
                  const GlobalOptions& options) {
  if (options.json) {
    JSONWriter w;
    w.beginObject().key("folder").string(folder.string()).key("files").beginArray();
    for (const fs::path& f : written) w.string(f.string());
    std::cout << w.endArray().endObject().text() << '\n';
    return;
  }
  for (const fs::path& f : written) std::cout << f.string() << '\n';
}

// Each path is appended only after its file has been drawn, so when an exception escapes,
// `written` holds exactly the files that were finished.
void drawAll(const fs::path& folder, std::vector<fs::path>& written) {
  // The placeholder view is built once and shared by every family and scheme.
  const ui::View view = widgetView(batteryWidget().provider().placeholder({}));
  for (wk::WidgetFamily family : desktopFamilies) {
    for (const Appearance& a : appearances) {
      // Names each file <family>-<appearance>.png, so a family named small drawn dark becomes
      // small-dark.png.
      const fs::path target =
          folder / (std::string(familyName(family)) + "-" + a.name + ".png");
      render::renderWidgetToFile(view, widgetRendering(family, a.scheme, render::Format::png, 2),
                                 target);
      written.push_back(target);
    }
  }
  // Controls exist only where the running system offers them.
  if (offeredControl(controlKind("limit"))) {
    for (const ControlPicture& c : controlPictures) {
      const fs::path target = folder / c.file;
      // Each tile is drawn with default rendering settings; the state comes in through
      // controlTile.
      render::renderControlTileToFile(controlTile(c.control, c.state), {}, target);
      written.push_back(target);
    }
  }
}

// Creates the folder, with any missing parents, before drawing; if that throws, nothing has been
// drawn and nothing is printed.
void run(const fs::path& folder, const GlobalOptions& options) {
  fs::create_directories(folder);
  std::vector<fs::path> written;
  try {
    drawAll(folder, written);
  } catch (...) {
    // The files already written stay: say which they are before the error.
    if (!written.empty()) printWritten(folder, written, options);
    throw;
  }
  printWritten(folder, written, options);
}

}  // namespace

void addDemoCommand(CLI::App& program, CommandRegistry& registry) {
  // Shared so the option's storage lives past this function, for CLI11 to write while parsing and
  // for the lambda to read at run time; the default is relative to the current folder.
  auto folder = std::make_shared<std::string>("pellora-demo");
  CLI::App* demo = program.add_subcommand(
      "demo", "Draw the placeholder in every size and appearance, and the control tiles. The "
              "widget on the built-in placeholder snapshot in all three sizes, light and dark, "
              "and the control tiles (limit on, limit off, full, open), as PNGs into a folder; "
              "prints each file written.");
  demo->add_option("-o,--output", *folder,
                   "The folder to draw into, created if missing (default: pellora-demo in the "
                   "current folder)")
      ->type_name("DIR");
  demo->footer(
      "Examples:\n"
      "  pellora-widgets demo\n"
      "  pellora-widgets --now 2025-12-09T10:00:00Z demo -o /tmp/pellora-demo");
  registry.add(demo, [folder](const GlobalOptions& options) { run(*folder, options); });
}

}  // namespace host
