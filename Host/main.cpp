// SPDX-License-Identifier: MIT
// pellora-widgets: hosts the Pellora battery widget and its controls on the desktop. It reads
// the extension's bundle as a widget host would, asks the widget's provider for timelines,
// previews and placeholders, shows the controls, and works them by opening the URLs their
// intents return.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Host/Commands.hpp"
#include "Host/HelpFormatter.hpp"
#include "Host/HostOptions.hpp"
#include "Host/StandardOutput.hpp"
#include "Host/UsageMessage.hpp"

#ifndef PELLORA_WIDGETS_VERSION
#define PELLORA_WIDGETS_VERSION "0"
#endif

namespace {

constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

void printError(const std::string& message) {
  std::cout.flush();
  std::cerr << "pellora-widgets: " << message << '\n';
}

// A file-system error in plain words: the file and the cause, such as
// "pictures: Not a directory", never the library's "filesystem error: …" text.
std::string fileSystemMessage(const std::filesystem::filesystem_error& e) {
  std::string where = e.path1().string();
  if (!e.path2().empty()) where += " → " + e.path2().string();
  return (where.empty() ? "" : where + ": ") + e.code().message();
}

// The chosen command: the deepest selected subcommand that has something to run.
const host::CommandRegistry::Entry* chosen(const host::CommandRegistry& registry) {
  const host::CommandRegistry::Entry* found = nullptr;
  for (const auto& entry : registry.commands()) {
    if (entry.subcommand->parsed()) found = &entry;  // registered parents first, so keep the last
  }
  return found;
}

// Parses the command line and runs the chosen command; the exit status.
int run(int argc, char** argv) {
  CLI::App program{
      "Hosts the Pellora battery widget and its controls on the desktop. It draws the widget "
      "and the control tiles (demo, render, tree), hosts the widget live (watch), shows what "
      "the bundle and the widget's provider offer (gallery, timeline, preview, placeholder, "
      "controls), works the controls (press), shows the widget on the desktop (window), in the "
      "panel's tray (tray) and in status bars (panel), and checks snapshot files (check).",
      "pellora-widgets"};
  // Before any command is added: commands take the program's help formatter and flag.
  program.formatter(std::make_shared<host::HelpFormatter>(host::helpWidth()));
  program.set_help_flag("-h,--help", "Show this help and exit");
  program.set_version_flag("--version", "pellora-widgets " PELLORA_WIDGETS_VERSION,
                           "Show the version and exit");
  program.require_subcommand(1);
  program.fallthrough();  // global options may also follow the command
  program.footer(
      "Run pellora-widgets COMMAND --help for a command's options.\n"
      "Examples:\n"
      "  pellora-widgets demo\n"
      "  pellora-widgets --home /tmp/home --now 2025-12-09T10:00:00Z timeline --json\n"
      "  pellora-widgets --os-version 26.0 press limit --on --print");

  host::GlobalOptions options;
  host::addGlobalOptions(program, options);
  host::CommandRegistry registry;
  host::addDemoCommand(program, registry);
  host::addGalleryCommand(program, registry);
  host::addTimelineCommand(program, registry);
  host::addPreviewCommands(program, registry);
  host::addControlsCommand(program, registry);
  host::addPressCommand(program, registry);
  host::addRenderCommand(program, registry);
  host::addTreeCommand(program, registry);
  host::addCheckCommand(program, registry);
  host::addWatchCommand(program, registry);
  host::addWindowCommand(program, registry);
  host::addTrayCommand(program, registry);
  host::addPanelCommand(program, registry);

  try {
    program.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return program.exit(e);  // --help, --version
    printError(host::usageMessage(program, e));
    return exitUsage;
  }

  const host::CommandRegistry::Entry* command = chosen(registry);
  if (command == nullptr) {
    printError("no command given (see pellora-widgets --help)");
    return exitUsage;
  }
  try {
    host::apply(options);
    command->run(options);
    return 0;
  } catch (const host::UsageError& e) {
    printError(e.what());
    return exitUsage;
  } catch (const std::filesystem::filesystem_error& e) {
    printError(fileSystemMessage(e));
    return exitFailure;
  } catch (const host::ReportedFailure&) {
    std::cout.flush();
    return exitFailure;
  } catch (const std::exception& e) {
    printError(e.what());
    return exitFailure;
  }
}

}  // namespace

int main(int argc, char** argv) {
  host::StandardOutput out;
  const int status = run(argc, argv);
  if (const int error = out.finish(); error != 0) {
    std::cerr << "pellora-widgets: cannot write to standard output: " << std::strerror(error)
              << '\n';
    return status == 0 ? exitFailure : status;
  }
  return status;
}
