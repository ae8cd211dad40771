// SPDX-License-Identifier: MIT
#include "App/Companion/Apps/IconExport.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <stdexcept>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

bool endsWith(const std::string& text, const char* suffix) {
  const std::string s = suffix;
  return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

void drawSVG(const std::filesystem::path& source, const std::filesystem::path& target) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(source.c_str(), &error);
  if (handle == nullptr) {
    const std::string why = error ? error->message : "unreadable";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot read the icon " + source.string() + ": " + why);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iconPixels, iconPixels);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(iconPixels), static_cast<double>(iconPixels)};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(handle);
  std::string why;
  if (!drawn) {
    why = error ? error->message : "cannot draw it";
    if (error) g_error_free(error);
  }
  const std::string temporary = target.string() + ".part";
  if (drawn && cairo_surface_write_to_png(surface, temporary.c_str()) != CAIRO_STATUS_SUCCESS) {
    why = "cannot write " + temporary;
  }
  cairo_surface_destroy(surface);
  if (!why.empty()) {
    std::filesystem::remove(temporary);
    throw std::runtime_error("icon " + source.string() + ": " + why);
  }
  std::filesystem::rename(temporary, target);
}

}  // namespace

std::string iconFileName(const std::string& key) {
  std::string name;
  for (unsigned char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    name.push_back(plain ? static_cast<char>(c) : '_');
  }
  if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
  return name + ".png";
}

void exportIcon(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::filesystem::create_directories(target.parent_path());
  const std::string name = source.filename().string();
  if (endsWith(name, ".svg") || endsWith(name, ".svgz")) {
    drawSVG(source, target);
    return;
  }
  const auto bytes = readSmallFile(source, 4 * 1024 * 1024);
  if (!bytes || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    throw std::runtime_error("the icon " + source.string() + " is no PNG");
  }
  writeFileAtomically(target, *bytes);
}

void removeStaleIcons(const std::filesystem::path& folder, const std::set<std::string>& keep) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!keep.contains(entry.path().filename().string())) std::filesystem::remove(entry.path(), ec);
  }
}

}  // namespace companion
