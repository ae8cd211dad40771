// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "LayoutFixture.hpp"

namespace layout::testing {
namespace {

// Adds nothing to LayoutTest; it only gives the plain text cases their own suite name.
class TextLayoutTest : public LayoutTest {};

// Ten characters in callout (12 points): 60 points wide at full size.
struct ShrinkCase {
  // The width offered to the line, in points, against the 60 points the text needs at full size.
  double width;
  // Bounds on the scale the text request ends with. Equal bounds pin an exact scale, and 0.8999 to
  // 0.9 allows for rounding.
  double scaleAtLeast, scaleAtMost;
  bool truncated;
};

// Prints only the width, so a failing parameter is reported by the width it was laid out in.
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << "width " << c.width; }

class OneLineText : public LayoutTest, public ::testing::WithParamInterface<ShrinkCase> {};

// The minimum scale of 0.8 lets the 60-point line shrink. Offered 54 points, it takes scale 54 /
// 60 = 0.9. At 48 it reaches 0.8 exactly. At 40 it would need 0.67, below the minimum, so it stays
// at 0.8 and is cut.
TEST_P(OneLineText, ShrinksToItsMinimumScaleBeforeItIsCut) {
  const ShrinkCase c = GetParam();
  ui::View line = ui::Text::verbatim("abcdefghij")
                      .font(ui::Font::textStyle(ui::TextStyle::callout, ui::Weight::medium))
                      .lineLimit(1)
                      .minimumScaleFactor(0.8);
  lay(line, c.width, 50);
  const LayoutNode& node = nodeOf(line);
  // The text measurement may sit on a descendant rather than on the view's own node, so this walks
  // first children down to the node that carries text.
  const LayoutNode* leaf = &node;
  while (!leaf->text) leaf = &leaf->children.front();
  EXPECT_GE(leaf->text->request.scale, c.scaleAtLeast);
  EXPECT_LE(leaf->text->request.scale, c.scaleAtMost);
  EXPECT_EQ(leaf->text->measure.truncated, c.truncated);
  EXPECT_EQ(leaf->text->measure.lineCount, 1);
  EXPECT_LE(node.frame.width, c.width);
  // A callout line is 1.2 × 12 points tall at full size and shrinks with the scale: at 0.9 it is
  // 12.96 points.
  EXPECT_PT(node.frame.height, 1.2 * 12 * leaf->text->request.scale);
}

INSTANTIATE_TEST_SUITE_P(Widths, OneLineText,
                         ::testing::Values(ShrinkCase{80, 1, 1, false},         // fits
                                           ShrinkCase{60, 1, 1, false},         // just fits
                                           ShrinkCase{54, 0.8999, 0.9, false},  // shrinks to 0.9
                                           ShrinkCase{48, 0.8, 0.8001, false},  // shrinks to the minimum
                                           ShrinkCase{40, 0.8, 0.8, true}));    // cut at the minimum

TEST_F(TextLayoutTest, WrapsWithinTheOfferedWidthWithoutALineLimit) {
  ui::View t = ui::Text::verbatim("aaa bbb ccc").font(ui::Font::system(10));
  // At 5 points a character, "aaa bbb" (35 points) fits and "ccc" wraps. That gives a width of 35
  // and two 12-point lines, 24 points in all.
  lay(t, 40, 100);  // 8 characters a line
  EXPECT_EQ(frameOf(t).size(), (ui::Size{35, 24}));
}

TEST_F(TextLayoutTest, HoldsToTheLineLimitAndCutsTheLastLine) {
  struct Case {
    std::optional<int> limit;
    double height;
    bool truncated;
  };
  // Unlimited, the text wraps into three 12-point lines ("aaa bbb", "ccc ddd", "eee"). A limit of
  // 2 or 1 drops lines and cuts the last one shown. A limit of 3 matches the need, so nothing is
  // cut.
  const Case cases[] = {{std::nullopt, 36, false}, {2, 24, true}, {1, 12, true}, {3, 36, false}};
  for (const auto& c : cases) {
    ui::View t = ui::Text::verbatim("aaa bbb ccc ddd eee").font(ui::Font::system(10)).lineLimit(c.limit);
    lay(t, 40, 200);
    EXPECT_PT(frameOf(t).height, c.height);
    const LayoutNode* leaf = &nodeOf(t);
    while (!leaf->text) leaf = &leaf->children.front();
    EXPECT_EQ(leaf->text->measure.truncated, c.truncated);
  }
}

TEST_F(TextLayoutTest, ShowsFewerLinesWhenShortOfHeight) {
  ui::View t = ui::Text::verbatim("aaa bbb ccc ddd eee").font(ui::Font::system(10));
  lay(t, 40, 25);  // room for two of the three lines
  EXPECT_PT(frameOf(t).height, 24);
}

TEST_F(TextLayoutTest, TakesItsIdealWidthWhenTheWidthIsUnspecified) {
  ui::View t = ui::Text::verbatim("one long line of text").font(ui::Font::system(10));
  // An empty proposal leaves the width open, so the text takes one line of 21 characters × 5 = 105
  // points.
  EXPECT_EQ(sizeThatFits(t, Proposal{}, measurer_), (ui::Size{105, 12}));
}

TEST_F(TextLayoutTest, MeasuresLocalizableTextsAsFormattedInTheCatalogLanguage) {
  ui::View t = ui::Text::localized("Using %@", "6.4 W").font(ui::Font::system(10));
  lay(t, 300, 100);
  // With no catalog in the environment, the key itself is the format and the argument is put in
  // its place.
  EXPECT_EQ(nodeOf(t).children.front().text->request.text, "Using 6.4 W");

  ui::Environment env;
  env.catalog = std::make_shared<ui::Catalog>(std::map<std::string, std::string>{{"Using %@", "Verbrauch %@"}});
  LayoutNode tree = layoutTree(t, {300, 100}, measurer_, env);
  EXPECT_EQ(tree.children.front().text->request.text, "Verbrauch 6.4 W");
  // "Verbrauch 6.4 W" is 15 characters, 75 points at 5 points each, so the width follows the
  // translated text.
  EXPECT_PT(tree.frame.width, 15 * 5);
}

TEST_F(TextLayoutTest, SizesSymbolsByTheirFont) {
  ui::View symbol = ui::Image::system("bolt.fill").font(ui::Font::textStyle(ui::TextStyle::title2));
  lay(ui::VStack({symbol}), 100, 100);
  // The symbol takes a square sized by its title2 font rather than a fixed image size.
  EXPECT_EQ(frameOf(symbol).size(), (ui::Size{17, 17}));
  ASSERT_TRUE(nodeOf(symbol).children.front().symbol.has_value());
}

TEST_F(TextLayoutTest, ASymbolBesideATooLongTitleKeepsItsPlace) {
  ui::View symbol = ui::Image::system("battery.75percent").font(ui::Font::textStyle(ui::TextStyle::caption2, ui::Weight::bold));
  ui::View title = ui::Text::verbatim("A title far too long for its row")
                       .font(ui::Font::textStyle(ui::TextStyle::caption, ui::Weight::semibold))
                       .lineLimit(1);
  lay(ui::HStack(ui::VerticalAlignment::center, 4, {symbol, title}), 100, 40);
  // The 10-point symbol is centred on the title's 12-point line, so it starts 1 point down.
  EXPECT_EQ(frameOf(symbol), (ui::Rect{0, 1, 10, 10}));  // centred on the 12-point line
  EXPECT_PT(frameOf(title).x, 14);
  // The symbol (10) and the spacing (4) take 14 of the 100 points, and the one-line title is cut
  // to the remaining 86 rather than pushing the symbol out.
  EXPECT_PT(frameOf(title).width, 86);
  EXPECT_PT(frameOf(title).height, 12);
}

}  // namespace
}  // namespace layout::testing
