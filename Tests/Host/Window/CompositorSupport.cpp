// SPDX-License-Identifier: MIT
#include "CompositorSupport.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace windowtest {
namespace fs = std::filesystem;
namespace {

// A user id of the compositor's own when the test runs as root: no account needs to exist.
constexpr uid_t compositorUser = 61723;

// Looks for an executable named `program` in each colon-separated PATH entry. When PATH is unset
// it searches a fixed fallback list instead.
bool installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Reads the whole file. A missing or unreadable file gives an empty string rather than an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

HeadlessCompositor::HeadlessCompositor(Kind kind, const std::string& swayConfig) : kind_(kind) {
  const std::string program = kind == Kind::sway ? "sway" : "weston";
  // Each required tool is checked in turn, so when several are absent `missing_` holds the last
  // one. For example, with sway and grim both absent it names grim.
  for (const std::string& needed : kind == Kind::sway ? std::vector<std::string>{"sway", "grim", "swaymsg"}
                                                      : std::vector<std::string>{"weston"}) {
    if (!installed(needed)) missing_ = needed;
  }
  // Returning here leaves `folder_` empty and `pid_` at -1, so running() is false and the
  // destructor neither signals nor removes anything.
  if (!missing_.empty()) return;
  // Outside the test's home, which only root may enter.
  std::string pattern = (fs::temp_directory_path() / "pellora-compositor-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, which is why it gets the string's mutable
  // buffer.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return;
  }
  folder_ = pattern;
  const bool root = ::geteuid() == 0;
  std::ofstream(folder_ / "config") << swayConfig;
  // As root, the folder and the config are handed to the compositor's user, so that after setpriv
  // drops root it can still create its sockets there and read its config.
  if (root) {
    for (const fs::path& p : {folder_, folder_ / "config"}) {
      if (::chown(p.c_str(), compositorUser, compositorUser) != 0) ADD_FAILURE() << "chown " << p;
    }
  }
  const std::string uid = std::to_string(compositorUser);
  std::vector<std::string> words;
  // setpriv changes the real and effective user and group and clears supplementary groups before
  // env runs, so only the child process loses root.
  if (root) words = {"setpriv", "--reuid=" + uid, "--regid=" + uid, "--clear-groups"};
  // env -i starts from an empty environment, so nothing from the test's own session reaches the
  // compositor. HOME and XDG_RUNTIME_DIR both point at the private folder, which is where the
  // socket scan below looks.
  words.insert(words.end(), {"env", "-i", "PATH=/usr/bin:/bin", "HOME=" + folder_.string(),
                             "XDG_RUNTIME_DIR=" + folder_.string()});
  if (kind == Kind::sway) {
    words.insert(words.end(), {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                               "WLR_LIBINPUT_NO_DEVICES=1", "sway", "-c",
                               (folder_ / "config").string()});
  } else {
    // weston is given its socket name here; sway chooses its own, so the scan below accepts any
    // name starting with "wayland-".
    words.insert(words.end(), {"weston", "--backend=headless-backend.so", "--no-config",
                               "--socket=wayland-test", "--idle-time=0"});
  }
  const std::string logFile = (folder_ / "log").string();
  pid_ = fork();
  // In the child, stdin is /dev/null and stdout and stderr both go to the log file that log()
  // reads. A failed execvp leaves with 127 through _exit.
  if (pid_ == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(log, 1);
    dup2(log, 2);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Its socket appears once it listens.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until && socket_.empty()) {
    std::error_code ec;
    // Every 20 ms the folder is listed for a socket named "wayland-…" that is not its ".lock"
    // file. The loop ends when one is found, when the child exits, or after 20 seconds.
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && entry.path().extension() != ".lock" &&
          entry.is_socket(ec)) {
        socket_ = entry.path().string();
      }
    }
    int status = 0;
    // A child that already exited is reaped here and `pid_` is set to -1, so the destructor does
    // not signal that pid again.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (socket_.empty()) ADD_FAILURE() << program << " did not start:\n" << log();
}

// Sends SIGTERM and polls for up to 10 seconds, then sends SIGKILL and waits blocking, so the
// child is always reaped. After that the folder with its log, config and sockets is removed.
HeadlessCompositor::~HeadlessCompositor() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (!folder_.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder_, ec);
  }
}

std::string HeadlessCompositor::log() const { return slurp(folder_ / "log"); }

ToolRun HeadlessCompositor::command(const std::vector<std::string>& words) const {
  std::string ipc;
  std::error_code ec;
  // The IPC socket is found by its "sway-ipc." prefix. If several match, the last listed wins; if
  // none match, SWAYSOCK is passed as an empty value.
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.path().filename().string().rfind("sway-ipc.", 0) == 0) ipc = entry.path().string();
  }
  std::vector<std::string> args{"swaymsg"};
  args.insert(args.end(), words.begin(), words.end());
  return runTool(args, {{"SWAYSOCK", ipc}});
}

Image HeadlessCompositor::capture(const std::string& output) const {
  // The picture goes through a PNG file named after the output, which is read back and deleted. A
  // failing grim is a non-fatal failure, and readPng of a missing file gives an empty Image.
  const fs::path file = folder_ / ("capture-" + output + ".png");
  const ToolRun r = runTool({"grim", "-o", output, file.string()}, {{"WAYLAND_DISPLAY", socket_}});
  EXPECT_EQ(r.status, 0) << r.err;
  Image image = readPng(file);
  fs::remove(file);
  return image;
}

}  // namespace windowtest
