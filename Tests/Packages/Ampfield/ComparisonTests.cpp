// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "PelloraShared/WidgetSnapshot.hpp"

namespace {

using pellora::WidgetSnapshot;

// Each row edits two fresh placeholders, a with changeA and b with changeB, and states whether
// sameContent should treat them as equal. A row that changes only one side leaves the other as a
// no-op lambda.
struct Case {
  const char* name;
  // Plain function pointers work because none of the lambdas in the table capture anything.
  void (*changeA)(WidgetSnapshot&);
  void (*changeB)(WidgetSnapshot&);
  bool same;
};

// Read together, the rows expect these rules. Total watts count as the same when less than one
// watt apart: 6.0 and 6.9 match, 6.0 and 7.0 do not. App watts are compared at half-watt steps
// with halves rounded away, so 1.74 and 1.6 both give 1.5 while 1.76 gives 2.0. Temperature is
// compared in whole degrees, so 30.6 and 31.4 both give 31. The fields updated, history and
// adapterWatts are ignored.
TEST(SameContent, Table) {
  const Case cases[] = {
      {"identical", [](WidgetSnapshot&) {}, [](WidgetSnapshot&) {}, true},
      {"updated ignored", [](WidgetSnapshot& s) { s.updated += pellora::Seconds{3600}; }, [](WidgetSnapshot&) {}, true},
      {"history ignored", [](WidgetSnapshot& s) { s.history.reset(); }, [](WidgetSnapshot&) {}, true},
      {"adapter ignored", [](WidgetSnapshot& s) { s.adapterWatts = 96; }, [](WidgetSnapshot&) {}, true},
      {"watts 6.0 vs 6.9", [](WidgetSnapshot& s) { s.watts = 6.0; }, [](WidgetSnapshot& s) { s.watts = 6.9; }, true},
      {"watts 6.0 vs 7.0", [](WidgetSnapshot& s) { s.watts = 6.0; }, [](WidgetSnapshot& s) { s.watts = 7.0; }, false},
      {"watts 6.9 vs 7.8", [](WidgetSnapshot& s) { s.watts = 6.9; }, [](WidgetSnapshot& s) { s.watts = 7.8; }, true},
      {"watts 6.0 vs 7.8", [](WidgetSnapshot& s) { s.watts = 6.0; }, [](WidgetSnapshot& s) { s.watts = 7.8; }, false},
      {"watts vs absent", [](WidgetSnapshot& s) { s.watts = 6.0; }, [](WidgetSnapshot& s) { s.watts.reset(); }, false},
      {"app 1.74 vs 1.6", [](WidgetSnapshot& s) { s.topApps[0].watts = 1.74; }, [](WidgetSnapshot& s) { s.topApps[0].watts = 1.6; }, true},
      {"app 1.74 vs 1.76", [](WidgetSnapshot& s) { s.topApps[0].watts = 1.74; }, [](WidgetSnapshot& s) { s.topApps[0].watts = 1.76; }, false},
      {"app 1.25 vs 1.5 (half away)", [](WidgetSnapshot& s) { s.topApps[0].watts = 1.25; }, [](WidgetSnapshot& s) { s.topApps[0].watts = 1.5; }, true},
      {"temperature 30.6 vs 31.4", [](WidgetSnapshot& s) { s.temperature = 30.6; }, [](WidgetSnapshot& s) { s.temperature = 31.4; }, true},
      {"temperature 30.4 vs 30.6", [](WidgetSnapshot& s) { s.temperature = 30.4; }, [](WidgetSnapshot& s) { s.temperature = 30.6; }, false},
      {"temperature vs absent", [](WidgetSnapshot& s) { s.temperature.reset(); }, [](WidgetSnapshot&) {}, false},
      {"percent", [](WidgetSnapshot& s) { s.percent = 71; }, [](WidgetSnapshot&) {}, false},
      // A whole string moved in: assigning the literal makes GCC 12 see an overlapping copy in
      // std::string's replace (-Wrestrict).
      {"status", [](WidgetSnapshot& s) { s.status = std::string("x"); }, [](WidgetSnapshot&) {}, false},
      {"health exact", [](WidgetSnapshot& s) { s.health = 0.9401; }, [](WidgetSnapshot&) {}, false},
      {"app order", [](WidgetSnapshot& s) { std::swap(s.topApps[0], s.topApps[1]); }, [](WidgetSnapshot&) {}, false},
      {"app icon", [](WidgetSnapshot& s) { s.topApps[0].icon = "a.png"; }, [](WidgetSnapshot&) {}, false},
      {"insight", [](WidgetSnapshot& s) { s.insight.reset(); }, [](WidgetSnapshot&) {}, false},
  };
  for (const auto& c : cases) {
    // New placeholders on each pass keep one row's edits out of the next.
    WidgetSnapshot a = WidgetSnapshot::placeholder();
    WidgetSnapshot b = WidgetSnapshot::placeholder();
    c.changeA(a);
    c.changeB(b);
    // The copy lets the last check catch a sameContent that alters its receiver.
    const WidgetSnapshot aBefore = a;
    EXPECT_EQ(a.sameContent(b), c.same) << c.name;
    // Asking in both orders checks that the rule is symmetric, including when only one side has a
    // value.
    EXPECT_EQ(b.sameContent(a), c.same) << c.name;
    // The check uses operator== because sameContent skips fields, so it could not notice a change
    // to them.
    EXPECT_TRUE(a == aBefore) << c.name << ": the receiver changed";
  }
}

}  // namespace
