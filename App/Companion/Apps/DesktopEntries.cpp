// SPDX-License-Identifier: MIT
#include "App/Companion/Apps/DesktopEntries.hpp"

#include <cstdlib>
#include <sstream>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// Splits a colon-separated list, taking `fallback` when `value` is null or empty; empty and
// relative parts are dropped, so "/a::b:/c" gives /a and /c.
std::vector<std::filesystem::path> splitPaths(const char* value, const char* fallback) {
  const std::string text = value && *value ? value : fallback;
  std::vector<std::filesystem::path> out;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ':');) {
    if (!part.empty() && part.front() == '/') out.emplace_back(part);
  }
  return out;
}

// gtk-icon-theme-name from GTK 3's settings.ini, when the user set one.
std::optional<std::string> gtkIconTheme(const std::filesystem::path& configHome) {
  // When readSmallFile gives nothing, there is no theme to look for.
  const auto text = readSmallFile(configHome / "gtk-3.0" / "settings.ini");
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only the key is compared, whatever section the line is in; the first non-empty value wins,
    // and an empty one lets the search go on.
    if (trimmed(std::string_view(line).substr(0, eq)) != "gtk-icon-theme-name") continue;
    const std::string value(trimmed(std::string_view(line).substr(eq + 1)));
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

// The pixel size of a theme folder such as "48x48/apps" or "48x48@2/apps"; 0 when unknown.
int folderSize(const std::filesystem::path& relative) {
  // Only the leading digits of the first component count: "48x48@2" gives 48, "scalable" or "apps"
  // gives 0.
  const std::string first = relative.begin()->string();
  int size = 0;
  for (char c : first) {
    if (c < '0' || c > '9') break;
    size = size * 10 + (c - '0');
  }
  return size;
}

}  // namespace

bool isDesktopId(std::string_view id) {
  return !id.empty() && id.find('/') == std::string_view::npos &&
         id.find('\0') == std::string_view::npos;
}

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text, std::string id) {
  DesktopEntry e;
  e.id = std::move(id);
  bool inGroup = false, hidden = false;
  while (!text.empty()) {
    // A last line with no '\n' gives npos; the min clamps it to the size, so that line is taken
    // whole and the clamped remove_prefix then empties `text`.
    const auto end = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // Any other header ends the group, so keys under groups such as "[Desktop Action new]" are
      // ignored.
      inGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inGroup) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    // Keys are compared whole, so "Name[de]" never matches; a later Name overwrites an earlier
    // one, and an empty Icon leaves the icon absent.
    if (key == "Name") e.name = std::string(value);
    else if (key == "Icon" && !value.empty()) e.icon = std::string(value);
    else if (key == "Hidden" && value == "true") hidden = true;
  }
  // A file with no Name, or with Hidden=true, counts as having no entry at all.
  if (e.name.empty() || hidden) return std::nullopt;
  return e;
}

DesktopLookup DesktopLookup::fromEnvironment() {
  DesktopLookup l;
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to "/".
  const std::filesystem::path homeDir = home && *home ? home : "/";
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored; the user's folder comes first, so its entries and icons
  // are found before the system ones.
  l.dataDirs.push_back(dataHome && *dataHome == '/' ? std::filesystem::path(dataHome)
                                                    : homeDir / ".local/share");
  for (auto& p : splitPaths(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) {
    l.dataDirs.push_back(p);
  }
  // Icon and pixmap folders follow the data folders' order; ~/.icons is added after them all, so
  // it is searched last.
  for (const auto& d : l.dataDirs) {
    l.iconDirs.push_back(d / "icons");
    l.pixmapDirs.push_back(d / "pixmaps");
  }
  l.iconDirs.push_back(homeDir / ".icons");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const auto theme = gtkIconTheme(configHome && *configHome == '/' ? std::filesystem::path(configHome)
                                                                   : homeDir / ".config");
  // hicolor is always last and never listed twice.
  if (theme && *theme != "hicolor") l.themes.push_back(*theme);
  l.themes.push_back("hicolor");
  return l;
}

std::optional<DesktopEntry> DesktopCatalog::find(const std::vector<std::string>& ids) {
  for (const std::string& id : ids) {
    if (!isDesktopId(id)) continue;
    // Each id is read at most once, misses included: the first data folder holding the file
    // decides, even when it parses to nothing, and later folders are never read for it.
    auto [it, inserted] = entries_.try_emplace(id);
    if (inserted) {
      for (const auto& dir : lookup_.dataDirs) {
        const auto text = readSmallFile(dir / "applications" / (id + ".desktop"), 256 * 1024);
        if (!text) continue;
        it->second = parseDesktopEntry(*text, id);
        break;
      }
    }
    // An id with no entry, hidden or missing, falls through to the next id.
    if (it->second) return it->second;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> DesktopCatalog::iconFile(const std::string& iconName) {
  if (const auto it = icons_.find(iconName); it != icons_.end()) return it->second;
  std::optional<std::filesystem::path> found;
  std::error_code ec;
  // An absolute path counts only if it is a regular file; a relative name holding '/', or an empty
  // name, finds nothing.
  if (!iconName.empty() && iconName.front() == '/') {
    if (std::filesystem::is_regular_file(iconName, ec)) found = iconName;
  } else if (!iconName.empty() && iconName.find('/') == std::string::npos) {
    const std::string svg = iconName + ".svg", png = iconName + ".png";
    for (const std::string& theme : lookup_.themes) {
      int bestSize = -1;
      for (const auto& base : lookup_.iconDirs) {
        const auto themeDir = base / theme;
        if (!std::filesystem::is_directory(themeDir, ec)) continue;
        // Theme folders are SIZE/CONTEXT (hicolor) or CONTEXT/SIZE (some themes): two levels.
        for (const auto& a : std::filesystem::directory_iterator(themeDir, ec)) {
          if (!a.is_directory(ec)) continue;
          for (const auto& b : std::filesystem::directory_iterator(a.path(), ec)) {
            if (!b.is_directory(ec)) continue;
            const auto rel = std::filesystem::relative(b.path(), themeDir, ec);
            // Both levels are read so that SIZE/CONTEXT and CONTEXT/SIZE work: "apps/48" gives
            // max(0, 48) = 48.
            int size = std::max(folderSize(rel), folderSize(rel.filename()));
            // Once an SVG is found, bestSize is 100000 and no later file replaces it; a PNG must
            // be at most 256 and larger than the best so far, so 64 replaces 48 but not the
            // reverse, and one of unknown size 0 is kept only until any sized one appears.
            if (std::filesystem::is_regular_file(b.path() / svg, ec)) {
              // Scalable beats every fixed size.
              if (bestSize < 100000) bestSize = 100000, found = b.path() / svg;
            } else if (std::filesystem::is_regular_file(b.path() / png, ec) && size <= 256 &&
                       size > bestSize) {
              bestSize = size;
              found = b.path() / png;
            }
          }
        }
      }
      // The user's theme is searched completely before hicolor is looked at.
      if (found) break;
    }
    if (!found) {
      for (const auto& dir : lookup_.pixmapDirs) {
        // In pixmaps a PNG is preferred to an SVG, and the first folder holding either wins.
        for (const std::string& file : {png, svg}) {
          if (std::filesystem::is_regular_file(dir / file, ec)) {
            found = dir / file;
            break;
          }
        }
        if (found) break;
      }
    }
  }
  // Misses are stored too, so a missing icon is never searched for again.
  icons_.emplace(iconName, found);
  return found;
}

}  // namespace companion
