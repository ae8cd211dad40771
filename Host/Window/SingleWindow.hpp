// SPDX-License-Identifier: MIT
#pragma once
// One window per user and display. The first window to start holds a lock file in the user's
// runtime folder, keyed by the display, and listens on a socket beside it; a window started
// while it runs asks it, through that socket, to present itself, and ends. The lock goes with
// the process that holds it, however that ends, so a window that died leaves nothing in the
// way of the next one; the socket it left is replaced by the next lock holder.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace host::window {

// XDG_RUNTIME_DIR when it is an absolute path, else a folder of our own below the system's
// temporary folder, made for this user alone (mode 0700, checked to be ours and no link).
// Throws std::runtime_error when neither can be had.
std::filesystem::path runtimeFolder();

// The display's name as a file name: "wayland-0", ":0", an absolute Wayland socket's path…
std::string displayKey(std::string_view display);

class SingleWindow {
 public:
  // Claims the window for `key` in `folder`. When another process holds it, asks that one to
  // present itself, waiting for it up to `patience` (it may be starting up). Throws
  // std::runtime_error, in words for the user, when neither can be done.
  SingleWindow(const std::filesystem::path& folder, const std::string& key,
               std::chrono::milliseconds patience = std::chrono::seconds(10));
  ~SingleWindow();
  SingleWindow(const SingleWindow&) = delete;
  SingleWindow& operator=(const SingleWindow&) = delete;

  // This process holds the window; false: the running one was asked to present itself.
  bool first() const { return listener_ >= 0; }
  // The socket that asks come in on (readable when one waits), while first().
  int listener() const { return listener_; }
  // Takes one waiting ask and answers it; true when it asked the window to present itself.
  // Never blocks for long: a caller that does not say what it wants within a moment is dropped.
  bool answer();

 private:
  bool tryToHold();
  bool askToPresent() const;
  std::filesystem::path lockPath_, socketPath_;
  int lock_ = -1, listener_ = -1;
};

}  // namespace host::window
