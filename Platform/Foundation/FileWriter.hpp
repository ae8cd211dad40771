// SPDX-License-Identifier: MIT
#pragma once
// Writing a file the program makes (a picture, a snapshot) so that nothing at the path is lost
// or put in the wrong place:
// - A regular file, or a name that does not exist yet, is replaced in one step: a temporary
//   file beside it, flushed, then renamed over it, so a reader sees the old file or the new one.
// - A character device, FIFO or socket is written to as it is (opened, never created, so it can
//   never be replaced by a regular file); so is a descriptor link such as /dev/stdout.
// - A symbolic link is followed, and what it points to is written, not the link itself.
// - A folder or a block device at the path is refused.
// Writing past the file-size limit or into a pipe whose reader left is an error, not death.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace fnd {

enum class WriteMethod {
  replace,  // a temporary file beside `path`, renamed over it
  direct,   // `path` opened for writing without creating anything
  socket,   // `path` is a socket: connected to, then written to
};

struct WritePlan {
  WriteMethod method = WriteMethod::replace;
  std::filesystem::path path;  // symbolic links followed (descriptor links kept as they are)
  bool append = false;         // a descriptor link: write where its holder would
  bool exists = false;         // replace: there is a file to replace (its mode is kept)
  mode_t mode = 0;             // replace, exists: that file's permission bits
};

// How `target` would be written, looking only (nothing is opened or created). Throws
// std::system_error ("cannot write TARGET: …") for a folder, a block device, a missing folder,
// a name too long, a loop of links.
WritePlan planWrite(const std::filesystem::path& target);

// Writes `bytes` to `target` as planWrite says. Throws std::system_error whose text names the
// target; a file replaced is then untouched, and no temporary file is left behind.
void writeFile(const std::filesystem::path& target, std::string_view bytes);

// Writes all of `bytes` to an open descriptor, with the file-size and broken-pipe signals
// turned into errors. Throws std::system_error ("cannot write WHAT: …").
void writeAll(int fd, std::string_view bytes, const std::string& what);

// Temporary files are named ".<name>.<pid>.tmp-XXXXXX" beside the file they replace, so that a
// later writer can tell the leftovers of a writer that died from the file of one at work. This
// is ".<name>.", with a long name shortened (at a character boundary) so that the temporary
// name fits in a folder entry (NAME_MAX) whatever the pid.
std::string temporaryPrefix(std::string_view name);
// The process id of a leftover temporary file of `name`, or 0 when `entry` is not one.
pid_t temporaryOwner(std::string_view entry, std::string_view name);

}  // namespace fnd
