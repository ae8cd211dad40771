/*
 * Writes the bytes to a hidden temporary file in the target's folder, flushes it to disk, then
 * renames it over the target, so the target holds either its old contents or all of the new ones.
 * On any failure the temporary file is removed and a std::system_error carrying errno is thrown.
 */
#include "Platform/Render/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace render {

namespace {

[[noreturn]] void fail(const std::string& what, int error) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  // Staying in the target's own folder keeps the rename on one filesystem.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // Appended piece by piece: GCC 12 takes "." + std::string&& (an insert at the front) for an
  // overlapping copy (-Wrestrict).
  std::string name = ".";
  name += target.filename().native();
  name += ".XXXXXX";
  std::string temp = (folder / name).string();
  // mkstemp replaces the XXXXXX in place, so temp then holds the real name.
  const int fd = mkstemp(temp.data());
  if (fd < 0) fail("cannot create a temporary file beside " + target.string(), errno);
  auto abandon = [&](const std::string& what, int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    fail(what, error);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A write interrupted by a signal is retried; short writes continue from done.
      if (errno == EINTR) continue;
      abandon("cannot write " + temp, errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // Readable like a file that the user created (mkstemp makes it private).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) abandon("cannot set the mode of " + temp, errno);
  // Flushed before the rename so the new name never points at unwritten data.
  if (::fsync(fd) != 0) abandon("cannot flush " + temp, errno);
  if (::close(fd) != 0) {
    // errno is saved first because unlink may overwrite it.
    const int error = errno;
    ::unlink(temp.c_str());
    fail("cannot close " + temp, error);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("cannot replace " + target.string(), error);
  }
}

}  // namespace render
