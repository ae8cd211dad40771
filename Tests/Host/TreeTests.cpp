// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PictureFiles.hpp"
#include "ProgramRun.hpp"

namespace {

using pellora::WidgetSnapshot;
namespace dom = simdjson::dom;

// A node's rectangle as the dump reports it. The defaulted == compares all four doubles exactly,
// so any test that compares frames with == expects exact numbers, as with the 200 by 10.5 size
// further down.
struct Frame {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Frame&) const = default;
};

// Returns the string stored under `key`, or an empty string when the key is missing or holds no
// string. A caller can therefore join a node's text and its symbol name without first checking
// which of the two the node has.
std::string stringOr(dom::element node, const char* key) {
  std::string_view value;
  return node[key].get(value) == simdjson::SUCCESS ? std::string(value) : std::string();
}

// Reads the node's "frame" object. Every node passed here must carry a frame with all four keys,
// which the dump has when run with --layout.
Frame frameOf(dom::element node) {
  dom::element f = node["frame"];
  return {double(f["x"]), double(f["y"]), double(f["width"]), double(f["height"])};
}

// Calls `visit(node, parent)` for every node of a dump, the views that modifiers carry (such
// as backgrounds) included; `parent` is absent at the root.
void walk(dom::element node, std::optional<dom::element> parent,
          const std::function<void(dom::element, std::optional<dom::element>)>& visit) {
  // The node is visited before anything below it, so the walk is pre-order. Tests that keep the
  // first match rely on this to get the outermost node, such as the first opacity or the outermost
  // layout view.
  visit(node, parent);
  // A node's children are walked before the views held by its modifiers, so in visiting order the
  // child subtree comes first.
  for (dom::element child : node["children"].get_array()) walk(child, node, visit);
  for (dom::element modifier : node["modifiers"].get_array()) {
    for (auto [key, value] : modifier.get_object()) {
      // Only object-valued modifier arguments that have a "type" key are treated as views.
      // Numbers, strings and objects without a type are skipped.
      if (value.is_object() && !value["type"].error()) walk(value, node, visit);
    }
  }
}

// What a dump shows, flattened: component and primitive names, texts, symbol names, opacities.
struct Shown {
  // A set, so each type appears once and tests check only whether it is present.
  std::set<std::string> types;
  // A vector in visiting order that keeps duplicates, because the same text may appear on several
  // nodes.
  std::vector<std::string> texts;
  std::set<std::string> symbols;
  // Kept in visiting order, so front() is the opacity modifier met first in the pre-order walk,
  // which belongs to the outermost node that has one.
  std::vector<double> opacities;
};

