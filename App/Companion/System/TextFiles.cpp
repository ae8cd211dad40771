// SPDX-License-Identifier: MIT
#include "App/Companion/System/TextFiles.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace companion {

// When error is null it is bound to a local, so every later step can set it. It stays 0 when the
// file is not regular or is too long, since those fail without an errno.
std::optional<std::string> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                         int* error) {
  int ignored = 0;
  int& failure = error ? *error : ignored;
  failure = 0;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; what is open is then checked to be
  // a regular file (sysfs attributes and /proc entries are) before a byte is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    failure = errno;
    return std::nullopt;
  }
  struct stat st {};
  // A failed fstat or a non-regular file gives no value, with error left at 0.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  bool ok = true;
  // Reads until end of file instead of trusting st_size, since sysfs and /proc report sizes that
  // need not match their content.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      ok = false;
      break;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // Stops once past maxBytes, so at most maxBytes plus one buffer is held. A file of exactly
    // maxBytes still succeeds.
    if (out.size() > maxBytes) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return out;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(space);
  // Empty, or nothing but white space, gives an empty view.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(space);
  // The result points into text, which must outlive it.
  return text.substr(first, last - first + 1);
}

std::optional<std::string> readLine(const std::filesystem::path& path, int* error) {
  // Cut at the first line feed before trimming, so "  85 \nrest" gives "85". A blank first line
  // gives no value even when later lines hold text.
  const auto bytes = readSmallFile(path, 64 * 1024, error);
  if (!bytes) return std::nullopt;
  std::string_view text = *bytes;
  text = text.substr(0, text.find('\n'));
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars takes a leading minus but not a plus, so a single plus is dropped here: "+42" gives
  // 42.
  if (text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out-of-range values set ec. Trailing bytes stop end short, so "12abc" stops at 'a' and gives
  // no value.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> readInteger(const std::filesystem::path& path, int* error) {
  // 256 bytes hold any int64 with room for surrounding white space.
  const auto bytes = readSmallFile(path, 256, error);
  if (!bytes) return std::nullopt;
  return parseInteger(trimmed(*bytes));
}

bool outOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

std::string errorWords(int error) {
  switch (error) {
    case EMFILE: return "too many open files";
    case ENFILE: return "too many open files in the system";
    default: break;
  }
  std::string words = std::strerror(error);
  // strerror's sentences start with a capital; ours are lower-case after the colon.
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z' && (words.size() < 2 || words[1] > 'Z')) {
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  }
  return words;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  // mkstemp replaces the six Xs. The temporary sits in the same folder, so the rename stays within
  // one file system.
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
    }
    done += static_cast<std::size_t>(n);
  }
  ::fchmod(fd, 0644);
  // close is checked because a delayed write error can surface there. On either failure the
  // temporary is removed, and a reader sees either the old file or the whole new one.
  if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
  }
}

}  // namespace companion
