// SPDX-License-Identifier: MIT
#pragma once
// Small, bounded reads of the kernel's text files (sysfs attributes, /proc entries) and of the
// companion's own files. A missing, unreadable, oversized or non-regular file is no value, never
// an error; callers that must tell "no such value" from "the process has no descriptor left"
// ask for the read's error.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace companion {

// The whole file, up to `maxBytes`; no value when it cannot be read, is larger, or is not a
// regular file. It is opened with O_NONBLOCK, so that a FIFO or a device planted where a file
// belongs can neither hang the reader nor feed it without end. `error`, when given, gets the
// errno of an open or read that failed, else 0.
std::optional<std::string> readSmallFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = 64 * 1024, int* error = nullptr);

// The file's first line without surrounding white space; no value when unreadable or empty.
std::optional<std::string> readLine(const std::filesystem::path& path, int* error = nullptr);

// The file's content as one whole decimal number (sign allowed, surrounding white space
// ignored); no value for anything else ("12abc", "", "1.5").
std::optional<std::int64_t> readInteger(const std::filesystem::path& path, int* error = nullptr);

// Whether a read's error says that the process, or the system, has no file descriptor left:
// then a file that did not open says nothing about the file.
bool outOfDescriptors(int error);

// "too many open files" and the like: an errno in the lower-case words of our messages.
std::string errorWords(int error);

// A whole decimal number spelled exactly by `text`, nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text);

// `text` without leading and trailing white space.
std::string_view trimmed(std::string_view text);

// Writes `bytes` to `path` atomically (a temporary file beside it, then a rename), creating
// the folder. Throws std::system_error when it cannot.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace companion