// Runs the program's tree command in the fixture's home and turns its JSON output into a dump the
// tests can walk and flatten.
class TreeTest : public hosttest::HostTest {
 protected:
  // The JSON dump of `tree ARGS --json`, which must succeed with one line.
  dom::element tree(std::vector<std::string> args) {
    // "tree" is put before the caller's arguments and --json after them, so callers pass only the
    // options.
    args.insert(args.begin(), "tree");
    args.push_back("--json");
    const hosttest::Outcome r = runAtHome(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // The first newline must be the last character, so the JSON is exactly one line that ends in a
    // newline.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    text_ = r.out;
    // The returned element points into parser_, so it stays valid only until the next tree() call
    // on this fixture. Each caller finishes walking one dump before it asks for another.
    return parser_.parse(text_);
  }

  // An hour-old snapshot on battery with two applications, changed by `change`.
  static WidgetSnapshot withChanges(const std::function<void(WidgetSnapshot&)>& change) {
    WidgetSnapshot s = snapshot(72, 80, 3600);
    s.topApps = {{.name = "Safari", .watts = 1.8}, {.name = "Mail", .watts = 0.3}};
    // The change is applied after the defaults are set, so a case may overwrite or clear topApps
    // and any other field.
    change(s);
    return s;
  }

  // Flattens the dump of `tree ARGS --json`, including the views that modifiers carry. Every node
  // must have a "type", and every opacity modifier must have an "opacity" number.
  Shown shown(std::vector<std::string> args) {
    Shown s;
    walk(tree(std::move(args)), std::nullopt, [&s](dom::element n, std::optional<dom::element>) {
      s.types.insert(std::string(std::string_view(n["type"])));
      if (auto t = n["text"].get_string(); !t.error()) s.texts.emplace_back(t.value());
      if (auto name = n["systemName"].get_string(); !name.error()) s.symbols.emplace(name.value());
      for (dom::element m : n["modifiers"].get_array()) {
        if (std::string_view(m["name"]) == "opacity") s.opacities.push_back(double(m["opacity"]));
      }
    });
    return s;
  }

 private:
  // One parser per fixture. It holds the storage the last returned dump points into.
  dom::parser parser_;
  std::string text_;
};

// Matches whole strings only, so "72" does not match "72%". The layouts split a number and its
// unit into separate texts, as in "72" and "%".
bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One row of the view test. Types must appear somewhere in the dump and absentTypes nowhere. Texts
// must match whole, symbols are system image names, and opacity is the first opacity met in the
// walk.
struct ViewCase {
  const char* name;
  bool placeholder;                        // the placeholder entry instead of timeline entry 0
  std::optional<WidgetSnapshot> snapshot;  // the stored snapshot; absent: none
  const char* family;
  std::vector<std::string> types;
  std::vector<std::string> absentTypes;
  std::vector<std::string> texts;
  std::vector<std::string> symbols;
  double opacity = 1;
};

// The four layout views. Normally at most one is shown, except that the medium layout holds a
// small one.
const std::vector<std::string> layouts = {"SmallView", "MediumView", "LargeView", "EmptyStateView"};

// Returns every layout except `shown`; for example, otherLayouts("SmallView") gives MediumView,
// LargeView and EmptyStateView. The medium case lists its absent types by hand because SmallView
// lives inside MediumView.
std::vector<std::string> otherLayouts(const std::string& shown) {
  std::vector<std::string> others;
  for (const auto& l : layouts)
    if (l != shown) others.push_back(l);
  return others;
}

TEST_F(TreeTest, TheRootViewOfTheEntryInEachFamily) {
  const ViewCase cases[] = {
      {"placeholder small", true, std::nullopt, "small", {"PelloraWidgetView", "SmallView", "ModeLabel", "BigPercent", "LevelBar"},
       otherLayouts("SmallView"), {"On battery", "72", "%", "5h 20m left", "Using 6.4 W"}, {"battery.75percent"}},
      {"placeholder medium", true, std::nullopt, "medium", {"MediumView", "SmallView", "AppRows", "StatsRow"},
       {"LargeView", "HistoryChart"}, {"Using power", "Safari", "1.8 W", "94%", "212", "31°"}, {"heart.fill"}},
      {"placeholder large", true, std::nullopt, "large", {"LargeView", "HistoryChart", "AppRows", "StatsRow", "Chart"},
       otherLayouts("LargeView"), {"Safari is using a lot of power", "Using power", "Mail"}, {"lightbulb.fill"}},
      {"charging to the limit", false, withChanges([](WidgetSnapshot& s) {
         s.mode = WidgetSnapshot::Mode::charging;
         s.minutesLeft = 95;
       }),
       "small", {"SmallView"}, otherLayouts("SmallView"), {"Charging", "80% in 1h 35m", "Using —"}, {"bolt.fill"}},
      {"held, with the charger's rating", false, withChanges([](WidgetSnapshot& s) {
         s.mode = WidgetSnapshot::Mode::held;
         s.adapterWatts = 96;
         s.watts = 12.3;
       }),
       "large", {"LargeView", "HistoryChart"}, otherLayouts("LargeView"),
       {"Held at 80%", "On power adapter", "Using 12 W", "Charger 96 W", "History fills in over the day"}, {"pause.fill"}},
      {"no applications", false, withChanges([](WidgetSnapshot& s) { s.topApps.clear(); }), "medium", {"MediumView", "AppRows"},
       {"LargeView"}, {"Nothing using much power"}, {"bolt"}},
      {"older than two hours", false, withChanges([](WidgetSnapshot& s) { s.updated = pellora::dateFromSeconds(hosttest::now - 7201); }),
       "small", {"SmallView"}, otherLayouts("SmallView"), {"On battery"}, {}, 0.5},
      {"no snapshot", false, std::nullopt, "large", {"PelloraWidgetView", "EmptyStateView"}, otherLayouts("EmptyStateView"),
       {"Open Pellora to start"}, {"battery.100percent.bolt"}},
  };
  // The cases share one fixture home, so each case's stored snapshot has to be removed before the
  // next case runs.
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"--family", c.family};
    // Placeholder cases show the placeholder entry instead of timeline entry 0, and do not save a
    // snapshot.
    if (c.placeholder) args.push_back("--placeholder");
    if (c.snapshot) save(*c.snapshot);
    const Shown s = shown(args);
    for (const auto& t : c.types) EXPECT_TRUE(s.types.count(t)) << "has " << t;
    for (const auto& t : c.absentTypes) EXPECT_FALSE(s.types.count(t)) << "has no " << t;
    for (const auto& t : c.texts) EXPECT_TRUE(contains(s.texts, t)) << "shows \"" << t << "\"";
    for (const auto& n : c.symbols) EXPECT_TRUE(s.symbols.count(n)) << "shows the symbol " << n;
    // Every case expects at least one opacity modifier. The "older than two hours" case expects
    // 0.5 because 7201 seconds is one second past two hours, while the fresher snapshots expect 1.
    ASSERT_FALSE(s.opacities.empty());
    EXPECT_EQ(s.opacities.front(), c.opacity);
    // Clears the home's Library directory after each case, so a later case sees only the snapshot
    // it saves itself, and "no snapshot" sees none.
    std::filesystem::remove_all(home() + "/Library");
  }
}

