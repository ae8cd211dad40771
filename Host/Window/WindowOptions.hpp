// SPDX-License-Identifier: MIT
#pragma once
// The window command's options. Both programs parse them with this one definition: the
// pellora-widgets program (for --help and usage errors, before it hands over) and the window
// program that it runs, which receives them again as windowArguments() writes them.
#include <optional>
#include <string>
#include <vector>

#include "Host/HostOptions.hpp"

namespace CLI {
class App;
}

namespace host {

struct WindowOptions {
  std::optional<std::string> family;      // absent: the remembered one, else small
  bool placeholder = false;
  bool controls = false;
  std::optional<bool> above;              // --above: true, --below: false; absent: below
  std::optional<std::string> appearance;  // absent: the desktop's
  std::optional<double> scale;            // absent: the monitor's scale factor
  std::optional<std::string> openWith;    // absent: the desktop's default opener
  std::optional<std::string> monitor;     // a number from 0 or a name; absent: the last one
  std::optional<std::string> type;        // X11's window type; absent: the desktop's choice
};

inline constexpr const char* windowCommandName = "window";

// Adds the window command's options to `command`.
void addWindowOptions(CLI::App& command, WindowOptions& options);

// The arguments that give the window program the same global and window options again,
// without the program's name: "--home", H, …, "window", "--family", F, ….
std::vector<std::string> windowArguments(const GlobalOptions& global, const WindowOptions& window);

// The words of --open-with (split as a shell splits them, as `press` does); empty for the
// desktop's default opener.
// Throws UsageError when the option was given but holds no program.
std::vector<std::string> openWithWords(const WindowOptions& window);

}  // namespace host
