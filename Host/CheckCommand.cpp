// SPDX-License-Identifier: MIT
// check FILE: whether a file is a snapshot that the widget would accept, and if not, the first
// reason. For the developers of the application that writes snapshots: it reads the file
// where it lies, not through the widget's sandbox, with the widget's size cap. "-" is standard
// input; a pipe or /dev/stdin is read like a file.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Host/Commands.hpp"
#include "Host/Output.hpp"
#include "PelloraShared/SnapshotFile.hpp"
#include "PelloraShared/SnapshotJSON.hpp"

namespace host {
namespace {

// Exit status 2, as for bad usage: there was nothing to judge.
class UnreadableFile : public UsageError {
 public:
  using UsageError::UsageError;
};

struct Input {
  std::optional<std::string> bytes;  // present when read
  std::string error;                 // why not, in a few words
};

std::string causeOf(int error) {
  if (error == ENOENT) return "no such file";
  if (error == EISDIR) return "a folder, not a file";
  return std::strerror(error);
}

// The whole of `fd`, refused beyond the widget's size cap. A regular file's size is known
// before reading; a pipe's only as it is read.
Input readAll(int fd) {
  constexpr std::size_t cap = pellora::maxSnapshotFileBytes;
  const std::string tooLarge = "larger than " + std::to_string(cap / (1024 * 1024)) + " MiB";
  struct stat info {};
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return {std::nullopt, causeOf(EISDIR)};
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > cap) {
      return {std::nullopt, tooLarge};
    }
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return {std::move(bytes), {}};
    if (n < 0) {
      if (errno == EINTR) continue;
      return {std::nullopt, causeOf(errno)};
    }
    if (bytes.size() + static_cast<std::size_t>(n) > cap) return {std::nullopt, tooLarge};
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// FILE as check reads it: "-" is standard input; any other name is opened and read whatever
// it is (a regular file, a pipe, /dev/stdin), except a folder.
Input readInput(const std::string& file) {
  if (file == "-") return readAll(STDIN_FILENO);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, causeOf(errno)};
  Input input = readAll(fd);
  ::close(fd);
  return input;
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "72% onBattery · limit 80 · 3 apps · 3 history points · updated 2025-12-09T08:00:00Z (…)"
std::string summary(const pellora::WidgetSnapshot& s) {
  std::string line = std::to_string(s.percent) + "% " + std::string(pellora::toString(s.mode)) +
                     " · limit " + std::to_string(s.limit) + " · " +
                     plural(s.topApps.size(), "app", "apps");
  if (s.history) line += " · " + plural(s.history->size(), "history point", "history points");
  return line + " · updated " + timeText(s.updated);
}

void printJSON(const std::string& file, const pellora::DecodeResult* decoded,
               const std::string& reason) {
  JSONWriter w;
  w.beginObject().key("file").string(file);
  const bool valid = decoded != nullptr && decoded->snapshot.has_value();
  w.key("valid").boolean(valid);
  if (valid) {
    w.key("snapshot").raw(pellora::encodeSnapshot(*decoded->snapshot));
  } else {
    w.key("reason").string(reason);
  }
  std::cout << w.endObject().text() << '\n';
}

void run(const std::string& file, const GlobalOptions& options) {
  const std::string shown = file == "-" ? "standard input" : file;
  const Input input = readInput(file);
  if (!input.bytes) {
    if (options.json) printJSON(file, nullptr, input.error);
    throw UnreadableFile(shown + ": " + input.error);
  }
  const pellora::DecodeResult decoded = pellora::decodeSnapshot(*input.bytes);
  if (!decoded.snapshot) {
    if (options.json) printJSON(file, &decoded, decoded.error);
    throw std::runtime_error(shown + ": " + decoded.error);
  }
  if (options.json) {
    printJSON(file, &decoded, {});
    return;
  }
  std::cout << shown << ": valid snapshot\n  " << summary(*decoded.snapshot) << '\n';
}

}  // namespace

void addCheckCommand(CLI::App& program, CommandRegistry& registry) {
  auto file = std::make_shared<std::string>();
  CLI::App* check = program.add_subcommand(
      "check", "Tell whether a file is a valid snapshot, and if not, why. Prints the first "
               "reason the widget would refuse it for. Exit status 0: valid; 1: not a valid "
               "snapshot; 2: unreadable (missing, a folder, larger than 16 MiB, no "
               "permission). The reason goes to standard error; with "
               "--json, {\"file\",\"valid\",\"reason\" or \"snapshot\"} goes to standard output "
               "as well.");
  check
      ->add_option("FILE", *file,
                   "The snapshot file to check: a file, a pipe or /dev/stdin; - reads standard "
                   "input")
      ->required()
      ->type_name("FILE");
  check->footer(
      "Examples:\n"
      "  pellora-widgets check snapshot.json\n"
      "  pellora-widgets check --json snapshot.json\n"
      "  my-snapshot-writer | pellora-widgets check -");
  registry.add(check, [file](const GlobalOptions& options) { run(*file, options); });
}

}  // namespace host
