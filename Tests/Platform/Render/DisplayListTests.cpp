// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Platform/Render/DisplayList.hpp"

namespace render {
namespace {

// One solid red paint shared by every command built in this file.
const Paint red = Paint::solid(RGBA{1, 0, 0, 1});

// Builds a text command with the given text, font and monospaced-digit flag, painted red at
// origin.
TextCommand run(std::string text, ui::Point origin, ui::Font font = ui::Font::system(12), bool mono = false) {
  TextCommand t;
  t.request.text = std::move(text);
  t.request.font = font;
  t.request.monospacedDigits = mono;
  t.paint = red;
  t.origin = origin;
  return t;
}

TEST(DisplayList, AppendMovesEveryKindOfCommand) {
  auto image = std::make_shared<const imageio::Image>(imageio::Image{1, 1, {0xFF00FF00}});
  DisplayList inner;
  inner.fill(Shape::capsule({0, 0, 10, 4}), Paint::linear({{0, {}}, {1, {}}}, {0, 0}, {0, 4}))
      .stroke(Shape::rectangle({1, 1, 2, 2}), red, StrokeStyle{})
      .add(run("Hi", {3, 4}))
      .add(SymbolCommand{"bolt", 10, 400, red, {5, 6, 7, 8}})
      .add(ImageCommand{{1, 2, 16, 16}, image, true})
      .pushClip(Shape::rounded({0, 0, 5, 5}, 2))
      .pushOpacity(0.5)
      .popOpacity()
      .popClip();

  DisplayList outer;
  // Appending with an offset of (100, 200) must shift every position: shape rectangles, gradient
  // end points, the text origin and the symbol and image rectangles. Sizes, corner radii, opacity
  // values, the image pointer and the order of pushes and pops stay as they are.
  outer.append(inner, 100, 200);

  DisplayList expected;
  expected.fill(Shape::capsule({100, 200, 10, 4}), Paint::linear({{0, {}}, {1, {}}}, {100, 200}, {100, 204}))
      .stroke(Shape::rectangle({101, 201, 2, 2}), red, StrokeStyle{})
      .add(run("Hi", {103, 204}))
      .add(SymbolCommand{"bolt", 10, 400, red, {105, 206, 7, 8}})
      .add(ImageCommand{{101, 202, 16, 16}, image, true})
      .pushClip(Shape::rounded({100, 200, 5, 5}, 2))
      .pushOpacity(0.5)
      .popOpacity()
      .popClip();
  EXPECT_EQ(outer, expected);
}

// A list equals only a list with the same commands; here the two lists differ in nothing but
// monospacedDigits.
TEST(DisplayList, ListsDifferInAnyField) {
  DisplayList a, b;
  a.add(run("71", {0, 0}, ui::Font::system(40, ui::Weight::semibold, ui::Design::rounded), true));
  b.add(run("71", {0, 0}, ui::Font::system(40, ui::Weight::semibold, ui::Design::rounded), false));
  EXPECT_NE(a, b);
  DisplayList c = a;
  EXPECT_EQ(a, c);
  // describe must show that difference, so a failing comparison prints where two lists diverge.
  EXPECT_NE(describe(a), describe(b)) << "a failing comparison shows the difference";
}

}  // namespace
}  // namespace render