// A snapshot with 0 as its last argument gives a timeline of 12 entries, numbered 0 to 11.
TEST_F(TreeTest, EntriesOfTheTimelineAndThoseItDoesNotHave) {
  save(snapshot(72, 80, 0));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {{"tree", "--entry", "11"}, 0, ""},
      {{"tree", "--entry", "12"}, 2, "pellora-widgets: --entry 12: the timeline has 12 entries (0 to 11)\n"},
      {{"tree", "--entry", "-1"}, 2, nullptr},
      {{"tree", "--entry", "1", "--placeholder"}, 2, nullptr},
  };
  // Entry 11 is the last valid one and 12 is one past it. A negative number is refused, and so is
  // --entry combined with --placeholder. A null err means only the status and the line count are
  // checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    const hosttest::Outcome r = runAtHome(c.args);
    EXPECT_EQ(r.status, c.status);
    if (c.err) {
      EXPECT_EQ(r.err, c.err);
    }
    // A failure writes exactly one line to standard error, and a success writes nothing there.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.status == 0 ? 0 : 1) << r.err;
  }
  // Entry 11 shows the charge projected to its date, as the timeline reports it.
  dom::parser parser;
  const hosttest::Outcome timeline = runAtHome({"timeline", "--json"});
  // at(11) takes the twelfth entry, the same one that --entry 11 dumps below.
  const std::int64_t percent = parser.parse(timeline.out)["entries"].at(11)["percent"];
  EXPECT_LT(percent, 72);
  // The dumped text is compared with the number the timeline command itself reports, so both
  // commands must project the charge in the same way.
  EXPECT_TRUE(contains(shown({"--entry", "11"}).texts, std::to_string(percent)));
  // --home points at scratch() instead of the fixture home that holds the snapshot. The message
  // expected is the singular form "1 entry (0)".
  const hosttest::Outcome empty = hosttest::run({"--home", scratch().string(), "tree", "--entry", "1"});
  EXPECT_EQ(empty.err, "pellora-widgets: --entry 1: the timeline has 1 entry (0)\n");
}

