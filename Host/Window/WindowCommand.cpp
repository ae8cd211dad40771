// SPDX-License-Identifier: MIT
// window: the widget live on the desktop. The window is a program of its own, run in this
// process's place, so that no other command loads the desktop toolkit.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Host/Commands.hpp"
#include "Host/Window/WindowOptions.hpp"

#ifndef PELLORA_WINDOW_PROGRAM_NAME
#define PELLORA_WINDOW_PROGRAM_NAME "pellora-widgets-window"
#endif
// Where the window program is installed, relative to this program's folder.
#ifndef PELLORA_WINDOW_PROGRAM_FROM_BINDIR
#define PELLORA_WINDOW_PROGRAM_FROM_BINDIR "../libexec/pellora"
#endif

namespace host {
namespace {
namespace fs = std::filesystem;

// The installed place beside this program's own folder, else this program's folder itself
// (where the build puts both).
fs::path windowProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find this program's own folder: " + ec.message());
  const fs::path folder = self.parent_path();
  const fs::path candidates[] = {
      folder / PELLORA_WINDOW_PROGRAM_FROM_BINDIR / PELLORA_WINDOW_PROGRAM_NAME,
      folder / PELLORA_WINDOW_PROGRAM_NAME};
  for (const fs::path& candidate : candidates) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal();
  }
  throw std::runtime_error("the window program is not installed (looked for " +
                           candidates[0].lexically_normal().string() + ")");
}

[[noreturn]] void runWindow(const GlobalOptions& global, const WindowOptions& window) {
  openWithWords(window);  // a usage error here, before anything starts
  const fs::path program = windowProgram();
  std::vector<std::string> args = windowArguments(global, window);
  args.insert(args.begin(), "pellora-widgets");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::cout.flush();
  std::fflush(nullptr);
  ::execv(program.c_str(), argv.data());
  throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(errno));
}

}  // namespace

void addWindowCommand(CLI::App& program, CommandRegistry& registry) {
  auto options = std::make_shared<WindowOptions>();
  CLI::App* window = program.add_subcommand(
      windowCommandName,
      "Show the battery widget in a small window on the desktop, following the snapshot as "
      "watch does; with --controls, its control tiles below it, clickable; right-click for a "
      "menu. --json prints one line per event on stdout");
  addWindowOptions(*window, *options);
  window->footer(
      "The window sits below other windows on every workspace and stays out of the task bar "
      "(--above keeps it on top). Drag it to move it; its place and size are remembered in "
      "$XDG_STATE_HOME/pellora/window.json. SIGINT, SIGTERM and SIGHUP close it.\n"
      "Examples:\n"
      "  pellora-widgets window --family medium\n"
      "  pellora-widgets window --placeholder --controls --above\n"
      "  pellora-widgets --json window --controls --open-with \"gio open\"");
  registry.add(window, [options](const GlobalOptions& global) { runWindow(global, *options); });
}

}  // namespace host
