// SPDX-License-Identifier: MIT
#pragma once
// A window's picture kept between frames. A toolkit asks a window to draw itself far more often
// than its content changes (another window passed over it, it was moved, it was shown again);
// the picture is drawn once into an image surface of the window's pixels and each such frame
// only copies it. Dropping it makes the next frame draw afresh.
#include <functional>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace render {

class KeptPicture {
 public:
  KeptPicture() = default;
  ~KeptPicture();
  KeptPicture(const KeptPicture&) = delete;
  KeptPicture& operator=(const KeptPicture&) = delete;

  // Forgets the picture: its content changed. Its memory is kept for the next one of the same
  // size (a new one would cost a page fault for every 4 KiB of it).
  void drop() { current_ = false; }
  bool kept() const { return current_; }

  // Sets `cr`'s `width` × `height` pixels, whose device scale is `scale`, to the kept picture,
  // drawing it first with `draw` (onto a surface with the same device scale, in `cr`'s units)
  // when none is kept or the kept one has another size, scale or alpha. The surface may still
  // hold the last picture: `draw` paints every pixel, as a window's draw handler does.
  void paint(cairo_t* cr, int width, int height, double scale, bool alpha,
             const std::function<void(cairo_t*)>& draw);

 private:
  void release();

  cairo_surface_t* surface_ = nullptr;
  bool current_ = false;  // the surface holds the picture
  int width_ = 0, height_ = 0;
  double scale_ = 0;
  bool alpha_ = false;
};

}  // namespace render
