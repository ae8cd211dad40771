// SPDX-License-Identifier: MIT
#include "Host/Window/SingleWindow.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace host::window {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view presentAsk = "present\n";
constexpr std::string_view presentedAnswer = "presented\n";
// How long an ask may take to arrive once its caller has connected.
constexpr int askMilliseconds = 200;
// A display name longer than this is shortened to a hash, to keep the socket's path short.
constexpr std::size_t longestKey = 24;

std::string errnoText(int error) { return std::strerror(error); }

struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

sockaddr_un socketAddress(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) {
    throw std::runtime_error("the runtime folder's path is too long for a socket: " + text);
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

// Waits for `fd` to be ready for `events` for up to `milliseconds`.
bool ready(int fd, short events, int milliseconds) {
  pollfd p{fd, events, 0};
  int r;
  while ((r = ::poll(&p, 1, milliseconds)) < 0 && errno == EINTR) {
  }
  return r > 0 && (p.revents & events) != 0;
}

}  // namespace

fs::path runtimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && fs::path(runtime).is_absolute()) {
    return runtime;
  }
  const fs::path folder = fs::temp_directory_path() / ("pellora-widgets-" + std::to_string(::getuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw std::runtime_error("cannot make " + folder.string() + ": " + errnoText(errno));
  }
  struct stat s {};
  if (::lstat(folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::getuid() ||
      (s.st_mode & 077) != 0) {
    throw std::runtime_error(folder.string() +
                             " is not a private folder of this user's; set XDG_RUNTIME_DIR");
  }
  return folder;
}

std::string displayKey(std::string_view display) {
  std::string key;
  for (char c : display) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == ':';
    key += plain ? c : '_';
  }
  if (key.size() <= longestKey && !key.empty()) return key;
  // FNV-1a of the whole name: two long names that differ only late stay apart.
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : display) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return "display-" + std::string(hex);
}

SingleWindow::SingleWindow(const fs::path& folder, const std::string& key,
                           std::chrono::milliseconds patience)
    : lockPath_(folder / ("pellora-widgets-window-" + key + ".lock")),
      socketPath_(folder / ("pellora-widgets-window-" + key + ".socket")) {
  socketAddress(socketPath_);  // too long a path is an error before anything is made
  lock_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_ < 0) throw std::runtime_error("cannot open " + lockPath_.string() + ": " + errnoText(errno));
  // The holder may be starting up and not listening yet, or ending: ask again until it answers,
  // or until the lock is free for this process to take.
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (tryToHold()) return;
    if (askToPresent()) {
      ::close(lock_);
      lock_ = -1;
      return;
    }
    if (std::chrono::steady_clock::now() > until) {
      ::close(lock_);
      throw std::runtime_error("another window holds " + lockPath_.string() +
                               " but does not answer on " + socketPath_.string());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

SingleWindow::~SingleWindow() {
  if (listener_ >= 0) {
    // Removed while the lock is held: no newer holder's socket can be taken for ours.
    ::unlink(socketPath_.c_str());
    ::close(listener_);
  }
  if (lock_ >= 0) ::close(lock_);
}

bool SingleWindow::tryToHold() {
  if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK || errno == EINTR) return false;
    throw std::runtime_error("cannot lock " + lockPath_.string() + ": " + errnoText(errno));
  }
  // Ours now: a socket left by a holder that died is replaced.
  ::unlink(socketPath_.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) throw std::runtime_error("cannot make a socket: " + errnoText(errno));
  const sockaddr_un address = socketAddress(socketPath_);
  const mode_t mask = ::umask(077);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindError = errno;
  ::umask(mask);
  if (bound != 0 || ::listen(fd, 8) != 0) {
    const int error = bound != 0 ? bindError : errno;
    ::close(fd);
    throw std::runtime_error("cannot listen on " + socketPath_.string() + ": " + errnoText(error));
  }
  listener_ = fd;
  return true;
}

bool SingleWindow::askToPresent() const {
  FileDescriptor s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (s.fd < 0) return false;
  const sockaddr_un address = socketAddress(socketPath_);
  if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
  if (::send(s.fd, presentAsk.data(), presentAsk.size(), MSG_NOSIGNAL) != ssize_t(presentAsk.size())) {
    return false;
  }
  // The window answers from its main loop, which may be busy drawing its first frame.
  std::string answer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answer.size() < presentedAnswer.size() && std::chrono::steady_clock::now() < until) {
    if (!ready(s.fd, POLLIN, 100)) continue;
    char buffer[32];
    const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, std::size_t(n));
  }
  return answer == presentedAnswer;
}

bool SingleWindow::answer() {
  FileDescriptor s{::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)};
  if (s.fd < 0) return false;
  // Only this user's own processes are heard (the folder is private too).
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(s.fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
    return false;
  }
  std::string ask;
  while (ask.size() < presentAsk.size() && ready(s.fd, POLLIN, askMilliseconds)) {
    char buffer[16];
    const ssize_t n = ::recv(s.fd, buffer, std::min(sizeof buffer, presentAsk.size() - ask.size()), 0);
    if (n <= 0) break;
    ask.append(buffer, std::size_t(n));
  }
  if (ask != presentAsk) return false;
  ::send(s.fd, presentedAnswer.data(), presentedAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  return true;
}

}  // namespace host::window
