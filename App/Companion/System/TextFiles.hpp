// SPDX-License-Identifier: MIT
#pragma once
// Small, bounded reads of the kernel's text files (sysfs attributes, /proc entries) and of the
// companion's own files. A missing, unreadable or oversized file is no value, never an error.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace companion {

// The whole file, up to `maxBytes`; no value when it cannot be read or is larger.
std::optional<std::string> readSmallFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = 64 * 1024);

// The file's first line without surrounding white space; no value when unreadable or empty.
std::optional<std::string> readLine(const std::filesystem::path& path);

// The file's content as one whole decimal number (sign allowed, surrounding white space
// ignored); no value for anything else ("12abc", "", "1.5").
std::optional<std::int64_t> readInteger(const std::filesystem::path& path);

// A whole decimal number spelled exactly by `text`, nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text);

// `text` without leading and trailing white space.
std::string_view trimmed(std::string_view text);

// Writes `bytes` to `path` atomically (a temporary file beside it, then a rename), creating
// the folder. Throws std::system_error when it cannot.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace companion
