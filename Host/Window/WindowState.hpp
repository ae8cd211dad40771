// SPDX-License-Identifier: MIT
#pragma once
// What the window remembers between runs: which family it showed, the monitor it was last on,
// and where it stood on each monitor it has been on, counted from that monitor's top left
// corner (a layer surface's margins; on X11, its position less the monitor's origin), in
// $XDG_STATE_HOME/pellora/window.json (by default ~/.local/state/pellora/window.json, below the
// home directory the user database reports):
//   {"family":"medium","monitor":"HDMI-1","places":{"eDP-1":{"x":40,"y":60},"HDMI-1":{"x":8,"y":8}}}
// A file written before places were kept per monitor holds one place, "x" and "y", in desktop
// units; it stands for every monitor until the window is moved.
// Reading never fails: a missing or broken file, or a value out of place, is nothing
// remembered (of that value).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace host::window {

// A place on a monitor, in desktop units (GDK's application pixels).
struct MonitorPlace {
  int x = 0, y = 0;
  bool operator==(const MonitorPlace&) const = default;
};

struct WindowState {
  std::optional<int> x, y;            // the one place of an older file, in desktop units
  std::optional<std::string> family;  // small, medium or large
  std::optional<std::string> monitor;             // the monitor it was last on, by name
  std::map<std::string, MonitorPlace> places;     // by monitor name
  bool operator==(const WindowState&) const = default;
};

// The place remembered for `monitor`, if any.
std::optional<MonitorPlace> placeOn(const WindowState& state, const std::string& monitor);
// The window was moved to `place` on `monitor`: that monitor's place, and the one it was last on.
// The older file's single place is then forgotten.
void rememberPlace(WindowState& state, const std::string& monitor, MonitorPlace place);

// The file: XDG_STATE_HOME when it is an absolute path, else `home`/.local/state.
std::filesystem::path windowStateFile(const std::string& home);

WindowState loadWindowState(const std::filesystem::path& file);
// Replaces the file in one step, creating its folders. Throws std::system_error.
void saveWindowState(const WindowState& state, const std::filesystem::path& file);

}  // namespace host::window
