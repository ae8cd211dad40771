// SPDX-License-Identifier: MIT
#pragma once
// Running the window program on a screen of its own: a private Xvfb server (on a display
// number it picks itself, so tests run side by side), the program with its --json events as
// they come, the X tools (xdotool, xprop, xwd) pointed at that server, and window captures
// read back as pixels. Every wait is for a condition, with a generous deadline.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace windowtest {

using namespace std::chrono_literals;

class XvfbServer {
 public:
  XvfbServer();  // fails the test (and leaves display() empty) when the server cannot start
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs a program (looked up in PATH) with `env` added to this process's environment and the
// named variables removed; waits for it.
ToolRun runTool(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                const std::vector<std::string>& unset = {});

// One --json event line, with its fields as text (strings unquoted, numbers and booleans as
// written) and, for "shown", each frame as {x, y, width, height}.
struct Event {
  std::string event;
  std::map<std::string, std::string> fields;
  std::map<std::string, std::vector<double>> frames;
  std::string text;
};
std::vector<Event> parseEvents(const std::string& text);

class WindowProcess {
 public:
  // pellora-widgets with `args`, on the X `display` (none when empty), its state and runtime
  // folder in `folder`, where its stdout and stderr go to files too. No session bus, no Wayland
  // display, none of the variables the window sets for itself, unless `extra` (added to the
  // environment) gives them. With `ignoreTerm`, it starts with SIGTERM ignored.
  WindowProcess(const std::vector<std::string>& args, const std::string& display,
                const std::filesystem::path& folder, bool ignoreTerm = false,
                const std::map<std::string, std::string>& extra = {});
  ~WindowProcess();  // kills the program if it still runs
  WindowProcess(const WindowProcess&) = delete;
  WindowProcess& operator=(const WindowProcess&) = delete;

  pid_t pid() const { return pid_; }
  std::vector<Event> events() const;
  std::string errors() const;
  // The first event after the first `skip` that satisfies `match`.
  std::optional<Event> waitFor(const std::function<bool(const Event&)>& match,
                               std::chrono::seconds deadline = 20s, std::size_t skip = 0) const;
  void signal(int number) const;
  // The exit status, or -1 when it ended by a signal or had to be killed after the deadline.
  int wait(std::chrono::seconds deadline = 20s);
  bool running() const;

 private:
  pid_t pid_ = -1;
  mutable std::optional<int> status_;
  std::filesystem::path out_, err_;
};

// A window capture (xwd) or a PNG, as straight RGBA pixels.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row after row
  bool valid() const { return width > 0 && height > 0; }
};
// Reads an XWD file of a ZPixmap with 24 or 32 bits per pixel and true colour masks.
Image readXwd(const std::string& bytes);
Image readPng(const std::filesystem::path& file);
// The part of `image` at (x, y) of the given size.
Image crop(const Image& image, int x, int y, int width, int height);
// The mean absolute difference of the colour channels, 0…255; infinity when sizes differ.
double meanDifference(const Image& a, const Image& b);

// The seconds of CPU time that a process has used (user and system), in clock ticks.
long cpuTicks(pid_t pid);

// Waits until every one of the processes has stayed asleep, its CPU ticks the same and none of
// its threads runnable, for `quiet`, but no longer than `bound`; true when they did. A window's
// start-up work (a late reply of the X server, a font cache written) ends at no fixed time
// after its first frame, and on a shared machine a process that waits for a core uses none:
// only a sleeping one is idle.
bool waitUntilQuiet(const std::vector<pid_t>& pids, std::chrono::milliseconds quiet,
                    std::chrono::milliseconds bound);

}  // namespace windowtest
