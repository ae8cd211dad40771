// SPDX-License-Identifier: MIT
// A kept picture is drawn again exactly when its content or its geometry changed, and a frame
// that copies it has the pixels that drawing straight onto the frame gives.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Platform/Render/KeptPicture.hpp"

namespace render {
namespace {

// A frame as a toolkit hands one to a window: an image surface with the window's device scale.
struct Frame {
  Frame(int width, int height, double scale, bool alpha)
      : surface(cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height)) {
    cairo_surface_set_device_scale(surface, scale, scale);
    cr = cairo_create(surface);
  }
  ~Frame() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::uint32_t pixel(int x, int y) {
    cairo_surface_flush(surface);
    std::uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4, 4);
    return p;
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

// Half red, half see-through blue, in units of the frame (points when the scale is 2).
void drawPicture(cairo_t* cr) {
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 5, 10);
  cairo_fill(cr);
}

TEST(KeptPicture, DrawnAgainOnlyWhenItsContentOrGeometryChanged) {
  struct Step {
    const char* what;
    int width, height;
    double scale;
    bool alpha, drop;
    int drawsAfter;
  };
  const Step steps[] = {
      {"first frame", 20, 20, 2, false, false, 1},
      {"an expose", 20, 20, 2, false, false, 1},
      {"new content", 20, 20, 2, false, true, 2},
      {"another expose", 20, 20, 2, false, false, 2},
      {"a larger window", 30, 20, 2, false, false, 3},
      {"another scale", 30, 20, 3, false, false, 4},
      {"an alpha channel", 30, 20, 3, true, false, 5},
      {"an expose again", 30, 20, 3, true, false, 5},
  };
  KeptPicture picture;
  int draws = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.drop) picture.drop();
    Frame frame(s.width, s.height, s.scale, s.alpha);
    picture.paint(frame.cr, s.width, s.height, s.scale, s.alpha, [&](cairo_t* cr) {
      ++draws;
      drawPicture(cr);
    });
    EXPECT_EQ(draws, s.drawsAfter);
    EXPECT_TRUE(picture.kept());
  }
}

TEST(KeptPicture, ACopyHasThePixelsOfDrawingStraightOntoTheFrame) {
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
    Frame direct(20, 20, 2, alpha), copied(20, 20, 2, alpha);
    drawPicture(direct.cr);
    KeptPicture picture;
    // Something already on the frame, as a toolkit's frame may hold: the copy replaces it.
    cairo_set_source_rgb(copied.cr, 0, 1, 0);
    cairo_paint(copied.cr);
    picture.paint(copied.cr, 20, 20, 2, alpha, drawPicture);
    for (int y : {0, 10, 19}) {
      for (int x : {0, 9, 10, 19}) EXPECT_EQ(copied.pixel(x, y), direct.pixel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace render
