// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "LayoutFixture.hpp"
#include "Platform/Charts/Chart.hpp"

namespace layout::testing {
namespace {

using ui::infinity;

class ModifierLayout : public LayoutTest {};

// A full-width strip: a symbol and one line of text, padded, framed to the whole width and
// backed by a rounded rectangle.
TEST_F(ModifierLayout, APaddedFullWidthBannerDoesNotGrowWithALongLine) {
  // The label and background are returned through out-parameters so the test can look up their
  // frames after layout. The same shared views are the nodes that frameOf finds.
  auto banner = [](const std::string& line, ui::View& back, ui::View& label) {
    label = ui::Text::verbatim(line).font(ui::Font::textStyle(ui::TextStyle::caption)).lineLimit(1);
    back = ui::RoundedRectangle(7, ui::RoundedCornerStyle::continuous).fill(ui::Color::orange().withOpacity(0.1));
    return ui::HStack(ui::VerticalAlignment::center, 6,
                      {ui::Image::system("lightbulb.fill").font(ui::Font::textStyle(ui::TextStyle::caption)), label})
        .padding(ui::EdgeSet::horizontal(), 8)
        .padding(ui::EdgeSet::vertical(), 5)
        .frame({.maxWidth = infinity, .alignment = ui::Alignment::leading()})
        .background(back);
  };
  ui::View shortBack, shortLabel, longBack, longLabel;
  ui::View shortBanner = banner("Short", shortBack, shortLabel);
  ui::View longBanner = banner(std::string(200, 'x'), longBack, longLabel);
  lay(ui::VStack(ui::HorizontalAlignment::leading, 10, {shortBanner, longBanner}), 300, 400);

  for (const auto& [b, back, label] : {std::tuple{shortBanner, shortBack, shortLabel}, std::tuple{longBanner, longBack, longLabel}}) {
    EXPECT_PT(frameOf(b).width, 300);
    // The vertical padding is 5 on each side, which is 10.
    EXPECT_PT(frameOf(b).height, 12 + 10);       // one caption line and the vertical padding
    EXPECT_EQ(frameOf(back), frameOf(b));         // the background covers the banner exactly
    // 8 points of horizontal padding, the symbol's 10 points and the stack's 6-point spacing.
    EXPECT_PT(frameOf(label).x - frameOf(b).x, 8 + 10 + 6);
  }
  // "Short" is 5 characters × 5 points, which is 25.
  EXPECT_PT(frameOf(shortLabel).width, 25);       // the short line keeps its own width, at the leading edge
  // The long line is limited to one line, so it is truncated at the trailing padding instead of
  // widening the banner past the 300-point offer.
  EXPECT_PT(frameOf(longLabel).maxX(), 300 - 8);  // the long one is cut inside the padding
}

// A track with a marker at `limit` percent and a fill of `percent` percent, as a level bar draws them.
struct Bar {
  ui::View fill, marker;
  ui::View view;
  Bar(double percent, double limit) {
    // The closure fills in `fill` and `marker` through `this` while the layout runs. They only
    // hold the views after `lay`, and the Bar must stay where it is until then.
    view = ui::GeometryReader([=, this](const ui::GeometryProxy& g) {
             const double w = g.size.width, h = g.size.height;
             // The fill is the percentage of the offered width, at least 5. With a 200-point
             // track, 72 gives 144, 1 gives 5 and 120 gives 240, which is wider than the track.
             fill = ui::Capsule(ui::RoundedCornerStyle::continuous).fill(ui::Color::green()).frame(std::max(w * percent / 100, 5.0), h);
             marker = ui::Capsule(ui::RoundedCornerStyle::continuous)
                          .fill(ui::Color::secondary())
                          .frame(2, h + 4)
                          .offset(w * limit / 100 - 1, 0);
             return ui::ZStack(ui::Alignment::leading(),
                               {ui::Capsule(ui::RoundedCornerStyle::continuous).fill(ui::Color::quaternary()), fill, marker});
           }).frame(std::nullopt, 6);
  }
};

struct BarCase {
  double percent, limit;
  double fillWidth, markerMinX;
};

void PrintTo(const BarCase& c, std::ostream* os) { *os << c.percent << "% limit " << c.limit; }

class LevelBarGeometry : public LayoutTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LevelBarGeometry, PlacesTheFillAndTheMarkerByTheOfferedWidth) {
  const BarCase c = GetParam();
  Bar bar(c.percent, c.limit);
  lay(bar.view, 200, 6);
  // nodeOf(marker) is the offset node, and its first child is the framed capsule at its drawn
  // position. It is 6 + 4 = 10 high.
  const ui::Rect marker = nodeOf(bar.marker).children.front().frame;  // the capsule the offset moved
  EXPECT_PT(marker.minX(), c.markerMinX);
  EXPECT_PT(marker.maxX(), c.markerMinX + 2);
  EXPECT_PT(marker.height, 10);
  EXPECT_PT(frameOf(bar.fill).width, c.fillWidth);  // never narrower than 5, never clamped to the track
  EXPECT_PT(frameOf(bar.fill).x, 0);
  EXPECT_EQ(frameOf(bar.view), (ui::Rect{0, 0, 200, 6}));
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelBarGeometry,
                         ::testing::Values(BarCase{72, 80, 144, 159}, BarCase{0, 99, 5, 197}, BarCase{100, 0, 200, -1},
                                           BarCase{1, 50, 5, 99}, BarCase{120, 80, 240, 159}));

TEST_F(ModifierLayout, AnOffsetMovesAViewWithoutMovingItsNeighbours) {
  ui::View moved = ui::Rectangle().frame(10, 10);
  ui::View after = ui::Rectangle().frame(10, 10);
  ui::View offsetView = moved.offset(30, -5);
  // The layout ignores the offset, so the neighbour is placed right after the first rectangle's 10
  // points, not after its drawn position.
  lay(ui::HStack(0, {offsetView, after}), 100, 100);
  EXPECT_PT(frameOf(offsetView).x, 0);   // where the layout put it …
  EXPECT_PT(frameOf(moved).x, 30);        // … and where it is drawn
  EXPECT_PT(frameOf(moved).y, -5);
  EXPECT_PT(frameOf(after).x, 10);
}

TEST_F(ModifierLayout, AFixedFrameAlignsItsContent) {
  struct Case {
    ui::Alignment alignment;
    ui::Point origin;
  };
  // The content is 20 × 12 in a 100 × 50 frame, which leaves 80 × 38 of slack. Centre takes half
  // of it, (40, 19), and bottom trailing takes all of it, (80, 38).
  const Case cases[] = {{ui::Alignment::center(), {40, 19}},
                        {ui::Alignment::topLeading(), {0, 0}},
                        {ui::Alignment::bottomTrailing(), {80, 38}},
                        {ui::Alignment::leading(), {0, 19}}};
  for (const auto& c : cases) {
    ui::View content = text(4, 10);  // 20 × 12
    ui::View framed = content.frame(100, 50, c.alignment);
    lay(framed, 300, 300);
    EXPECT_EQ(frameOf(framed).size(), (ui::Size{100, 50}));
    EXPECT_PT(frameOf(content).x, c.origin.x);
    EXPECT_PT(frameOf(content).y, c.origin.y);
  }
}

TEST_F(ModifierLayout, AFixedFrameKeepsItsWidthWhenOfferedLess) {
  ui::View framed = ui::Capsule().frame(5, 3);
  // The 5-point fixed frame overflows the 2-point offer instead of shrinking.
  lay(ui::HStack({framed}).frame(2, 3), 2, 3);
  EXPECT_PT(frameOf(framed).width, 5);
}

TEST_F(ModifierLayout, FlexibleFramesBoundTheSizeAndTakeTheOfferUpToTheirMaximum) {
  struct Case {
    ui::FlexibleFrame frame;
    Proposal offer;
    ui::Size size;
  };
  // An empty Proposal asks for the ideal size, so an unbounded maxWidth falls back to the
  // content's 20 points, or to idealWidth when one is given. The text alone is 20 × 12.
  const Case cases[] = {
      {{.maxWidth = infinity}, {200, 100}, {200, 12}},                         // takes the width offered
      {{.maxWidth = infinity}, {}, {20, 12}},                                   // ideal: the content's
      {{.maxWidth = infinity, .maxHeight = infinity}, {200, 100}, {200, 100}},
      {{.maxWidth = 50}, {200, 100}, {50, 12}},
      {{.minWidth = 60}, {200, 100}, {60, 12}},                                 // at least the minimum
      {{.minWidth = 60}, {30, 100}, {60, 12}},                                  // even when offered less
      {{.idealWidth = 70, .maxWidth = infinity}, {}, {70, 12}},
      {{.minHeight = 30, .maxHeight = 40}, {200, 100}, {20, 40}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sizeThatFits(text(4, 10).frame(c.frame), c.offer, measurer_), c.size);
}

TEST_F(ModifierLayout, PaddingShrinksTheOfferAndGrowsTheAnswer) {
  struct Case {
    ui::View padded;
    ui::Size size;
  };
  ui::View t = ui::Text::verbatim("aaa bbb").font(ui::Font::system(10));  // 35 wide on one line
  // "aaa bbb" is 35 × 12 on one line. The default padding of 16 each side leaves 55 − 32 = 23, so
  // the text wraps to 15 × 24. EdgeInsets{1, 2, 3, 4} adds 1 + 3 = 4 to the height and 2 + 4 = 6
  // to the width.
  const Case cases[] = {
      {t.padding(), {15 + 32, 24 + 32}},                                 // the default all round: 23 offered, wraps
      {t.padding(ui::EdgeSet::vertical(), 6), {35, 24}},
      {t.padding(ui::EdgeSet::leading(), 4), {39, 12}},
      {t.padding(ui::EdgeInsets{1, 2, 3, 4}), {41, 16}},
      {t.padding(20), {15 + 40, 24 + 40}},                               // 55 offered: wraps at 15
  };
  for (const auto& c : cases) EXPECT_EQ(sizeThatFits(c.padded, {55, 200}, measurer_), c.size);
}

TEST_F(ModifierLayout, ABackgroundIsSizedToWhatItBacksAndDrawnFirst) {
  ui::View back = ui::Rectangle();
  ui::View content = text(4, 10).padding(3);
  ui::View backed = content.background(back);
  lay(backed, 300, 300);
  // The background's frame is the padded content's frame, not the bare text's.
  EXPECT_EQ(frameOf(back), frameOf(content));
  const LayoutNode& node = nodeOf(backed);
  ASSERT_EQ(node.children.size(), 2u);
  // The background is the first child, so it is drawn below the content.
  EXPECT_EQ(node.children[0].view.shared(), back.shared());
}

TEST_F(ModifierLayout, OpacitiesMultiplyDownTheTree) {
  ui::View leaf = ui::Rectangle();
  lay(ui::VStack({leaf.opacity(0.5)}).opacity(0.5), 100, 100);
  // Each opacity multiplies the one above it: 0.5 × 0.5.
  EXPECT_PT(nodeOf(leaf).opacity, 0.25);
}

TEST_F(ModifierLayout, ResizableImagesFillTheirFrameAndOthersKeepTheirSize) {
  auto picture = std::make_shared<imageio::Image>();
  picture->width = 32;
  picture->height = 20;
  picture->argb.assign(32 * 20, 0);
  ui::View stretched = ui::Image::platform(picture).resizable().interpolation(ui::Interpolation::high);
  ui::View plain = ui::Image::platform(picture);
  lay(ui::VStack({stretched.frame(16, 16), plain}), 100, 100);
  EXPECT_EQ(frameOf(stretched).size(), (ui::Size{16, 16}));
  // The plain image keeps its 32 × 20 pixel size, even though that is wider than the 16 × 16 frame
  // beside it.
  EXPECT_EQ(frameOf(plain).size(), (ui::Size{32, 20}));
}

TEST_F(ModifierLayout, AGeometryReaderTakesTheOfferAndPlacesItsContentAtItsTopLeading) {
  ui::Size seen;
  ui::View content = ui::Rectangle().frame(20, 10);
  ui::View reader = ui::GeometryReader([&](const ui::GeometryProxy& g) {
    seen = g.size;
    return content;
  });
  // The padding of 5 leaves 100 of the 110-point width for the reader, and the frame fixes its
  // height at 30.
  lay(ui::VStack(0, {reader.frame(std::nullopt, 30)}).padding(5), 110, 100);
  EXPECT_EQ(seen, (ui::Size{100, 30}));
  EXPECT_EQ(frameOf(reader), (ui::Rect{5, 5, 100, 30}));
  // The content keeps its own 20 × 10 size and sits at the reader's top-leading corner, not
  // centred in it.
  EXPECT_EQ(frameOf(content), (ui::Rect{5, 5, 20, 10}));
}

// Supplies the key name and the value that Environment::get returns when no ancestor has set one.
struct Accent {
  using Value = std::string;
  static constexpr const char* name = "accent";
  static Value defaultValue() { return "none"; }
};

TEST_F(ModifierLayout, TypedEnvironmentValuesReachReadersBelow) {
  std::string seen;
  ui::View reader = ui::EnvironmentReader([&](const ui::Environment& env) {
    seen = env.get<Accent>();
    return text(seen.size(), 10);
  });
  lay(ui::VStack({reader}).environment<Accent>("large"), 100, 100);
  EXPECT_EQ(seen, "large");
  // "large" is 5 characters × 5 points, which is 25.
  EXPECT_PT(frameOf(reader).width, 25);
  // Laid out again without the environment modifier, the reader sees the default value.
  lay(reader, 100, 100);
  EXPECT_EQ(seen, "none");
}

TEST_F(ModifierLayout, AChartTakesTheSizeItIsOffered) {
  ui::View chart = charts::Chart({charts::LineMark(charts::PlottableValue::value("Time", 0.0),
                                                   charts::PlottableValue::value("%", 50.0))})
                       .chartYScale({0, 100});
  ui::View framed = chart.frame(std::nullopt, 78);
  lay(ui::VStack({framed}), 296, 300);
  EXPECT_EQ(frameOf(framed).size(), (ui::Size{296, 78}));
  const LayoutNode* leaf = &nodeOf(chart);
  while (!ui::customLeaf(leaf->view)) leaf = &leaf->children.front();
  EXPECT_EQ(leaf->frame.size(), (ui::Size{296, 78}));
  // The scale set by chartYScale reaches the leaf through its environment.
  EXPECT_EQ(leaf->environment.get<charts::YScaleKey>(), (charts::ScaleDomain{0, 100}));
}

}  // namespace
}  // namespace layout::testing
