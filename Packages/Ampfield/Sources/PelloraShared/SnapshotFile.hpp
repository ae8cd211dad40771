// SPDX-License-Identifier: MIT
#pragma once
// Not installed: how the store reads a file safely (never blocking on a FIFO or device, never
// reading unbounded data), and the seam through which the sandboxed widget reads instead.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "PelloraShared/WidgetSnapshot.hpp"

namespace pellora {

enum class ReadFailure { none, missing, notRegularFile, tooLarge, unreadable };

struct FileContents {
  std::optional<std::string> bytes;   // present when the read succeeded
  ReadFailure failure = ReadFailure::none;
  std::string error;                  // one line for people when the read failed
};

// Opens without blocking, requires a regular file, refuses files over `maxBytes`, and reads
// the whole file.
FileContents readRegularFile(const std::filesystem::path& path,
                             std::size_t maxBytes = maxSnapshotFileBytes);

// How load(from) reads a file. By default readRegularFile; a process that runs confined (the
// widget, inside its sandbox) puts a reader in its place that enforces the confinement.
using FileReader = std::function<FileContents(const std::filesystem::path& path, std::size_t maxBytes)>;
// Puts `reader` in place; an empty function restores readRegularFile.
void setFileReader(FileReader reader);
// Reads through the reader in place.
FileContents readSnapshotFile(const std::filesystem::path& path);

}  // namespace pellora
