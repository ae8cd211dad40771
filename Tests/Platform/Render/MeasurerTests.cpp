// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "PixelProbe.hpp"
#include "Platform/Render/PangoMeasurer.hpp"
#include "Platform/Render/detail/TextLayout.hpp"

namespace render {
namespace {

using layout::TextRequest;
using ui::Font;

// caption is the style the line-height test expects to be about 10 points.
const Font caption = Font::textStyle(ui::TextStyle::caption);
const Font rounded40 = Font::system(40, ui::Weight::semibold, ui::Design::rounded);

class Measurer : public ::testing::Test {
 protected:
  // Measures text with a request built from these arguments. Options left out stay unset, so the
  // text has no width, no line limit, proportional digits and a scale of 1.
  layout::TextMeasure measure(std::string_view text, Font font = caption, std::optional<double> maxWidth = {},
                              std::optional<int> lines = {}, bool mono = false, double scale = 1) const {
    TextRequest r;
    r.text = text;
    r.font = font;
    r.maxWidth = maxWidth;
    r.lineLimit = lines;
    r.monospacedDigits = mono;
    r.scale = scale;
    return m.measureText(r);
  }
  // One measurer per test, shared by every call to measure.
  PangoMeasurer m;
};

// Both texts fit on one untruncated line, so only the width may grow.
TEST_F(Measurer, ALongerTextIsWider) {
  const auto shorter = measure("Using space");
  const auto longer = measure("Using space, and then some more");
  EXPECT_GT(longer.width, shorter.width);
  EXPECT_DOUBLE_EQ(longer.height, shorter.height);
  EXPECT_EQ(shorter.lineCount, 1);
  EXPECT_FALSE(shorter.truncated);
}

// The baseline lies in the lower half of a single line, and with one line the first and last
// baselines coincide.
TEST_F(Measurer, OneLineHasItsBaselineInsideItsHeight) {
  const auto one = measure("Open the app to start");
  EXPECT_GT(one.firstBaseline, one.height / 2);
  EXPECT_LT(one.firstBaseline, one.height);
  EXPECT_DOUBLE_EQ(one.firstBaseline, one.lastBaseline);
  EXPECT_NEAR(one.height, 12, 2) << "a 10-point style takes about 12 points of line";
}

// At half its free width the text needs two or more lines. Two lines are a little under twice the
// height of one, which is why the bound is 1.9.
TEST_F(Measurer, WrappingAtAWidthAddsLines) {
  const std::string text = "Lines fill in over the day";
  const auto free = measure(text);
  const auto wrapped = measure(text, caption, free.width / 2);
  EXPECT_GE(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, free.width / 2);
  EXPECT_GT(wrapped.height, free.height * 1.9);
  EXPECT_GT(wrapped.lastBaseline, wrapped.firstBaseline);
  EXPECT_FALSE(wrapped.truncated);
}

// With a third of the width and one line the text is cut. The cut line stays within the width and
// keeps the height of an uncut line. A point more than the free width is enough for it to fit
// uncut.
TEST_F(Measurer, ALineLimitOfOneTruncatesWithAnEllipsis) {
  const std::string text = "A long line of advice that cannot fit in its place";
  const auto free = measure(text);
  const auto cut = measure(text, caption, free.width / 3, 1);
  EXPECT_EQ(cut.lineCount, 1);
  EXPECT_TRUE(cut.truncated);
  EXPECT_LE(cut.width, free.width / 3 + 1e-9);
  EXPECT_DOUBLE_EQ(cut.height, free.height);
  const auto fits = measure(text, caption, free.width + 1, 1);
  EXPECT_FALSE(fits.truncated);
}

// The limit cuts lines made by wrapping at 40 points as well as lines made by newlines.
TEST_F(Measurer, ALineLimitCutsTheLinesOfWrappedAndOfBrokenText) {
  const auto two = measure("one two three four five six seven eight", caption, 40, 2);
  EXPECT_EQ(two.lineCount, 2);
  EXPECT_TRUE(two.truncated);
  const auto paragraphs = measure("first\nsecond\nthird", caption, std::nullopt, 2);
  EXPECT_EQ(paragraphs.lineCount, 2);
  EXPECT_TRUE(paragraphs.truncated);
}

// One line means one line whatever the text holds: every kind of line break in the data is
// cut at the limit, with or without a width, and the line keeps the height of a plain one.
TEST_F(Measurer, ALineLimitHoldsAgainstEveryLineBreak) {
  const double plain = measure("Line1").height;
  // The separators are LF, CR, CRLF, VT, FF, NEL, LS and PS. The trace prints only the first byte,
  // so each multi-byte separator shows its UTF-8 lead byte.
  for (const char* separator : {"\n", "\r", "\r\n", "\v", "\f", "\u0085", "\u2028", "\u2029"}) {
    const std::string text = std::string("Line1") + separator + "Line2" + separator + "Line3";
    for (const std::optional<double> width : {std::optional<double>(), std::optional<double>(300.0)}) {
      SCOPED_TRACE(::testing::Message() << "break " << int(static_cast<unsigned char>(separator[0]))
                                      << (width ? " with a width" : " without a width"));
      // With a limit of one, every separator must be cut down to a single line of plain height.
      const auto one = measure(text, caption, width, 1);
      EXPECT_EQ(one.lineCount, 1);
      EXPECT_DOUBLE_EQ(one.height, plain);
      EXPECT_TRUE(one.truncated);
      // (Pango itself breaks no line at a vertical tab, a form feed or U+0085.)
      const auto two = measure(text, caption, width, 2);
      // At most two lines, because some of these separators break no line in Pango.
      EXPECT_LE(two.lineCount, 2);
      EXPECT_TRUE(two.truncated);
    }
  }
  // Kept lines that wrap are cut as a whole at the limit.
  const auto wrapped = measure("one two three four\nfive six", caption, 40, 2);
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_TRUE(wrapped.truncated);
  // Exactly two lines under a limit of two are not truncated.
  EXPECT_FALSE(measure("Line1\nLine2", caption, std::nullopt, 2).truncated);
}

// Names in other scripts and emoji are drawn with the glyphs of a fallback face, never with
// the boxes drawn for a character that no installed face has.
TEST(Glyphs, OtherScriptsAndEmojiHaveGlyphs) {
  // A count of zero unknown glyphs means some face drew every character; the boxes for missing
  // characters would be counted.
  const detail::ContextPtr context = detail::makeMeasuringContext();
  for (const char* text : {"微信", "写真", "Family 👩‍👩‍👧", "🔋⚡", "مرحبا", "Привет", "שלום", "Γειά σου"}) {
    TextRequest request;
    request.text = text;
    request.font = caption;
    const detail::BuiltLayout built = detail::buildLayout(context.get(), request);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(built.layout.get()), 0) << text;
  }
}

// A scale of 0.8 shrinks the width to within 2% of 80% and lowers the height.
TEST_F(Measurer, ScaleShrinksTheFont) {
  const auto full = measure("5h 20m left");
  const auto smaller = measure("5h 20m left", caption, std::nullopt, std::nullopt, false, 0.8);
  EXPECT_NEAR(smaller.width, full.width * 0.8, full.width * 0.02);
  EXPECT_LT(smaller.height, full.height);
}

struct DigitCase {
  const char* name;
  Font font;
};

// Inherits Measurer to reuse measure and its measurer for each face.
class MonospacedDigits : public Measurer, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(MonospacedDigits, MakeOnesAsWideAsEights) {
  const Font f = GetParam().font;
  // With monospaced digits every digit takes the same advance, so texts that differ only in their
  // digits measure the same within 1e-3.
  EXPECT_NEAR(measure("111", f, {}, {}, true).width, measure("888", f, {}, {}, true).width, 1e-3);
  EXPECT_NEAR(measure("1", f, {}, {}, true).width, measure("4", f, {}, {}, true).width, 1e-3);
  EXPECT_NEAR(measure("1.1 W", f, {}, {}, true).width, measure("8.8 W", f, {}, {}, true).width, 1e-3);
  EXPECT_LT(measure("111", f).width, measure("888", f).width) << "without the option digits differ";
  EXPECT_DOUBLE_EQ(measure("111", f, {}, {}, true).height, measure("111", f).height) << "lines keep their height";
}

TEST_P(MonospacedDigits, AreCutToTheWidthLikeOtherText) {
  const Font f = GetParam().font;
  const auto full = measure("100 and 200", f, {}, {}, true);
  const auto cut = measure("100 and 200", f, full.width * 0.6, 1, true);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.lineCount, 1);
  EXPECT_LE(cut.width, full.width * 0.6 + 1e-9);
  // The cut text must keep a real part of its width, more than a fifth, not collapse to an
  // ellipsis alone.
  EXPECT_GT(cut.width, full.width * 0.2);
  const auto wrapped = measure("100 and 200", f, full.width * 0.6, std::nullopt, true);
  EXPECT_GE(wrapped.lineCount, 2);
  EXPECT_FALSE(wrapped.truncated);
  const auto fits = measure("100", f, full.width, 1, true);
  EXPECT_FALSE(fits.truncated);
}

