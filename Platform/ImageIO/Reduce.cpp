// SPDX-License-Identifier: MIT
#include "Platform/ImageIO/Reduce.hpp"

#include <algorithm>

namespace imageio {

// A non-positive maxSide also returns the image unchanged, which keeps the divisions below from
// ever dividing by zero.
Image reducedToFit(Image image, int maxSide) {
  const int largest = std::max(image.width, image.height);
  if (largest <= maxSide || maxSide <= 0) return image;
  // Rounded-up quotient: 1000 by 600 with maxSide 300 gives factor 4 and an output of 250 by 150.
  const int factor = (largest + maxSide - 1) / maxSide;
  Image out;
  // Sides round up so that a partial block at the edge still gets a pixel: width 1001 at factor 4
  // gives 251.
  out.width = (image.width + factor - 1) / factor;
  out.height = (image.height + factor - 1) / factor;
  out.argb.resize(std::size_t(out.width) * std::size_t(out.height));
  // One row of sums per output row: four channels of each output pixel, over its block.
  std::vector<std::uint64_t> sums(std::size_t(out.width) * 4);
  for (int oy = 0; oy < out.height; ++oy) {
    std::fill(sums.begin(), sums.end(), 0);
    const int y0 = oy * factor;
    const int y1 = std::min(image.height, y0 + factor);
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* row = image.argb.data() + std::size_t(y) * std::size_t(image.width);
      for (int x = 0; x < image.width; ++x) {
        std::uint64_t* s = &sums[std::size_t(x / factor) * 4];
        const std::uint32_t p = row[x];
        s[0] += p >> 24;
        s[1] += (p >> 16) & 0xFF;
        s[2] += (p >> 8) & 0xFF;
        s[3] += p & 0xFF;
      }
    }
    for (int ox = 0; ox < out.width; ++ox) {
      const int x0 = ox * factor;
      // The number of pixels actually in the block, clipped at the right and bottom edges: in the
      // 1001-wide example the last column averages 1 source column, not 4.
      const std::uint64_t count = std::uint64_t(std::min(image.width, x0 + factor) - x0) * std::uint64_t(y1 - y0);
      const std::uint64_t* s = &sums[std::size_t(ox) * 4];
      // Adding half the count rounds to nearest instead of truncating: a sum of 7 over 2 pixels
      // gives 4.
      auto mean = [&](int c) { return std::uint32_t((s[c] + count / 2) / count); };
      out.argb[std::size_t(oy) * std::size_t(out.width) + std::size_t(ox)] =
          mean(0) << 24 | mean(1) << 16 | mean(2) << 8 | mean(3);
    }
  }
  return out;
}

}  // namespace imageio
