// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Platform/ImageIO/ImageReader.hpp"
#include "Platform/ImageIO/Reduce.hpp"
#include "Tests/Platform/ImageIO/PngWriter.hpp"

namespace {

using testing_support::encodePNG;
using testing_support::PngPicture;
using testing_support::solidPicture;
using testing_support::withHeaderSize;

// Three by two, so that rows and columns cannot be mixed up; one pixel half transparent.
PngPicture threeByTwo() {
  // Pixel three, (200,100,50) at alpha 128, premultiplies to (100,50,25), i.e. 0x80643219. Pixel
  // five has alpha 0, so it becomes all zeros whatever its colour.
  PngPicture p;
  p.width = 3;
  p.height = 2;
  p.samples = {255, 0,   0,   255, /**/ 0,   255, 0,   255, /**/ 200, 100, 50, 128,
               0,   0,   255, 255, /**/ 255, 255, 255, 0,   /**/ 10,  20,  30, 255};
  return p;
}

struct DecodeCase {
  const char* name;
  PngPicture picture;
  std::vector<std::uint32_t> argb;  // premultiplied 0xAARRGGBB, row by row
};

// Lets gtest name a failing parameter instead of dumping its bytes. The same holds for the two
// PrintTo overloads below.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

PngPicture picture(std::uint32_t w, std::uint32_t h, std::uint8_t colorType, std::uint8_t depth,
                   std::vector<unsigned> samples) {
  PngPicture p;
  p.width = w;
  p.height = h;
  p.colorType = colorType;
  p.bitDepth = depth;
  p.samples = std::move(samples);
  return p;
}

// Palette entry 0 is red with tRNS alpha 128, which gives 0x80800000 after premultiplying. Entry 1
// is opaque blue.
PngPicture indexedWithAlpha() {
  PngPicture p = picture(2, 1, SPNG_COLOR_TYPE_INDEXED, 8, {0, 1});
  p.palette = {{255, 0, 0, 0}, {0, 0, 255, 0}};
  p.paletteAlpha = {128, 255};
  return p;
}

// Every source format must end in the same premultiplied ARGB. For Rgba16, samples reduce to 8
// bits (0x80FF gives alpha 128, 0x7F7F gives 127), and 127*128/255 = 63.75 rounds to 64, giving
// 0x80800040. GrayAlpha8 at alpha 64 gives 0x40404040.
const DecodeCase decodeCases[] = {
    {"Rgba8NonSquareWithHalfAlpha", threeByTwo(),
     {0xFFFF0000, 0xFF00FF00, 0x80643219, 0xFF0000FF, 0x00000000, 0xFF0A141E}},
    {"Rgb8IsOpaque", picture(2, 1, SPNG_COLOR_TYPE_TRUECOLOR, 8, {1, 2, 3, 250, 251, 252}),
     {0xFF010203, 0xFFFAFBFC}},
    {"Gray8", picture(2, 1, SPNG_COLOR_TYPE_GRAYSCALE, 8, {0, 128}), {0xFF000000, 0xFF808080}},
    {"GrayAlpha8", picture(1, 1, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, {255, 64}), {0x40404040}},
    {"Rgba16", picture(1, 1, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, {0xFFFF, 0, 0x7F7F, 0x80FF}),
     {0x80800040}},
    {"IndexedWithTransparency", indexedWithAlpha(), {0x80800000, 0xFF0000FF}},
};

class DecodePNG : public testing::TestWithParam<DecodeCase> {};

// The optional must hold a value and that value must be non-null before the pixels are read.
TEST_P(DecodePNG, GivesPremultipliedARGBAtItsOwnSize) {
  const DecodeCase& c = GetParam();
  const std::optional<imageio::ImageRef> image = imageio::decodePNG(encodePNG(c.picture));
  ASSERT_TRUE(image.has_value());
  ASSERT_NE(*image, nullptr);
  EXPECT_EQ((*image)->width, static_cast<int>(c.picture.width));
  EXPECT_EQ((*image)->height, static_cast<int>(c.picture.height));
  EXPECT_EQ((*image)->argb, c.argb);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodePNG, testing::ValuesIn(decodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Cairo reads each pixel as one native-endian 32-bit word; so must we have written it.
TEST(DecodePNG, PixelsAreNativeEndianWords) {
  // The word read straight from memory must equal 0xFF112233, whatever the host's byte order.
  const auto image = imageio::decodePNG(encodePNG(solidPicture(1, 1, {0x11, 0x22, 0x33, 0xFF})));
  ASSERT_TRUE(image.has_value());
  std::uint32_t word = 0;
  std::memcpy(&word, (*image)->argb.data(), sizeof word);
  EXPECT_EQ(word, 0xFF112233u);
}

// decodedWidth doubles as the flag for whether the image should decode at all.
struct SizeCase {
  const char* name;
  std::uint32_t width;
  std::uint32_t height;
  int decodedWidth;  // 0 when the image is refused
  int decodedHeight;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// Sides above the maximum and more than 512*512 pixels are refused. A larger image shrinks by a
// whole factor until it fits 256: 257x3 shrinks by 2 to 129x2, because partial blocks count, and
// 4096x64 shrinks by 16 to 256x4.
const SizeCase sizeCases[] = {
    {"WidestAllowed", imageio::maxImageWidth, 1, 256, 1},
    {"TallestAllowed", 1, imageio::maxImageHeight, 1, 256},
    {"OnePixelTooWide", imageio::maxImageWidth + 1, 1, 0, 0},
    {"OnePixelTooTall", 1, imageio::maxImageHeight + 1, 0, 0},
    {"LargestThatKeepsItsSize", 256, 256, 256, 256},
    {"OnePixelOverTheDrawnSize", 257, 3, 129, 2},
    {"AllThePixelsAllowed", 512, 512, 256, 256},
    {"WideAndAllThePixels", 4096, 64, 256, 4},
    {"OnePixelOverThePixelBudget", 513, 512, 0, 0},
    {"TooManyPixelsThoughNoSideTooLong", 1024, 1024, 0, 0},
};

class DecodePNGSize : public testing::TestWithParam<SizeCase> {};

// A solid picture should stay solid after reduction, so both the first and the last pixel keep the
// opaque (10,20,30) colour.
TEST_P(DecodePNGSize, RespectsTheLimitsAndReducesToTheDrawnSize) {
  const SizeCase& c = GetParam();
  const auto image = imageio::decodePNG(encodePNG(solidPicture(c.width, c.height)));
  ASSERT_EQ(image.has_value(), c.decodedWidth > 0);
  if (image) {
    EXPECT_EQ((*image)->width, c.decodedWidth);
    EXPECT_EQ((*image)->height, c.decodedHeight);
    EXPECT_EQ((*image)->argb.size(), std::size_t(c.decodedWidth) * std::size_t(c.decodedHeight));
    EXPECT_EQ((*image)->argb.front(), 0xFF0A141Eu);
    EXPECT_EQ((*image)->argb.back(), 0xFF0A141Eu);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodePNGSize, testing::ValuesIn(sizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Noise does not compress, so its pixel data comes in megabytes, here in a single chunk: the
// limits on chunks must not refuse an ordinary large image.
TEST(DecodePNG, LargeIncompressibleImageDecodes) {
  PngPicture noise = solidPicture(512, 512);
  std::mt19937 random(7);
  // Fixed seed 7, so every run builds the same noise.
  for (unsigned& sample : noise.samples) sample = random() & 0xFF;
  const std::string png = testing_support::withOneDataChunk(encodePNG(noise));
  ASSERT_GT(png.size(), 1000u * 1000u);
  // find and rfind agree only when "IDAT" occurs exactly once, which proves the data really is one
  // chunk.
  ASSERT_EQ(png.find("IDAT"), png.rfind("IDAT"));
  const auto image = imageio::decodePNG(png);
  ASSERT_TRUE(image.has_value());
  // A 512-wide image decodes reduced, so its width equals the largest drawn side.
  EXPECT_EQ((*image)->width, imageio::maxDecodedSide);
}

// Sixteen-bit samples inflate to twice the data of eight-bit ones: the data budget holds half
// the pixels.
TEST(DecodePNG, DeepSamplesCountTwiceTowardsTheDataBudget) {
  // 512x256 RGBA at 16 bits inflates to 512*256*8 = 1,048,576 sample bytes and decodes. One more
  // row adds 4,096 bytes and is refused. The RGB8 and gray16 cases carry fewer bytes and decode.
  struct Case {
    std::uint32_t width, height;
    std::uint8_t colorType, depth;
    unsigned channels;
    bool decodes;
  };
  const Case cases[] = {
      {512, 256, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, 4, true},
      {512, 257, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 16, 4, false},
      {512, 512, SPNG_COLOR_TYPE_TRUECOLOR, 8, 3, true},
      {512, 512, SPNG_COLOR_TYPE_GRAYSCALE, 16, 1, true},
  };
  for (const Case& c : cases) {
    const PngPicture p = picture(c.width, c.height, c.colorType, c.depth,
                                 std::vector<unsigned>(std::size_t{c.width} * c.height * c.channels, 0x80));
    EXPECT_EQ(imageio::decodePNG(encodePNG(p)).has_value(), c.decodes)
        << c.width << "x" << c.height << " depth " << int(c.depth) << " channels " << c.channels;
  }
}

// Reduction: each pixel the rounded mean of its block, premultiplied; a block cut short by the
// image's edge averages what it holds.
TEST(ReducedToFit, AveragesEachBlock) {
  // The block size comes from the longer side over maxSide, rounded up. In "rows and columns
  // apart", 4x2 into 2 uses 2x2 blocks. Red, red, white, white averages to (255,255,127.5,127.5),
  // which rounds to 0xFFFF8080.
  struct Case {
    const char* name;
    int width, height, maxSide;
    std::vector<std::uint32_t> argb;
    int outWidth, outHeight;
    std::vector<std::uint32_t> expected;
  };
  const std::uint32_t red = 0xFFFF0000, clear = 0x00000000, blue = 0xFF0000FF, white = 0xFFFFFFFF;
  // In "two by two into one", alpha and red each average 127.5, which rounds to 0x80. In "edge
  // block cut short", the second block holds only blue and stays blue.
  const Case cases[] = {
      {"fits already", 2, 1, 2, {red, blue}, 2, 1, {red, blue}},
      {"two by two into one", 2, 2, 1, {red, clear, clear, red}, 1, 1, {0x80800000}},
      {"rows and columns apart", 4, 2, 2, {red, red, blue, blue, white, white, clear, clear}, 2, 1,
       {0xFFFF8080, 0x80000080}},
      {"edge block cut short", 3, 1, 2, {red, red, blue}, 2, 1, {red, blue}},
      {"tall", 1, 4, 2, {red, clear, blue, blue}, 1, 2, {0x80800000, blue}},
  };
  for (const Case& c : cases) {
    imageio::Image in;
    in.width = c.width;
    in.height = c.height;
    in.argb = c.argb;
    const imageio::Image out = imageio::reducedToFit(in, c.maxSide);
    EXPECT_EQ(out.width, c.outWidth) << c.name;
    EXPECT_EQ(out.height, c.outHeight) << c.name;
    EXPECT_EQ(out.argb, c.expected) << c.name;
  }
}

// XOR with 0x5A always changes the byte, since 0x5A is nonzero.
std::string flipped(std::string png, std::size_t at) {
  png[at] = static_cast<char>(png[at] ^ 0x5A);
  return png;
}

// A compressed text chunk, right after the header, that inflates to 30 MB of "a": metadata must
// not be allowed to take unbounded memory.
std::string withTextBomb(std::string png) {
  // Thirty million bytes of one letter deflate to very little, so the file stays small while its
  // text would inflate hugely.
  const std::string text(30u * 1000u * 1000u, 'a');
  uLongf size = compressBound(text.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(text.data()), text.size());
  packed.resize(size);
  // keyword, its terminator, compression method 0 (deflate), then the compressed text
  const std::string data = std::string("Comment") + '\0' + '\0' + packed;
  // ihdrCrcOffset + 4 is the end of the IHDR chunk, so the text chunk comes right after it.
  // chunk() gives it a correct CRC, so only its size can get it refused.
  return png.insert(testing_support::ihdrCrcOffset + 4, testing_support::chunk("zTXt", data));
}

struct RejectCase {
  const char* name;
  std::string (*damage)(std::string png);
};

void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.name; }

// TruncatedBeforeEnd drops the last 12 bytes, the size of a chunk with no data such as IEND.
// HeaderClaims100000Square and HeaderClaimsZeroWidth keep a valid header CRC.
const RejectCase rejectCases[] = {
    {"Empty", [](std::string) { return std::string(); }},
    {"NotPNG", [](std::string) { return std::string("GIF89a, or any text at all"); }},
    {"SignatureOnly", [](std::string png) { return png.substr(0, 8); }},
    {"BadSignature", [](std::string png) { return flipped(png, 1); }},
    {"HeaderChecksumWrong",
     [](std::string png) { return flipped(png, testing_support::ihdrCrcOffset); }},
    {"PixelDataCorrupt", [](std::string png) { return flipped(png, png.find("IDAT") + 6); }},
    {"TruncatedInPixelData", [](std::string png) { return png.substr(0, png.find("IDAT") + 10); }},
    {"TruncatedBeforeEnd", [](std::string png) { return png.substr(0, png.size() - 12); }},
    {"HeaderClaims100000Square",
     [](std::string png) { return withHeaderSize(png, 100000, 100000); }},
    {"CompressedTextBomb", withTextBomb},
    {"HeaderClaimsZeroWidth", [](std::string png) { return withHeaderSize(png, 0, 2); }},
};

class DecodePNGReject : public testing::TestWithParam<RejectCase> {};

// The undamaged file must decode first, so any refusal can come only from the damage.
TEST_P(DecodePNGReject, YieldsNothing) {
  const std::string good = encodePNG(threeByTwo());
  ASSERT_TRUE(imageio::decodePNG(good).has_value());
  EXPECT_FALSE(imageio::decodePNG(GetParam().damage(good)).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodePNGReject, testing::ValuesIn(rejectCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
