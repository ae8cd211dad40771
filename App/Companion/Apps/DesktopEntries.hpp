// SPDX-License-Identifier: MIT
#pragma once
// Desktop entries (applications/ID.desktop under the XDG data folders) for an application's
// display name and icon, and the icon theme lookup of that icon (the user's theme, then
// hicolor, then pixmaps).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace companion {

struct DesktopEntry {
  std::string id;
  std::string name;
  std::optional<std::string> icon;
};

// Whether `id` can be a desktop file id: a file name below applications/ (subfolders are
// spelled with '-'), so not empty, no '/' and no NUL.
bool isDesktopId(std::string_view id);

// The [Desktop Entry] group's Name and Icon of one .desktop file's text.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id);

struct DesktopLookup {
  std::vector<std::filesystem::path> dataDirs;   // XDG_DATA_HOME, then XDG_DATA_DIRS
  std::vector<std::filesystem::path> iconDirs;   // …/icons of each, ~/.icons
  std::vector<std::string> themes;               // the user's theme, then "hicolor"
  std::vector<std::filesystem::path> pixmapDirs; // /usr/share/pixmaps

  // From XDG_DATA_HOME, XDG_DATA_DIRS, HOME and the GTK settings' icon theme.
  static DesktopLookup fromEnvironment();
};

class DesktopCatalog {
 public:
  explicit DesktopCatalog(DesktopLookup lookup) : lookup_(std::move(lookup)) {}

  // The first of the ids that has a desktop entry; looked up once per id, only as a file
  // directly in the data folders' applications/ (an id that is not one is never looked up).
  std::optional<DesktopEntry> find(const std::vector<std::string>& ids);

  // The best image file for an icon name: an absolute path as it is; else an SVG of the
  // theme, or its largest PNG up to 256 pixels. Looked up once per name.
  std::optional<std::filesystem::path> iconFile(const std::string& iconName);

 private:
  DesktopLookup lookup_;
  std::unordered_map<std::string, std::optional<DesktopEntry>> entries_;
  std::unordered_map<std::string, std::optional<std::filesystem::path>> icons_;
};

}  // namespace companion