// Without --layout each geometry reader shows what it builds at the size layout gives it, so
// the plain dump never contradicts the laid-out one; --size puts every reader at one size.
TEST_F(TreeTest, GeometryReadersAreEvaluatedAtTheirLaidOutSizes) {
  // Collects the width and height of every GeometryReader, read from "size" in the plain dump and
  // from "frame" in the laid-out one. x and y are fixed at 0, so Frame equality compares sizes
  // only.
  const auto readerSizes = [&](const std::vector<std::string>& args, const char* sizeKey) {
    std::vector<Frame> sizes;
    walk(tree(args), std::nullopt, [&](dom::element n, std::optional<dom::element>) {
      if (std::string_view(n["type"]) == "GeometryReader")
        sizes.push_back({0, 0, double(n[sizeKey]["width"]), double(n[sizeKey]["height"])});
    });
    return sizes;
  };
  for (const char* family : {"small", "medium", "large"}) {
    SCOPED_TRACE(family);
    const std::vector<Frame> plain = readerSizes({"--placeholder", "--family", family}, "size");
    const std::vector<Frame> laidOut = readerSizes({"--placeholder", "--family", family, "--layout"}, "frame");
    ASSERT_FALSE(plain.empty());
    // Comparing the whole vectors also requires both dumps to hold the same number of readers in
    // the same visiting order.
    EXPECT_EQ(plain, laidOut);
    // The level bar's reader is the bar itself: 6 points high, never the content's height.
    EXPECT_DOUBLE_EQ(plain.front().height, 6);
  }
  // --size accepts fractional values, and every reader takes the given size exactly.
  for (const Frame& s : readerSizes({"--placeholder", "--size", "200x10.5"}, "size"))
    EXPECT_EQ(s, (Frame{0, 0, 200, 10.5}));
  // Each bad value is rejected with status 2: a lone number, a missing width, a missing height, a
  // negative width, or words. The message must name --size.
  for (const char* bad : {"200", "x10", "200x", "-1x5", "wide x tall"}) {
    const hosttest::Outcome r = runAtHome({"tree", "--size", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;
  }
  // --size conflicts with --layout, which gives each reader its laid-out size instead.
  EXPECT_EQ(runAtHome({"tree", "--size", "10x10", "--layout"}).status, 2);
}

// Each level of depth is indented by two spaces. The root PelloraWidgetView is at depth 0, Group
// at depth 1, and SmallView, with six spaces, at depth 3.
TEST_F(TreeTest, TextDumpIsIndentedByDepth) {
  const hosttest::Outcome r = runAtHome({"tree", "--placeholder"});
  ASSERT_EQ(r.status, 0) << r.err;
  // rfind with position 0 only matches at the start, so this checks that the output begins with
  // these two lines.
  EXPECT_EQ(r.out.rfind("PelloraWidgetView\n  Group\n", 0), 0u) << r.out.substr(0, 80);
  EXPECT_NE(r.out.find("\n      SmallView\n"), std::string::npos);
  EXPECT_NE(r.out.find("Text text=\"On battery\""), std::string::npos);
  // The dump ends with a single newline and no blank line after it.
  EXPECT_FALSE(r.out.ends_with("\n\n"));
}

struct LayoutCase {
  const char* family;
  const char* appearance;
  // The canvas is the content plus 36 on each side, for example 138 + 2 × 36 = 210 for small, and
  // 332 + 72 = 404 by 350 + 72 = 422 for large.
  Frame content;  // the content rectangle in the picture: backdrop 20 and margin 16 around it
  ui::Size canvas;
};

// Lets gtest print a case as its family and appearance in failure messages.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.family << " " << c.appearance; }

class TreeLayout : public TreeTest, public ::testing::WithParamInterface<LayoutCase> {};

// Content placed by a geometry reader keeps its own size, at the reader's top-leading corner.
bool placedByGeometryReader(std::optional<dom::element> parent) {
  // Both conditions are required, so the root, which has no parent, never counts.
  return parent && std::string_view((*parent)["type"]) == "GeometryReader";
}

TEST_P(TreeLayout, FramesAreInPointsOfTheRenderedPicture) {
  const LayoutCase& c = GetParam();
  const dom::element root =
      tree({"--placeholder", "--layout", "--family", c.family, "--appearance", c.appearance});
  // The root's frame is the content rectangle, offset from the picture's corner by the backdrop
  // and the margin.
  EXPECT_EQ(frameOf(root), c.content);

  int nodes = 0;
  walk(root, std::nullopt, [&](dom::element n, std::optional<dom::element> parent) {
    ++nodes;
    // The root has no parent to be contained in. Its frame was checked above.
    if (!parent) return;
    const Frame f = frameOf(n), p = frameOf(*parent);
    const std::string type{std::string_view(n["type"])};
    constexpr double eps = 1e-6;
    // Content placed by a geometry reader may be larger than the reader, so only its top-leading
    // corner is compared.
    if (placedByGeometryReader(parent)) {
      EXPECT_NEAR(f.x, p.x, eps) << type;
      EXPECT_NEAR(f.y, p.y, eps) << type;
      return;
    }
    // Every other node must lie inside its parent, with a tolerance of 1e-6 for rounding in the
    // laid-out doubles.
    EXPECT_GE(f.x, p.x - eps) << type;
    EXPECT_GE(f.y, p.y - eps) << type;
    EXPECT_LE(f.x + f.width, p.x + p.width + eps) << type;
    EXPECT_LE(f.y + f.height, p.y + p.height + eps) << type;
  });
  // Asking for more than 20 nodes keeps a nearly empty dump from passing the containment checks
  // without testing much.
  EXPECT_GT(nodes, 20);

  // Each text and symbol frame points at ink in the picture that render draws.
  const std::string png = (scratch() / "picture.png").string();
  const hosttest::Outcome r = runAtHome(
      {"render", "--placeholder", "--family", c.family, "--appearance", c.appearance, "-o", png});
  ASSERT_EQ(r.status, 0) << r.err;
  const render::testing::Pixels px = hosttest::pngPixels(png);
  // The picture has two pixels per point: the small canvas of 210 points is 420 pixels wide.
  ASSERT_EQ(px.width(), int(c.canvas.width * 2));
  const ui::ColorScheme scheme = std::string(c.appearance) == "dark" ? ui::ColorScheme::dark : ui::ColorScheme::light;
  const render::testing::Pixel background = hosttest::tileTone(scheme);
  int inked = 0;
  walk(root, std::nullopt, [&](dom::element n, std::optional<dom::element>) {
    const std::string_view type = n["type"];
    const Frame f = frameOf(n);
    // Only text and symbol nodes at least one point wide and high are checked, so zero-size or
    // hairline boxes are not held to any ink.
    if ((type != "Text" && type != "Image") || f.width < 1 || f.height < 1) return;
    const std::string what = std::string(type) + " " + stringOr(n, "text") + stringOr(n, "systemName");
    // Glyphs cover a good part of their box, not a stray pixel at its edge.
    EXPECT_GT(px.countDiffering(f.x, f.y, f.width, f.height, background), f.width * f.height * 4 / 20) << what;
    ++inked;
  });
  // At least six inked nodes, so a frame check that matched nothing cannot pass.
  EXPECT_GT(inked, 5);
}

// The fullest states each layout allows, laid out with the fonts render uses: the content
// never runs past its area, and the statistics row always ends at its bottom edge; the medium
// layout's right-hand column takes all the width beside the small column.
TEST_F(TreeTest, TheFullestStatesFitTheirTile) {
  // Names the applications "Application 1", "Application 2" and so on, with falling watts: apps(5,
  // 9.5) gives 9.5, 4.75, about 3.17, 2.375 and 1.9.
  const auto apps = [](int count, double watts) {
    std::vector<WidgetSnapshot::App> list;
    for (int i = 0; i < count; ++i) list.push_back({.name = "Application " + std::to_string(i + 1), .watts = watts / (i + 1)});
    return list;
  };
  struct Case {
    const char* name;
    const char* family;
    std::function<void(WidgetSnapshot&)> change;
  };
  const Case cases[] = {
      {"insight, four rows and the charger's line", "large", [&](WidgetSnapshot& s) {
         s.mode = WidgetSnapshot::Mode::charging;
         s.minutesLeft = 95;
         s.adapterWatts = 96;
         s.insight = "Application 1 is using a lot of power";
         s.topApps = apps(5, 9.5);
       }},
      {"no insight and five rows", "large", [&](WidgetSnapshot& s) { s.topApps = apps(5, 9.5); }},
      {"the longest watts texts", "large", [&](WidgetSnapshot& s) {
         s.mode = WidgetSnapshot::Mode::held;
         s.watts = 1.8446744073709552e19;
         s.adapterWatts = 1.8446744073709552e19;
         s.insight = "A line break\nin the advice";
         s.topApps = apps(5, 1.8446744073709552e19);
         s.topApps[0].name = "Line1\nLine2";
       }},
      {"the longest time line", "large", [&](WidgetSnapshot& s) {
         s.mode = WidgetSnapshot::Mode::charging;
         // The largest 64-bit signed value, to give the longest possible time text.
         s.minutesLeft = 9223372036854775807;
         s.adapterWatts = 1.8446744073709552e19;
         // An empty insight, next to the newline-containing insight and application name in the
         // case above, tests how the advice line copes with unusual text.
         s.insight = "";
         s.topApps = apps(4, 12);
       }},
      {"three rows and long watts", "medium", [&](WidgetSnapshot& s) { s.topApps = apps(5, 1.8446744073709552e19); }},
      {"no applications", "medium", [](WidgetSnapshot& s) { s.topApps.clear(); }},
      {"the longest texts", "small", [](WidgetSnapshot& s) {
         s.mode = WidgetSnapshot::Mode::charging;
         s.minutesLeft = 9223372036854775807;
         s.watts = 1.8446744073709552e19;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save(withChanges(c.change));
    // The same content rectangles as the parameterised layout test: 36 in from each edge of the
    // picture.
    const Frame content = std::string(c.family) == "small" ? Frame{36, 36, 138, 138}
                          : std::string(c.family) == "medium" ? Frame{36, 36, 332, 138}
                                                              : Frame{36, 36, 332, 350};
    std::optional<Frame> stats, column;
    std::optional<Frame> view;
    walk(tree({"--layout", "--family", c.family}), std::nullopt, [&](dom::element n, std::optional<dom::element> parent) {
      const std::string_view type = n["type"];
      // The outermost layout view (the medium layout holds a small one).
      if (!view && (type == "SmallView" || type == "MediumView" || type == "LargeView")) view = frameOf(n);
      if (type == "StatsRow") {
        stats = frameOf(n);
        // The right-hand column of the medium layout: the stack around the statistics row.
        if (parent) column = frameOf(*parent);
      }
    });
    ASSERT_TRUE(view);
    // The layout's bottom edge may not pass the content's bottom edge, with a tolerance of 1e-6.
    EXPECT_LE(view->y + view->height, content.y + content.height + 1e-6) << "the content's height " << view->height;
    if (std::string(c.family) != "small") {
      ASSERT_TRUE(stats);
      // In the medium and large layouts, the statistics row sits exactly on the bottom edge of the
      // content.
      EXPECT_NEAR(stats->y + stats->height, content.y + content.height, 1e-6);
    }
    if (std::string(c.family) == "medium") {
      ASSERT_TRUE(column);
      // With content x at 36, the column starts at 36 + 128 + 16 = 180 and is 332 − 144 = 188
      // wide.
      EXPECT_NEAR(column->x, content.x + 128 + 16, 1e-6);
      EXPECT_NEAR(column->width, content.width - 128 - 16, 1e-6);
    }
  }
}

// Each family is laid out in light appearance, and the large one in dark too. The name lambda
// gives test names such as small_light and large_dark.
INSTANTIATE_TEST_SUITE_P(Families, TreeLayout,
                         ::testing::Values(LayoutCase{"small", "light", {36, 36, 138, 138}, {210, 210}},
                                           LayoutCase{"medium", "light", {36, 36, 332, 138}, {404, 210}},
                                           LayoutCase{"large", "light", {36, 36, 332, 350}, {404, 422}},
                                           LayoutCase{"large", "dark", {36, 36, 332, 350}, {404, 422}}),
                         [](const auto& info) {
                           return std::string(info.param.family) + "_" + info.param.appearance;
                         });

}  // namespace
