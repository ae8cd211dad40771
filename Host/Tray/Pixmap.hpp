// SPDX-License-Identifier: MIT
#pragma once
// An icon's picture as tray hosts take it over D-Bus: ARGB32 with straight alpha, four bytes a
// pixel in network byte order (alpha, red, green, blue), rows top to bottom.
#include <string>

#include "Platform/ImageIO/Image.hpp"

namespace host::tray {

struct Pixmap {
  int width = 0, height = 0;
  std::string argb;
  bool operator==(const Pixmap&) const = default;
};

// From the renderer's premultiplied, native-endian pixels.
Pixmap pixmapOf(const imageio::Image& image);

}  // namespace host::tray
