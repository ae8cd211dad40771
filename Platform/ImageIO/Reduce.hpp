// SPDX-License-Identifier: MIT
#pragma once
// Shrinking a decoded image that is larger than it will ever be drawn.
#include "Platform/ImageIO/Image.hpp"

namespace imageio {

// The image shrunk by the smallest whole factor that brings both sides to `maxSide` or less,
// each pixel the mean of the block of pixels it stands for (premultiplied, so colour under
// transparent pixels does not bleed). An image that already fits is returned as it is.
Image reducedToFit(Image image, int maxSide);

}  // namespace imageio
