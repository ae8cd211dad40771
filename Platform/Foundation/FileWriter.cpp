// SPDX-License-Identifier: MIT
// The program's file writer. The snapshot module keeps a twin of this policy
// (PelloraShared/FileWriting.cpp): that module is installed on its own for the companion
// application and may depend on nothing of ours, and the platform knows nothing of snapshots,
// so neither can call the other. The fault tests run one table of failing writes against both.
#include "Platform/Foundation/FileWriter.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <system_error>

namespace fnd {

namespace fs = std::filesystem;

namespace {

// Links followed before giving up, as the kernel does (ELOOP).
constexpr int mostLinks = 40;
// ".<name>.<pid>.tmp-XXXXXX": the widest pid has 10 digits.
constexpr std::size_t temporaryOverhead = 1 + 1 + 10 + 5 + 6;

[[noreturn]] void fail(int error, const fs::path& target) {
  throw std::system_error(error, std::generic_category(), "cannot write " + target.string());
}

// /proc/<pid>/fd/<n> (and so /dev/stdout, /dev/fd/<n>): the descriptor of a process, which may
// name a pipe, a terminal or a file that a shell opened for it.
bool isDescriptorLink(const fs::path& p) {
  const fs::path folder = p.parent_path();
  return folder.filename() == "fd" && folder.parent_path().parent_path() == "/proc";
}

// Writing past RLIMIT_FSIZE raises SIGXFSZ and writing into a pipe without a reader raises
// SIGPIPE; either would end the process before the error can be reported. They are blocked on
// this thread while writing and any that arrived are taken back, so the write fails with EFBIG
// or EPIPE instead.
class WriteSignalGuard {
 public:
  WriteSignalGuard() {
    sigemptyset(&set_);
    sigaddset(&set_, SIGXFSZ);
    sigaddset(&set_, SIGPIPE);
    sigpending(&pendingBefore_);
    pthread_sigmask(SIG_BLOCK, &set_, &old_);
  }
  ~WriteSignalGuard() {
    sigset_t raised;
    sigemptyset(&raised);
    for (int s : {SIGXFSZ, SIGPIPE}) {
      if (!sigismember(&pendingBefore_, s)) sigaddset(&raised, s);
    }
    const timespec zero{0, 0};
    while (::sigtimedwait(&raised, nullptr, &zero) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  WriteSignalGuard(const WriteSignalGuard&) = delete;
  WriteSignalGuard& operator=(const WriteSignalGuard&) = delete;

 private:
  sigset_t set_{};
  sigset_t old_{};
  sigset_t pendingBefore_{};
};

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes everything; the errno of the failure, or 0.
int writeAllOrError(int fd, std::string_view bytes) {
  const WriteSignalGuard guard;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string randomSuffix() {
  static constexpr char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // No randomness at hand: the clock and the address of a local differ enough between tries.
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    const auto mix = static_cast<unsigned long>(t.tv_nsec) ^ reinterpret_cast<std::uintptr_t>(&t);
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(mix >> (i * 8));
  }
  std::string suffix;
  for (unsigned char r : random) suffix += letters[r % (sizeof letters - 1)];
  return suffix;
}

// Creates the temporary file beside `path`, with the mode of a new file (the umask applies).
Descriptor createTemporary(const fs::path& path, std::string& temporary) {
  const std::string stem =
      temporaryPrefix(path.filename().native()) + std::to_string(::getpid()) + ".tmp-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = (path.parent_path() / (stem + randomSuffix())).native();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return Descriptor{fd};
    if (errno != EEXIST) return Descriptor{-1};
  }
  errno = EEXIST;
  return Descriptor{-1};
}

void syncFolder(const fs::path& folder) {
  const Descriptor d{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (d.fd >= 0) ::fsync(d.fd);
}

// Removes temporary files of `name` whose writer has died (a crash, SIGKILL); a live writer's
// file, and any file not named as ours, stays.
void removeLeftovers(const fs::path& folder, std::string_view name) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  while (const dirent* entry = ::readdir(d)) {
    const pid_t pid = temporaryOwner(entry->d_name, name);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno == EPERM) continue;  // that writer is still alive
    ::unlinkat(::dirfd(d), entry->d_name, 0);
  }
  ::closedir(d);
}

void replace(const fs::path& target, const WritePlan& plan, std::string_view bytes) {
  std::string temporary;
  Descriptor file = createTemporary(plan.path, temporary);
  if (file.fd < 0) fail(errno, target);
  auto abandon = [&](int error) {
    ::close(file.fd);
    file.fd = -1;
    ::unlink(temporary.c_str());
    fail(error, target);
  };
  if (const int error = writeAllOrError(file.fd, bytes)) abandon(error);
  // A replaced file keeps its permissions; a new one has those of any file the user creates.
  if (plan.exists && ::fchmod(file.fd, plan.mode) != 0) abandon(errno);
  if (::fsync(file.fd) != 0) abandon(errno);
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail(error, target);
  }
  if (::rename(temporary.c_str(), plan.path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail(error, target);
  }
  syncFolder(plan.path.parent_path());
  removeLeftovers(plan.path.parent_path(), plan.path.filename().native());
}

void writeDirect(const fs::path& target, const WritePlan& plan, std::string_view bytes) {
  // No O_CREAT: if the thing went away meanwhile, nothing is made in its place. Opened without
  // blocking, so that a FIFO with no reader is an error at once rather than a wait that no
  // signal may end (the watch loop holds its stop signals back while it renders); the writes
  // then block as usual.
  const Descriptor file{::open(plan.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK |
                                                      (plan.append ? O_APPEND : 0))};
  if (file.fd < 0) {
    if (errno == ENXIO) {
      throw std::system_error(errno, std::generic_category(),
                              "cannot write " + target.string() + " (a FIFO with no reader)");
    }
    fail(errno, target);
  }
  const int flags = ::fcntl(file.fd, F_GETFL);
  if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno, target);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) fail(errno, target);
  // A regular file put there since the plan was made: not ours to write in place.
  if (S_ISREG(info.st_mode) && !plan.append) fail(EAGAIN, target);
  if (const int error = writeAllOrError(file.fd, bytes)) fail(error, target);
}

