// SPDX-License-Identifier: MIT
#include "Host/Tray/Pixmap.hpp"

#include <cstdint>

namespace host::tray {
namespace {

// A premultiplied channel back to straight alpha, rounded.
char straight(std::uint32_t channel, std::uint32_t alpha) {
  // Undoes premultiplication with rounding; e.g. channel 64 at alpha 128 gives (16320 + 64) / 128
  // = 128. Callers never pass alpha 0.
  return static_cast<char>((channel * 255 + alpha / 2) / alpha);
}

}  // namespace

Pixmap pixmapOf(const imageio::Image& image) {
  Pixmap p{image.width, image.height, {}};
  p.argb.reserve(image.argb.size() * 4);
  for (const std::uint32_t pixel : image.argb) {
    const std::uint32_t a = pixel >> 24;
    // A fully transparent pixel becomes four zero bytes, which also avoids dividing by zero.
    if (a == 0) {
      p.argb.append(4, '\0');
      continue;
    }
    // Bytes are taken by shifts, so the order is A, R, G, B whatever the host's byte order.
    p.argb += static_cast<char>(a);
    p.argb += straight((pixel >> 16) & 0xFF, a);
    p.argb += straight((pixel >> 8) & 0xFF, a);
    p.argb += straight(pixel & 0xFF, a);
  }
  return p;
}

}  // namespace host::tray
