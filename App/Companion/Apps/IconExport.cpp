// SPDX-License-Identifier: MIT
#include "App/Companion/Apps/IconExport.hpp"

#include <cairo.h>
#include <dirent.h>
#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "App/Companion/System/BoundedChild.hpp"
#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// Source versions remembered at most; the least recently used goes first.
constexpr std::size_t madeKept = 64;

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool plainByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// Keeps only the first trimmed line of a child's failure text, so that the thrown message stays
// one line.
std::string firstLine(std::string_view text) {
  return std::string(trimmed(text.substr(0, text.find('\n'))));
}

// The cairo stream callback: the closure is a pointer to the descriptor, and a failed write makes
// the whole PNG stream fail.
cairo_status_t writeToDescriptor(void* fd, const unsigned char* data, unsigned int length) {
  return writeAll(*static_cast<int*>(fd), data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// In the child: the SVG drawn at 128 × 128, written to `out` as a PNG; or the reason, exit 1.
// It is parsed from memory, with no base file, so that it can load no other file.
int drawSVG(int out, const std::string& svg) {
  // The reason is written to the same descriptor the PNG would go to, and the exit status is 1.
  const auto fail = [&](GError* error, const char* otherwise) {
    const std::string why = error ? error->message : otherwise;
    writeAll(out, why.data(), why.size());
    return 1;
  };
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) return fail(error, "not an SVG file");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iconPixels, iconPixels);
  cairo_t* cr = cairo_create(surface);
  // The viewport is the whole 128 × 128 surface, which librsvg fits the document into.
  const RsvgRectangle viewport{0, 0, static_cast<double>(iconPixels), static_cast<double>(iconPixels)};
  if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) return fail(error, "cannot draw it");
  cairo_destroy(cr);
  if (cairo_surface_write_to_png_stream(surface, writeToDescriptor, &out) != CAIRO_STATUS_SUCCESS) {
    return 1;
  }
  return 0;
}

}  // namespace

// Each byte that is not plain becomes one '_' (each byte of a multibyte UTF-8 character too), so
// "a/b" gives "a_b.png", ".x" gives "_.x.png", an empty key gives "_.png", and distinct keys can
// share a name.
std::string iconFileName(const std::string& key) {
  std::string name;
  for (unsigned char c : key) name.push_back(plainByte(c) ? static_cast<char>(c) : '_');
  if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
  return name + ".png";
}

bool isIconFileName(std::string_view name) {
  // "NAME.png.XXXXXX": the temporary file beside one being replaced, left by a crash.
  if (name.size() > 11 && name[name.size() - 7] == '.' && endsWith(name.substr(0, name.size() - 7), ".png")) {
    const std::string_view random = name.substr(name.size() - 6);
    if (!std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
      return false;
    }
    name.remove_suffix(7);
  }
  // What is left must pass the same test as iconFileName's output, so "." and ".." never match.
  if (name.size() <= 4 || !endsWith(name, ".png") || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return plainByte(static_cast<unsigned char>(c)); });
}

std::shared_ptr<const std::string> IconExporter::icon(const std::filesystem::path& source) {
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) throw std::runtime_error("cannot read the icon " + source.string());
  const Version version{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  // operator[] adds a default entry for a new source; each call gives it the next use number for
  // the least-recently-used eviction.
  Made& made = made_[source];
  made.lastUse = ++uses_;
  // A default Made has neither a PNG nor a failure, so a fresh entry is never taken for a
  // remembered result.
  if (made.version == version && (made.png || !made.failure.empty())) {
    if (made.png) return made.png;
    throw std::runtime_error(made.failure);
  }
  made = Made{version, nullptr, {}, uses_};
  // The current source has just been given the highest use number, so it is never the one erased,
  // and `made` stays valid because erasing another map element leaves it alone.
  if (made_.size() > madeKept) {
    made_.erase(std::min_element(made_.begin(), made_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    }));
  }
  ++sourcesRead_;
  const std::string name = source.filename().string();
  const bool svg = endsWith(name, ".svg") || endsWith(name, ".svgz");
  const std::size_t maxBytes = svg ? maxSVGBytes : maxPNGBytes;
  std::string why;
  std::optional<std::string> bytes;
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    // maxBytes >> 20 gives "1 MiB" for an SVG and "4 MiB" for a PNG.
    why = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
  } else if (!(bytes = readSmallFile(source, maxBytes))) {
    why = "unreadable";
  } else if (svg) {
    const ChildOutcome drawn = runBounded([&](int out) { return drawSVG(out, *bytes); }, ChildLimits{});
    // The output must start with the eight-byte PNG signature; a clean exit with anything else
    // counts as a failure.
    if (drawn.ok && drawn.output.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
      made.png = std::make_shared<const std::string>(drawn.output);
    } else {
      why = drawn.ok ? "drawn as no PNG" : firstLine(drawn.failure);
    }
  } else if (bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    made.png = std::make_shared<const std::string>(std::move(*bytes));
  } else {
    why = "no PNG";
  }
  if (made.png) return made.png;
  // The failure is stored with this version, so later calls throw the same message without reading
  // the file again.
  made.failure = "icon " + source.string() + ": " + (why.empty() ? "cannot be drawn" : why);
  throw std::runtime_error(made.failure);
}

void IconExporter::exportIcon(const std::filesystem::path& source, const std::filesystem::path& folder,
                              const std::string& name) {
  // A source with no icon throws here, before the folder is created or anything is written.
  const std::shared_ptr<const std::string> png = icon(source);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  struct stat st {};
  // lstat after create_directories: a symbolic link in the folder's place fails S_ISDIR and stops
  // the export.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    throw std::runtime_error("the icons folder " + folder.string() +
                             " is not a folder of its own (a symbolic link?): no icons written");
  }
  const auto target = folder / name;
  const auto written = written_.find(name);
  // Compared by pointer: only the very PNG made for this source version counts, so a new version,
  // or one made again after eviction, is written anew, as is a target that was removed or
  // replaced.
  if (written != written_.end() && written->second == png && ::lstat(target.c_str(), &st) == 0 &&
      S_ISREG(st.st_mode)) {
    return;  // already there, from this very version
  }
  writeFileAtomically(target, *png);
  written_[name] = png;
}

void IconExporter::removeStale(const std::filesystem::path& folder, const std::set<std::string>& keep) {
  // Names no longer kept are forgotten, so if one returns later its file is written again rather
  // than assumed present.
  std::erase_if(written_, [&](const auto& w) { return !keep.contains(w.first); });
  // Opened without following a link, and every name looked at and removed relative to what was
  // opened: a link, in the folder's place or in it, leads nowhere.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  std::vector<std::string> stale;
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (keep.contains(name) || !isIconFileName(name)) continue;
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Only regular files owned by the effective user are removed.
    if (S_ISREG(st.st_mode) && st.st_uid == self) stale.push_back(name);
  }
  // Removal waits until reading the folder is done; closedir then closes `fd` as well.
  for (const std::string& name : stale) ::unlinkat(fd, name.c_str(), 0);
  ::closedir(dir);
}

}  // namespace companion
