// SPDX-License-Identifier: MIT
#pragma once
// Application icons as the widget reads them: PNG files in the snapshot's icons/ folder.
#include <filesystem>
#include <set>
#include <string>

namespace companion {

inline constexpr int iconPixels = 128;

// A stable file name for an application key: its letters, digits, '.', '-' and '_' with every
// other byte as '_', then ".png".
std::string iconFileName(const std::string& key);

// Writes the image at `source` to `target` as a PNG: a PNG is copied, an SVG is drawn at
// 128 × 128 pixels. Replaces the target in one step. Throws std::runtime_error when it cannot.
void exportIcon(const std::filesystem::path& source, const std::filesystem::path& target);

// Removes every file of `folder` whose name is not in `keep`.
void removeStaleIcons(const std::filesystem::path& folder, const std::set<std::string>& keep);

}  // namespace companion
