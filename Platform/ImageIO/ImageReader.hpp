// SPDX-License-Identifier: MIT
#pragma once
// Reading icon images: PNG, through the sandbox, with limits on bytes and dimensions so that a
// hostile or broken file costs bounded time and memory and yields nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "Platform/ImageIO/Image.hpp"
#include "Platform/Sandbox/Sandbox.hpp"

namespace imageio {

// Files above this size are not read at all: an icon is a few kilobytes.
inline constexpr std::size_t maxImageFileBytes = 8u * 1024u * 1024u;
// Larger images are refused from their header, before any pixel memory is allocated.
inline constexpr std::uint32_t maxImageWidth = 4096;
inline constexpr std::uint32_t maxImageHeight = 4096;
// An icon is drawn 16 points square. Decoding costs time in proportion to the pixels and to the
// image data inflated for them, so both are bounded from the header, before anything is
// allocated: at most a 512 × 512 image of 8-bit RGBA (a millisecond or two, one megabyte).
inline constexpr std::uint64_t maxImagePixels = 512u * 512u;
// The inflated image data, a filter byte and the packed samples of each row.
inline constexpr std::uint64_t maxImageDataBytes = 512u * (512u * 4u + 1u);
// Decoded images are reduced until neither side exceeds this: enough for the largest icon at
// the largest scale a picture is drawn at, and a quarter megabyte per image held.
inline constexpr int maxDecodedSide = 256;

// Decodes a PNG of any colour type and bit depth to premultiplied ARGB32, at its own size or
// reduced to fit maxDecodedSide. Nothing for anything that is not a complete, valid PNG within
// the limits.
std::optional<ImageRef> decodePNG(std::string_view bytes) noexcept;

// Reads `path` through `box` (at most maxImageFileBytes) and decodes it. Nothing when the read
// is denied or fails, or the bytes are not an image we decode.
std::optional<ImageRef> readImage(const sandbox::Sandbox& box,
                                  const std::filesystem::path& path) noexcept;

}  // namespace imageio
