// SPDX-License-Identifier: MIT
#pragma once
// What the window remembers between runs: where it was and which family it showed, in
// $XDG_STATE_HOME/pellora/window.json (by default ~/.local/state/pellora/window.json, below
// the home directory the user database reports):
//   {"x":40,"y":60,"family":"medium"}
// Reading never fails: a missing or broken file, or a value out of place, is nothing
// remembered (of that value).
#include <filesystem>
#include <optional>
#include <string>

namespace host::window {

struct WindowState {
  std::optional<int> x, y;            // the window's position on the screen, in desktop units
  std::optional<std::string> family;  // small, medium or large
  bool operator==(const WindowState&) const = default;
};

// The file: XDG_STATE_HOME when it is an absolute path, else `home`/.local/state.
std::filesystem::path windowStateFile(const std::string& home);

WindowState loadWindowState(const std::filesystem::path& file);
// Replaces the file in one step, creating its folders. Throws std::system_error.
void saveWindowState(const WindowState& state, const std::filesystem::path& file);

}  // namespace host::window
