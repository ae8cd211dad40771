// SPDX-License-Identifier: MIT
#pragma once
// What the window tells a program that runs it with --json: one compact JSON object per line on
// stdout, written whole and flushed, for each event:
//   {"event":"shown","family":"small","scale":2,"surface":"x11","monitor":"eDP-1",
//    "frames":{"widget":{"x":0,"y":0,"width":340,…},…}}
//   {"event":"drawn","date":1765274400,"percent":72,"stale":false}
//   {"event":"pressed","control":"full","url":"pellora://full"}
//   {"event":"presented"}                  (another start of the window asked for it)
//   {"event":"stop","why":"SIGTERM"}
// Without --json nothing is written.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "Host/Window/WindowLayout.hpp"
#include "Platform/Foundation/Date.hpp"

namespace host::window {

class WindowEvents {
 public:
  WindowEvents(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}

  // Frames in window pixels: the layout's points times `scale`.
  // `surface`: how the window is on the desktop ("layer-shell", "x11", "wayland"); `monitor`:
  // the name of the monitor it is on.
  void shown(std::string_view family, double scale, const WindowLayout& layout,
             std::string_view surface, std::string_view monitor);
  void presented();
  void drawn(fnd::Date date, std::int64_t percent, bool stale);
  void pressed(std::string_view control, const std::string& url);
  void stop(const std::string& why);
  // Called when a line cannot be written (the reader went away, say).
  void onFailure(std::function<void()> failed) { failed_ = std::move(failed); }

 private:
  void write(const std::string& line);
  std::ostream& out_;
  bool enabled_;
  std::function<void()> failed_;
};

}  // namespace host::window