INSTANTIATE_TEST_SUITE_P(Faces, MonospacedDigits,
                         ::testing::Values(DigitCase{"text", Font::textStyle(ui::TextStyle::caption2)},
                                           DigitCase{"rounded", rounded40},
                                           DigitCase{"rounded_medium", Font::system(20, ui::Weight::medium, ui::Design::rounded)}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the measurer says is where the backend draws: the ink of a drawn text lies inside its
// measured box, reaches its last line, and the box is not much larger than the ink.
TEST_F(Measurer, DrawnTextLiesInItsMeasuredBox) {
  struct Case {
    const char* text;
    Font font;
    bool mono;
    std::optional<double> maxWidth;
    std::optional<int> lines;
  };
  const Font semibold = Font::textStyle(ui::TextStyle::caption, ui::Weight::semibold);
  // Cases cover a semibold style, large rounded monospaced digits, plain text, text wrapped at 60
  // points and text cut at 70 points and two lines.
  for (const Case& c : {Case{"On the road", semibold, false, {}, {}},
                        Case{"71", rounded40, true, {}, {}},
                        Case{"Using 6.4 MB", caption, false, {}, {}},
                        Case{"Lines fill in over the day", caption, false, 60.0, {}},
                        Case{"Nothing to see here at all, nothing", caption, false, 70.0, 2}}) {
    const auto box = measure(c.text, c.font, c.maxWidth, c.lines, c.mono);
    DisplayList l;
    l.fill(Shape::rectangle({0, 0, 200, 80}), Paint::solid(RGBA{1, 1, 1, 1}));
    TextCommand t;
    t.request.text = c.text;
    t.request.font = c.font;
    t.request.monospacedDigits = c.mono;
    t.paint = Paint::solid(RGBA{0, 0, 0, 1});
    t.origin = {20, 10};
    t.request.maxWidth = c.maxWidth;
    t.request.lineLimit = c.lines;
    l.add(t);
    // Renders onto a white 200×80 canvas with the text's origin at (20, 10).
    const auto px = testing::renderPixels(l, {200, 80});
    const testing::Pixel white{255, 255, 255, 255};
    // The box must hold real ink, more than 20 non-white pixels.
    EXPECT_GT(px.countDiffering(20, 10, box.width, box.height, white), 20) << c.text;
    // Half-pixel margins above and below the box, and one pixel to its right, allow for
    // antialiasing at its edges.
    EXPECT_EQ(px.countDiffering(0, 0, 200, 9.5, white), 0) << c.text << " above its box";
    EXPECT_EQ(px.countDiffering(0, 10 + box.height + 0.5, 200, 80 - 10 - box.height - 0.5, white), 0)
        << c.text << " below its box";
    EXPECT_EQ(px.countDiffering(20 + box.width + 1, 0, 200 - 21 - box.width, 80, white), 0)
        << c.text << " right of its box";
    // Ink just above the last baseline: the drawing has as many lines as the measure.
    EXPECT_GT(px.countDiffering(20, 10 + box.lastBaseline - 3, box.width, 2.5, white), 4) << c.text << " last line";
    testing::keepForLooking(std::string("text-") + c.text, l, {200, 80});
  }
}

// A larger style gives a taller symbol, and each symbol's baseline lies in the lower half of its
// height.
TEST_F(Measurer, SymbolsFollowTheirFontAndSitOnTheBaseline) {
  const auto small = m.measureSymbol("bolt.fill", Font::textStyle(ui::TextStyle::caption2));
  const auto big = m.measureSymbol("bolt.fill", Font::textStyle(ui::TextStyle::title2));
  EXPECT_GT(big.height, small.height);
  for (const auto& s : {small, big}) {
    EXPECT_GT(s.baseline, s.height / 2);
    EXPECT_LE(s.baseline, s.height);
  }
  EXPECT_LE(big.width, 17 * 1.2 + 1e-9);
  EXPECT_LE(big.height, 17 * 1.2 + 1e-9);
}

}  // namespace
}  // namespace render
