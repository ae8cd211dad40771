// SPDX-License-Identifier: MIT
#pragma once
// Reading back rendered PNGs in tests: decode, then look at single pixels (in points or pixels).
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Render/Backend.hpp"

namespace render::testing {

// Channels are plain ints so that differences in near can go negative before abs.
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0…255
};

// True only when all four channels, alpha included, are within tolerance; the default of 3 is out
// of 255.
inline bool near(const Pixel& p, const Pixel& q, int tolerance = 3) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
         std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

class Pixels {
 public:
  // The lambda feeds cairo's PNG reader from a cursor into the string. It returns READ_ERROR when
  // asked for more bytes than remain. If decoding fails, width_ stays 0, so valid() is false and
  // every pixel reads as zero. The surface is destroyed on both paths.
  Pixels(const std::string& png, double scale) : scale_(scale) {
    struct Reader { const std::string* s; std::size_t at; } reader{&png, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          if (r->at + length > r->s->size()) return CAIRO_STATUS_READ_ERROR;
          std::copy_n(r->s->data() + r->at, length, data);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      width_ = cairo_image_surface_get_width(surface);
      height_ = cairo_image_surface_get_height(surface);
      // Rows are addressed through the stride, which may be wider than width × 4. Each pixel is
      // read as one native-endian 32-bit word, as cairo's ARGB32 format stores it.
      const int stride = cairo_image_surface_get_stride(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      argb_.resize(std::size_t(width_) * height_);
      for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
          argb_[std::size_t(y) * width_ + x] = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    }
    cairo_surface_destroy(surface);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return width_ > 0; }

  // A coordinate outside the image gives an all-zero Pixel rather than reading out of range, so
  // probes near the edges need no checks of their own.
  Pixel pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint32_t v = argb_[std::size_t(y) * width_ + x];
    Pixel p{int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24)};
    // Example: premultiplied red 64 at alpha 128 gives 64 × 255 / 128 = 127, truncated by integer
    // division. Alpha 0 is skipped to avoid dividing by zero, and alpha 255 needs no change.
    if (p.a > 0 && p.a < 255) {  // undo premultiplication
      p.r = p.r * 255 / p.a; p.g = p.g * 255 / p.a; p.b = p.b * 255 / p.a;
    }
    return p;
  }
  // The pixel under a point given in points.
  Pixel at(double x, double y) const { return pixel(int(x * scale_), int(y * scale_)); }

  // How many pixels of the point rectangle differ from `background` by more than `tolerance`.
  int countDiffering(double x, double y, double w, double h, Pixel background, int tolerance = 24) const {
    // Each edge of the point rectangle is scaled and truncated to pixels. At scale 2, x = 4 with w
    // = 10 covers pixels 8 through 27.
    int n = 0;
    for (int py = int(y * scale_); py < int((y + h) * scale_); ++py)
      for (int px = int(x * scale_); px < int((x + w) * scale_); ++px)
        if (!near(pixel(px, py), background, tolerance)) ++n;
    return n;
  }

 private:
  // Pixels per point, used to turn point coordinates into pixel ones in at and countDiffering.
  double scale_;
  int width_ = 0, height_ = 0;
  // Row-major, width_ × height_ words, and empty if decoding failed.
  std::vector<std::uint32_t> argb_;
};

// The same scale goes to the renderer and to Pixels, so probes given in points land on the right
// pixels. At the default of 2, a 40 × 40 canvas gives 80 × 80 pixels.
inline Pixels renderPixels(const DisplayList& list, ui::Size size, double scale = 2) {
  return Pixels(renderToBytes(list, Canvas{size, scale}, Format::png), scale);
}

// With RENDER_LOOK_DIR set, tests leave the pictures they probe there for a person to look at.
inline void keepForLooking(const std::string& name, const DisplayList& list, ui::Size size) {
  // An unset or empty variable writes nothing. Otherwise the directory is created if missing and
  // the picture is written as name.png, always at scale 2.
  const char* dir = std::getenv("RENDER_LOOK_DIR");
  if (!dir || !*dir) return;
  std::filesystem::create_directories(dir);
  renderToFile(list, Canvas{size, 2}, Format::png, std::filesystem::path(dir) / (name + ".png"));
}

}  // namespace render::testing
