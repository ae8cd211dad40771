// SPDX-License-Identifier: MIT
#include <cmath>

#include <gtest/gtest.h>

#include "PelloraShared/WidgetSnapshot.hpp"

namespace {

using pellora::WidgetSnapshot;
using Mode = WidgetSnapshot::Mode;

// A minimal snapshot with every optional absent and a single app, so each change below differs
// from it in exactly one place.
WidgetSnapshot base() {
  return {.updated = pellora::dateFromSeconds(1765238400), .percent = 72, .mode = Mode::onBattery,
          .status = "On battery", .limit = 80, .topApps = {{.name = "Safari", .watts = 1.8}}};
}

// The text forms must match exactly. Case, leading spaces and trailing spaces all cause a refusal,
// and so does the empty string.
TEST(Mode, ConvertsToAndFromItsTextForm) {
  const std::pair<Mode, const char*> table[] = {{Mode::charging, "charging"}, {Mode::onBattery, "onBattery"},
                                               {Mode::held, "held"}, {Mode::full, "full"}, {Mode::sailing, "sailing"}};
  for (const auto& [mode, text] : table) {
    EXPECT_EQ(pellora::toString(mode), text);
    EXPECT_EQ(pellora::modeFromString(text), mode);
  }
  for (const char* bad : {"Charging", "onbattery", "", " full", "HELD", "sailing "}) {
    EXPECT_FALSE(pellora::modeFromString(bad).has_value()) << bad;
  }
}

// Several changes turn an absent optional into a present one holding a zero or an empty value
// (watts 0.0, icon "", empty history). Presence alone must therefore count toward equality.
TEST(Equality, EachFieldCounts) {
  using Change = void (*)(WidgetSnapshot&);
  const std::pair<const char*, Change> changes[] = {
      {"updated", [](WidgetSnapshot& s) { s.updated += pellora::Seconds{0.001}; }},
      {"percent", [](WidgetSnapshot& s) { s.percent = 71; }},
      {"mode", [](WidgetSnapshot& s) { s.mode = Mode::charging; }},
      {"status", [](WidgetSnapshot& s) { s.status = "On Battery"; }},
      {"minutesLeft present", [](WidgetSnapshot& s) { s.minutesLeft = 0; }},
      {"watts present", [](WidgetSnapshot& s) { s.watts = 0.0; }},
      {"limit", [](WidgetSnapshot& s) { s.limit = 100; }},
      {"topApps count", [](WidgetSnapshot& s) { s.topApps.push_back({.name = "Mail", .watts = 0.3}); }},
      {"app order", [](WidgetSnapshot& s) { s.topApps.insert(s.topApps.begin(), {.name = "Mail", .watts = 0.3}); }},
      {"app watts", [](WidgetSnapshot& s) { s.topApps[0].watts = 1.81; }},
      {"app icon presence", [](WidgetSnapshot& s) { s.topApps[0].icon = ""; }},
      {"health", [](WidgetSnapshot& s) { s.health = 0.94; }},
      {"cycles", [](WidgetSnapshot& s) { s.cycles = 1; }},
      {"temperature", [](WidgetSnapshot& s) { s.temperature = 31; }},
      {"adapterWatts", [](WidgetSnapshot& s) { s.adapterWatts = 96; }},
      {"insight present", [](WidgetSnapshot& s) { s.insight = ""; }},
      {"history empty vs absent", [](WidgetSnapshot& s) { s.history.emplace(); }},
  };
  // Each changed snapshot must differ from base and still equal itself, so a change cannot pass
  // just by making the snapshot unequal to everything.
  for (const auto& [name, change] : changes) {
    WidgetSnapshot changed = base();
    change(changed);
    EXPECT_FALSE(changed == base()) << name;
    EXPECT_TRUE(changed == changed) << name;
  }
  EXPECT_TRUE(base() == base());
}

// Texts are compared by canonical equivalence: composed and decomposed spellings of the same
// characters are equal in status, app names and insight. Dropping the accent still makes them
// differ.
TEST(Equality, TextsCompareByCanonicalEquivalence) {
  WidgetSnapshot composed = base();
  WidgetSnapshot decomposed = base();
  composed.status = "Caf\u00E9";         // é as one code point
  decomposed.status = "Cafe\u0301";      // e + combining acute accent
  EXPECT_TRUE(composed == decomposed);
  composed.topApps[0].name = "\u00C5rhus";
  decomposed.topApps[0].name = "A\u030Arhus";
  composed.insight = "\u1E9B\u0323";
  decomposed.insight = "\u017F\u0323\u0307";
  EXPECT_TRUE(composed == decomposed);
  decomposed.status = "Cafe";
  EXPECT_FALSE(composed == decomposed);
}

// canonicallyEqual works on raw bytes. Text is split at each NUL and the pieces are compared one
// by one, so a combining mark never joins a letter across a NUL, and the number of NULs counts.
// Pieces that are not valid UTF-8 are compared byte for byte.
TEST(Equality, TextsWithNULAndInvalidUTF8) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"\xff\xfe", "\xff\xfe", true},                  // invalid UTF-8: byte for byte
      {"\xff", "\xfe", false},
      {"a\0b"sv, "a\0c"sv, false},
      {"e\u0301\0"sv, "\u00e9\0"sv, true},               // normalised around the NUL
      {"\0e\u0301"sv, "\0\u00e9"sv, true},
      {"e\u0301\0\0x"sv, "\u00e9\0\0x"sv, true},
      {"\xff\0e\u0301"sv, "\xff\0\u00e9"sv, true},     // each piece judged on its own
      {"e\0\u0301"sv, "\u00e9\0"sv, false},              // nothing combines across a NUL
      {"e\0\u0301"sv, "e\0\u0301"sv, true},
      {"a\0"sv, "a"sv, false},
      {"a\0\0"sv, "a\0"sv, false},
  };
  // Both argument orders are checked, so the comparison must be symmetric in every case.
  for (const Case& c : cases) {
    EXPECT_EQ(pellora::canonicallyEqual(c.a, c.b), c.equal) << testing::PrintToString(std::string(c.a));
    EXPECT_EQ(pellora::canonicallyEqual(c.b, c.a), c.equal) << testing::PrintToString(std::string(c.b));
  }
}

// A NaN in any double, including one inside an app, makes a snapshot unequal even to itself.
TEST(Equality, NotANumberNeverEqual) {
  WidgetSnapshot a = base();
  a.watts = std::nan("");
  EXPECT_FALSE(a == a);
  WidgetSnapshot b = base();
  b.topApps[0].watts = std::nan("");
  EXPECT_FALSE(b == b);
}

}  // namespace
