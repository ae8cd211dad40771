// SPDX-License-Identifier: MIT
#include "Platform/Render/KeptPicture.hpp"

#include <cairo.h>

#include <stdexcept>

namespace render {

// The destructor goes through release, so the surface is destroyed and nothing is left pointing at
// it.
KeptPicture::~KeptPicture() { release(); }

void KeptPicture::release() {
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  current_ = false;
}

void KeptPicture::paint(cairo_t* cr, int width, int height, double scale, bool alpha,
                        const std::function<void(cairo_t*)>& draw) {
  // A surface's pixel size and format are fixed when it is made, so any change of size, scale or
  // alpha discards it. Release also clears current_, which forces the redraw below.
  if (surface_ != nullptr &&
      (width != width_ || height != height_ || scale != scale_ || alpha != alpha_)) {
    release();
  }
  if (surface_ == nullptr) {
    // The window's own format: without an alpha channel the copy is a plain one of pixels.
    cairo_surface_t* s = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                    width, height);
    // On failure Cairo hands back an error surface rather than null, and that surface still has to
    // be destroyed before throwing.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      throw std::runtime_error("cannot make the window's picture: out of memory");
    }
    cairo_surface_set_device_scale(s, scale, scale);
    surface_ = s, width_ = width, height_ = height, scale_ = scale, alpha_ = alpha;
  }
  if (!current_) {
    cairo_t* pictureCr = cairo_create(surface_);
    // If draw throws, the context is destroyed and current_ stays false, so the next paint draws
    // again.
    try {
      draw(pictureCr);
    } catch (...) {
      cairo_destroy(pictureCr);
      throw;
    }
    cairo_destroy(pictureCr);
    cairo_surface_flush(surface_);
    current_ = true;
  }
  cairo_save(cr);
  // SOURCE replaces cr's pixels, alpha included, instead of blending the picture over what was
  // there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace render