void writeSocket(const fs::path& target, const WritePlan& plan, std::string_view bytes) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& native = plan.path.native();
  if (native.size() >= sizeof address.sun_path) fail(ENAMETOOLONG, target);
  std::memcpy(address.sun_path, native.c_str(), native.size() + 1);
  const Descriptor s{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (s.fd < 0) fail(errno, target);
  if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) fail(errno, target);
  if (const int error = writeAllOrError(s.fd, bytes)) fail(error, target);
}

}  // namespace

std::string temporaryPrefix(std::string_view name) {
  std::size_t keep = name.size();
  if (keep + temporaryOverhead > NAME_MAX) {
    keep = NAME_MAX - temporaryOverhead;
    // Not inside a UTF-8 sequence: back up over continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string prefix(1, '.');
  prefix.append(name.substr(0, keep));
  prefix += '.';
  return prefix;
}

pid_t temporaryOwner(std::string_view entry, std::string_view name) {
  const std::string prefix = temporaryPrefix(name);
  if (entry.substr(0, prefix.size()) != prefix) return 0;
  std::string_view rest = entry.substr(prefix.size());
  const std::size_t dot = rest.find(".tmp-");
  // A pid has at most 10 digits (pid_max is at most 2^22); anything else is not ours.
  if (dot == std::string_view::npos || dot == 0 || dot > 10) return 0;
  if (rest.size() != dot + 5 + 6) return 0;
  long long pid = 0;
  for (char c : rest.substr(0, dot)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0 || pid > INT_MAX) return 0;
  return static_cast<pid_t>(pid);
}

WritePlan planWrite(const fs::path& target) {
  if (target.empty()) fail(ENOENT, target);
  fs::path p = target;
  for (int hop = 0; hop <= mostLinks; ++hop) {
    const fs::path name = p.filename();
    if (name.empty() || name == "." || name == "..") fail(EISDIR, target);
    // The folder with its links resolved, so that the temporary file lands beside the file
    // itself and a descriptor link is seen for what it is.
    std::error_code ec;
    const fs::path folder = fs::canonical(p.has_parent_path() ? p.parent_path() : fs::path("."), ec);
    if (ec) fail(ec.value(), target);
    p = folder / name;

    struct stat info {};
    if (::lstat(p.c_str(), &info) != 0) {
      if (errno == ENOENT) return {WriteMethod::replace, p};
      fail(errno, target);
    }
    if (S_ISLNK(info.st_mode)) {
      if (isDescriptorLink(p)) return {WriteMethod::direct, p, true};
      std::string link(PATH_MAX, '\0');
      const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
      if (n < 0) fail(errno, target);
      link.resize(static_cast<std::size_t>(n));
      p = fs::path(link).is_absolute() ? fs::path(link) : folder / link;
      continue;
    }
    if (S_ISREG(info.st_mode)) return {WriteMethod::replace, p, false, true, info.st_mode & 07777};
    if (S_ISDIR(info.st_mode)) fail(EISDIR, target);
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) return {WriteMethod::direct, p};
    if (S_ISSOCK(info.st_mode)) return {WriteMethod::socket, p};
    // A block device holds a file system or a disk's worth of data: never written over.
    fail(ENOTSUP, target);
  }
  fail(ELOOP, target);
}

void writeFile(const fs::path& target, std::string_view bytes) {
  const WritePlan plan = planWrite(target);
  switch (plan.method) {
    case WriteMethod::replace: return replace(target, plan, bytes);
    case WriteMethod::direct: return writeDirect(target, plan, bytes);
    case WriteMethod::socket: return writeSocket(target, plan, bytes);
  }
}

void writeAll(int fd, std::string_view bytes, const std::string& what) {
  if (const int error = writeAllOrError(fd, bytes)) {
    throw std::system_error(error, std::generic_category(), "cannot write " + what);
  }
}

}  // namespace fnd
