// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/AttributeWriting.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// Relative folders under this prefix must also pass the battery checks in folder().
constexpr const char* batteryFolders = "class/power_supply/";

// Where an open descriptor really is.
std::optional<std::filesystem::path> realPath(int fd) {
  char buffer[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  // readlink adds no terminating NUL, and a result that fills the whole buffer may be cut short,
  // so that case gives none.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
  return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(n)));
}

bool inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  // Root /sys and path /sys/class/x give "class/x", which is inside; /tmp gives "../tmp", which is
  // outside. An empty result means no relative path exists at all.
  const auto rel = path.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

// A small attribute of the open folder, read without following a link; none when it is a link,
// missing or unreadable.
std::optional<std::string> attributeOf(int folder, const std::string& file) {
  const int fd = ::openat(folder, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[256];
  ssize_t n;
  do {
    // A single read of at most 256 bytes, retried only on EINTR, so anything longer is cut off at
    // 256.
    n = ::read(fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n < 0) return std::nullopt;
  return std::string(trimmed(std::string_view(buffer, static_cast<std::size_t>(n))));
}

[[noreturn]] void refuseFolder(const std::string& relative, const std::string& why) {
  throw LimitError(LimitError::Kind::refused, relative + " " + why);
}

// Sorts an errno into the kind of LimitError the caller acts on; any errno not listed becomes
// `other`.
LimitError writeError(int error, const std::string& driver, const std::string& path,
                      const AttributeWrite& w) {
  const std::string who = driver.empty() ? "the driver" : driver;
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return {LimitError::Kind::permission, "permission refused to write " + path};
    case EINVAL:
    case ERANGE:
    case EIO:
      return {LimitError::Kind::refused,
              who + " refused " + w.value + " for " + w.file + " (" + std::strerror(error) + ")"};
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return {LimitError::Kind::missing, who + " has no " + w.file + " now (" + path + ")"};
    default: return {LimitError::Kind::other, "cannot write " + path + ": " + std::strerror(error)};
  }
}

}  // namespace

int storeAttribute(int folder, const std::string& file, const std::string& value) {
  const int fd =
      ::openat(folder, file.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  // The value goes out with a newline in one write; a short write is not retried. A close error is
  // reported only when the write itself succeeded.
  const std::string text = value + "\n";
  int error = 0;
  ssize_t n;
  do {
    n = ::write(fd, text.data(), text.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

AttributeFiles::AttributeFiles(const std::filesystem::path& root, AttributeStore store)
    : store_(std::move(store)) {
  // The real path of the opened root is what every folder's real path is later checked against;
  // errno still holds the failing open's or readlink's error.
  root_ = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const auto real = root_ >= 0 ? realPath(root_) : std::nullopt;
  if (!real) {
    throw LimitError(LimitError::Kind::other,
                     "no sysfs at " + root.string() + ": " + std::strerror(errno));
  }
  rootPath_ = *real;
}

AttributeFiles::~AttributeFiles() {
  for (const auto& [name, fd] : folders_) ::close(fd);
  if (root_ >= 0) ::close(root_);
}

int AttributeFiles::folder(const std::string& relative) {
  // Cached folders are returned without being checked again; checks run only on the first open.
  if (const auto it = folders_.find(relative); it != folders_.end()) return it->second;
  // Any "..", even inside a name such as "a..b", is refused before anything is opened.
  if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos) {
    refuseFolder(relative, "is not a folder below the sysfs root");
  }
  const int fd = ::openat(root_, relative.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw LimitError(LimitError::Kind::missing, "no " + (rootPath_ / relative).string());
  }
  // Wherever links led, the folder that is open must be below the root.
  std::string why;
  const auto real = realPath(fd);
  if (!real || !inside(*real, rootPath_)) {
    why = "leads outside " + rootPath_.string();
  } else if (relative.rfind(batteryFolders, 0) == 0) {
    // The type must read exactly Battery. A missing or unreadable scope passes, because none is
    // not equal to "Device".
    if (attributeOf(fd, "type") != "Battery")
      why = "is not a battery";
    else if (attributeOf(fd, "scope") == "Device")
      why = "is a device's battery, not the machine's";
  }
  if (!why.empty()) {
    ::close(fd);
    refuseFolder(relative, why);
  }
  // folders_ now owns this descriptor; the destructor closes it.
  folders_.emplace(relative, fd);
  return fd;
}

void AttributeFiles::write(const std::string& driver, const AttributeWrite& w) {
  // The file must be a single name, so it can never climb out of the checked folder.
  if (w.file.empty() || w.file.find('/') != std::string::npos || w.file == "." || w.file == "..") {
    refuseFolder(w.file, "is not a file name");
  }
  const int fd = folder(w.folder);
  const int error = store_(fd, w.file, w.value);
  if (error != 0) throw writeError(error, driver, (rootPath_ / w.folder / w.file).string(), w);
}

std::optional<std::string> AttributeFiles::read(const AttributeWrite& where) {
  auto text = attributeOf(folder(where.folder), where.file);
  // A file that reads empty counts as holding nothing; a refused folder throws rather than
  // returning none.
  if (text && text->empty()) return std::nullopt;
  return text;
}

void writeAll(AttributeFiles& files, const std::string& driver,
              const std::vector<AttributeWrite>& writes) {
  std::vector<AttributeWrite> done;  // each write with what its file held before
  for (const AttributeWrite& w : writes) {
    // Read before writing so it can be put back; a file that cannot be read is not restored if a
    // later write fails.
    const auto before = files.read(w);
    try {
      files.write(driver, w);
    } catch (const LimitError&) {
      for (auto it = done.rbegin(); it != done.rend(); ++it) {
        try {
          files.write(driver, *it);
        } catch (const LimitError&) {
          // Put back what can be; the first failure is the one to report.
        }
      }
      // Rethrows the first failure unchanged, after putting back as much as could be restored.
      throw;
    }
    // A choice attribute ("Trickle Fast [Standard] Custom") takes back its selected word.
    if (before)
      done.push_back({w.folder, w.file, parseChoices(*before).selected.value_or(*before)});
  }
}

}  // namespace companion
