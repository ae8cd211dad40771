// SPDX-License-Identifier: MIT
#pragma once
// Application icons as the widget reads them: PNG files in the snapshot's icons/ folder, made
// from the icon theme's files. Each version of a source file is read and drawn once, and what
// came of it, icon or failure, is remembered; the icons folder holds nothing else of ours, and
// only what we wrote there is ever removed.
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace companion {

inline constexpr int iconPixels = 128;
// Larger source files are refused before anything reads them. Icon themes' SVGs are a few
// kilobytes, the largest seen 418 KB (see the README); a PNG of the widget's largest icon is well
// below its limit too.
inline constexpr std::size_t maxSVGBytes = 1 << 20;
inline constexpr std::size_t maxPNGBytes = 4 << 20;

// A stable file name for an application key: its letters, digits, '.', '-' and '_' with every
// other byte as '_', then ".png".
std::string iconFileName(const std::string& key);

// Whether `name` is one that the companion writes in icons/: a name that iconFileName makes,
// or the temporary file of one being replaced ("NAME.png.XXXXXX").
bool isIconFileName(std::string_view name);

class IconExporter {
 public:
  // Makes `folder`/`name` hold the icon of `source` as a PNG: a PNG file is copied, an SVG is
  // drawn at 128 × 128 pixels in a child process bounded in time and memory. The file is
  // replaced in one step, and not written again while it holds this version of the source.
  // Throws std::runtime_error (one line) when no icon can be made, or when `folder` is a
  // symbolic link (nothing is written, or ever removed, through one).
  void exportIcon(const std::filesystem::path& source, const std::filesystem::path& folder,
                  const std::string& name);

  // Removes from `folder` the files the companion writes there (regular files named as
  // isIconFileName says, owned by this user) that are not in `keep`. A folder that is a
  // symbolic link is left alone.
  void removeStale(const std::filesystem::path& folder, const std::set<std::string>& keep);

  // How many times a source file was read to make an icon (drawn, for an SVG).
  std::size_t sourcesRead() const { return sourcesRead_; }

 private:
  // A version of a source file: a file replaced or written again is another one.
  struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Version& o) const {
      return device == o.device && inode == o.inode && size == o.size &&
             modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
  };
  struct Made {
    Version version;
    std::shared_ptr<const std::string> png;  // absent: it failed, for `failure`
    std::string failure;
    std::uint64_t lastUse = 0;
  };
  // The icon of the source's present version, made now or before.
  std::shared_ptr<const std::string> icon(const std::filesystem::path& source);

  std::map<std::filesystem::path, Made> made_;                         // by source path
  std::map<std::string, std::shared_ptr<const std::string>> written_;  // by name in the folder
  std::uint64_t uses_ = 0;
  std::size_t sourcesRead_ = 0;
};

}  // namespace companion
