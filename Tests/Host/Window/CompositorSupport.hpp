// SPDX-License-Identifier: MIT
#pragma once
// A headless Wayland compositor of the test's own: sway (wlroots' headless backend and pixman
// renderer, with the layer shell) or weston (its headless backend, without it). Both refuse to
// run as root: when the test runs as root, the compositor runs as an unprivileged user of its
// own (setpriv), in a runtime folder that user owns; the client may stay root.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ScreenSupport.hpp"

namespace windowtest {

class HeadlessCompositor {
 public:
  enum class Kind { sway, weston };
  // Starts it; when its program is not installed, missing() says which, and nothing runs.
  // `swayConfig` is sway's configuration (outputs and such).
  explicit HeadlessCompositor(Kind kind, const std::string& swayConfig = "");
  ~HeadlessCompositor();
  HeadlessCompositor(const HeadlessCompositor&) = delete;
  HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

  const std::string& missing() const { return missing_; }
  bool running() const { return !socket_.empty(); }
  pid_t pid() const { return pid_; }
  // The absolute path of its Wayland socket, for WAYLAND_DISPLAY.
  const std::string& socket() const { return socket_; }
  // sway's own commands, through its IPC socket (swaymsg).
  ToolRun command(const std::vector<std::string>& words) const;
  // The output's picture (grim), as pixels.
  Image capture(const std::string& output) const;
  // Why it did not start, from its log.
  std::string log() const;

 private:
  Kind kind_;
  std::filesystem::path folder_;
  std::string missing_, socket_;
  pid_t pid_ = -1;
};

}  // namespace windowtest
