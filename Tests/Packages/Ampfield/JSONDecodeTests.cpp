// SPDX-License-Identifier: MIT
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "PelloraShared/SnapshotJSON.hpp"

namespace {

using pellora::decodeSnapshot;

// A minimal valid object; cases splice their keys in front of these.
const std::string required =
    R"("updated":1765238400,"percent":72,"mode":"onBattery","status":"s","limit":80,"topApps":[])";

// Builds a decodable object by putting the given keys in front of the required ones, adding the
// comma only when keys are given, so withKeys("") is just the required set in braces. Because the
// first of two duplicate keys wins, a spliced key such as "percent" or "topApps" replaces the
// required value of the same name.
std::string withKeys(const std::string& keys) { return "{" + keys + (keys.empty() ? "" : ",") + required + "}"; }

// One rejected input: a label printed when a check fails, the raw text given to the decoder, and
// the exact error text expected back.
struct Refused {
  const char* name;
  std::string json;
  const char* reason;  // the whole reason a person reads
};

// Each input must decode to no snapshot and an error equal to the expected string, so the
// decoder's wording is fixed here word for word. Byte positions count from zero: in
// {"updated":1,,"percent":2} the second comma sits at byte 13, and in the "bad number" case byte
// 16 is the 1 after the leading zero in 01, reported even though 1e400 came first. The UTF-8 case
// reports byte 10, the opening quote of the bad string, not the 0xff byte. The 5000 brackets are
// refused for depth before any check that the top level is an object.
TEST(Decode, RefusesWithTheFirstReason) {
  const Refused cases[] = {
      {"fractional percent", R"({"updated":1,"percent":72.5,"mode":"held","status":"s","limit":80,"topApps":[]})",
       R"("percent" must be a whole number, got 72.5)"},
      {"mode of another case", R"({"updated":1,"percent":72,"mode":"Charging","status":"s","limit":80,"topApps":[]})",
       R"("mode" must be one of charging, onBattery, held, full, sailing, got "Charging")"},
      {"mode another word", R"({"updated":1,"percent":72,"mode":"plugged","status":"s","limit":80,"topApps":[]})",
       R"("mode" must be one of charging, onBattery, held, full, sailing, got "plugged")"},
      {"no topApps", R"({"updated":1,"percent":72,"mode":"held","status":"s","limit":80})",
       R"(missing required key "topApps")"},
      {"app without watts",
       R"({"updated":1,"percent":72,"mode":"held","status":"s","limit":80,"topApps":[{"name":"a","watts":1},{"name":"b","watts":1},{"name":"c"}]})",
       R"(topApps[2]: missing required key "watts")"},
      {"point with fractional p",
       R"({"updated":1,"percent":72,"mode":"held","status":"s","limit":80,"topApps":[],"history":[{"t":1,"p":1.5}]})",
       R"(history[0]: "p" must be a whole number, got 1.5)"},
      {"required null", R"({"updated":1,"percent":null,"mode":"held","status":"s","limit":80,"topApps":[]})",
       R"("percent" must be a whole number, got null)"},
      {"status a number", R"({"updated":1,"percent":1,"mode":"held","status":5,"limit":80,"topApps":[]})",
       R"("status" must be a string, got 5)"},
      {"topApps an object", R"({"updated":1,"percent":1,"mode":"held","status":"s","limit":80,"topApps":{}})",
       R"("topApps" must be an array, got an object)"},
      {"updated a string", R"({"updated":"today","percent":1,"mode":"held","status":"s","limit":80,"topApps":[]})",
       R"("updated" must be a number, got a string)"},
      {"integer beyond 64 bits", withKeys(R"("cycles":9223372036854775808)"),
       R"("cycles" must be a whole number within the signed 64-bit range, got 9223372036854775808)"},
      {"integer beyond 64 bits as a double", withKeys(R"("cycles":1e19)"),
       R"("cycles" must be a whole number within the signed 64-bit range, got 1e19)"},
      {"2^63 as a double", withKeys(R"("minutesLeft":9.223372036854775808e18)"),
       R"("minutesLeft" must be a whole number within the signed 64-bit range, got 9.223372036854775808e18)"},
      {"integer beyond 64 bits unsigned", withKeys(R"("cycles":18446744073709551616)"),
       R"("cycles" must be a whole number within the signed 64-bit range, got 18446744073709551616)"},
      {"integer of thirty digits", withKeys(R"("limit":123456789012345678901234567890)"),
       R"("limit" must be a whole number within the signed 64-bit range, got 123456789012345678901234567890)"},
      {"below -2^63", withKeys(R"("minutesLeft":-9223372036854775809)"),
       R"("minutesLeft" must be a whole number within the signed 64-bit range, got -9223372036854775809)"},
      {"a fraction lost in the double", withKeys(R"("percent":72.00000000000000001)"),
       R"("percent" must be a whole number, got 72.00000000000000001)"},
      {"a tiny fraction by its exponent", withKeys(R"("cycles":1e-400)"),
       R"("cycles" must be a whole number, got 1e-400)"},
      {"a huge exponent", withKeys(R"("cycles":0.4e0066999999999999999999999999999)"),
       R"("cycles" must be a whole number within the signed 64-bit range, got 0.4e0066999999999999999999999999999)"},
      {"beyond the double range in a float", withKeys(R"("watts":1e400)"),
       R"("watts" must be a number within the range of a 64-bit float, got 1e400)"},
      {"beyond the double range in a time", withKeys(R"("history":[{"t":-1.5e309,"p":1}])"),
       R"(history[0]: "t" must be a number within the range of a 64-bit float, got -1.5e309)"},
      {"a number in a string's place, as written", withKeys(R"("insight":1.50)"),
       R"("insight" must be a string, got 1.50)"},
      {"optional of wrong type", withKeys(R"("insight":false)"), R"("insight" must be a string, got a boolean)"},
      {"history not an array", withKeys(R"("history":{"t":1})"), R"("history" must be an array, got an object)"},
      {"app not an object", R"({"updated":1,"percent":1,"mode":"held","status":"s","limit":80,"topApps":[3]})",
       "topApps[0]: must be a JSON object, got a number"},
      {"not an object", "[1,2]", "the snapshot must be a JSON object, got an array"},
      {"empty", "", "empty file"},
      {"syntax", R"({"updated":1,,"percent":2})", "not JSON: unexpected character at byte 13"},
      {"truncated", R"({"updated":1,"percent":2)", "not JSON: unexpected end of input"},
      {"bad number beside a huge one", withKeys(R"("x":1e400,"y":01)"), "not JSON: unexpected character at byte 16"},
      {"invalid UTF-8", "{\"status\":\"\xff\"}", "not JSON: invalid UTF-8 in the string at byte 10"},
      {"NUL byte", std::string("{\"a\":1}\0", 8), "not JSON: unexpected NUL byte at byte 7"},
      {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), "not JSON: nested more than 1024 levels deep"},
  };
  // A successful decode would leave result.error holding something else, so both checks are made
  // on every case rather than stopping at the first.
  for (const auto& c : cases) {
    const auto result = decodeSnapshot(c.json);
    EXPECT_FALSE(result.snapshot.has_value()) << c.name;
    EXPECT_EQ(result.error, c.reason) << c.name;
  }
}

// An integer field takes any notation whose written value is whole and fits in 64 bits, judged
// from the digits and not from a parsed double. For example, 922337203685477580.7e1 moves the
// point one place to give 9223372036854775807, 100e-2 gives 1, and 0e999999999999999999999 is 0
// despite an exponent that fits no integer.
TEST(Decode, IntegerFieldsAcceptWholeNumbersInAnyNotation) {
  const std::pair<const char*, std::int64_t> table[] = {
      {"72", 72}, {"72.0", 72}, {"1e2", 100}, {"-5", -5}, {"-0", 0}, {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN}, {"7.2e1", 72},
      // Judged as written, not through a double that cannot hold them.
      {"9223372036854775806.0", INT64_MAX - 1}, {"9223372036854775807.000", INT64_MAX},
      {"-9223372036854775808.0", INT64_MIN}, {"9.223372036854775807e18", INT64_MAX},
      {"922337203685477580.7e1", INT64_MAX}, {"1234567890123456789", 1234567890123456789},
      {"0.0", 0}, {"-0.0e5", 0}, {"0e999999999999999999999", 0}, {"100e-2", 1}, {"1.00000000000000000000", 1},
      {"72E0", 72}, {"7200e-2", 72},
  };
  // ASSERT ends the test at the first refused text and prints the decoder's reason beside it.
  for (const auto& [text, value] : table) {
    const auto r = decodeSnapshot(R"({"updated":1,"percent":)" + std::string(text) +
                                  R"(,"mode":"held","status":"s","limit":80,"topApps":[]})");
    ASSERT_TRUE(r.snapshot.has_value()) << text << ": " << r.error;
    EXPECT_EQ(r.snapshot->percent, value) << text;
  }
}

// A key that is missing and a key set to null must both leave the optional disengaged, so the two
// decodes compare equal.
TEST(Decode, NullAndMissingOptionalsAreAbsent) {
  const auto missing = decodeSnapshot(withKeys(""));
  const auto nulls = decodeSnapshot(withKeys(
      R"("minutesLeft":null,"watts":null,"health":null,"cycles":null,"temperature":null,"adapterWatts":null,"insight":null,"history":null)"));
  ASSERT_TRUE(missing.snapshot && nulls.snapshot) << nulls.error;
  EXPECT_TRUE(*missing.snapshot == *nulls.snapshot);
  // One check covers three optionals: a single engaged one among them fails it.
  EXPECT_FALSE(nulls.snapshot->minutesLeft || nulls.snapshot->watts || nulls.snapshot->history);
}

// The keys come in reverse order and unknown keys appear at the top level, inside a history point
// and inside an app; none of them may change the result or cause a refusal.
TEST(Decode, ReadsEveryFieldAndIgnoresUnknownKeys) {
  const auto r = decodeSnapshot(
      R"({"extra":{"deep":[1,2]},"history":[{"t":10.5,"p":3,"x":true}],"insight":"tip","adapterWatts":96,)"
      R"("temperature":31.5,"cycles":212,"health":0.94,"topApps":[{"name":"Safari","watts":6,"icon":"s.png","y":null},{"name":"Mail","watts":0.3}],)"
      R"("limit":80,"watts":6,"minutesLeft":320,"status":"On battery \u00b7 x","mode":"sailing","percent":72,"updated":1765238400.25})");
  ASSERT_TRUE(r.snapshot) << r.error;
  const auto& s = *r.snapshot;
  // The fractional quarter second of "updated" must survive the decode into the time type.
  EXPECT_EQ(pellora::secondsSince1970(s.updated), 1765238400.25);
  EXPECT_EQ(s.mode, pellora::WidgetSnapshot::Mode::sailing);
  EXPECT_EQ(s.status, "On battery \u00B7 x");
  EXPECT_EQ(s.minutesLeft, 320);
  EXPECT_EQ(s.watts, 6.0);
  ASSERT_EQ(s.topApps.size(), 2u);
  EXPECT_EQ(s.topApps[0].icon, "s.png");
  // The second app has no "icon" key, so its icon stays disengaged; the first app's unknown
  // "y":null is ignored.
  EXPECT_FALSE(s.topApps[1].icon);
  EXPECT_EQ(s.health, 0.94);
  EXPECT_EQ(s.cycles, 212);
  EXPECT_EQ(s.temperature, 31.5);
  EXPECT_EQ(s.adapterWatts, 96);
  EXPECT_EQ(s.insight, "tip");
  // ASSERT guards the index below: history must be engaged and hold exactly the one point given.
  ASSERT_TRUE(s.history && s.history->size() == 1);
  EXPECT_EQ(pellora::secondsSince1970((*s.history)[0].t), 10.5);
  EXPECT_EQ((*s.history)[0].p, 3);
}

// Numbers that no 64-bit value holds: ignored under a key nobody reads, at any depth; the
// nearest double in a floating-point field or a time.
TEST(Decode, NumbersBeyondSixtyFourBits) {
  // One accepted input: a label, the keys spliced in front of the required ones, and the double
  // that "watts" must hold after decoding.
  struct Case {
    const char* name;
    std::string keys;
    double watts;  // the snapshot's watts once decoded
  };
  // The first six cases put numbers no 64-bit value holds under keys the decoder does not read,
  // and expect watts to stay 1. The rest give "watts" itself such a number and expect the nearest
  // double: 30 digits becomes 1.2345678901234568e29, and -1e-400 underflows to a negative zero.
  const Case cases[] = {
      {"big integer under an unknown key", R"("futureId":123456789012345678901234567890,"watts":1)", 1},
      {"below -2^63 under an unknown key", R"("futureId":-9223372036854775809,"watts":1)", 1},
      {"beyond the double range, unknown", R"("future":[1e400,-1e400,{"deep":[[1E+999]]}],"watts":1)", 1},
      {"huge exponent, unknown", R"("future":[0.4e00669999999999999999999999999999999999999],"watts":1)", 1},
      {"huge negative exponent, unknown", R"("future":123.456e-789,"watts":1)", 1},
      {"inside an app, unknown", R"("watts":1,"topApps":[{"name":"a","watts":1,"id":99999999999999999999999}])", 1},
      {"2^64 in a float", R"("watts":18446744073709551616)", 18446744073709551616.0},
      {"thirty digits in a float", R"("watts":123456789012345678901234567890)", 1.2345678901234568e29},
      {"below the smallest double", R"("watts":-1e-400)", -0.0},
      {"many digits in a float", R"("watts":1.00000000000000000000000000000000000001)", 1.0},
      {"beside a big integer", R"("watts":6.4,"x":123456789012345678901234567890)", 6.4},
  };
  // The signbit check is needed because EXPECT_EQ counts -0.0 and 0.0 as equal; it is the only
  // check that tells the underflowed -1e-400 from a plain zero.
  for (const Case& c : cases) {
    // topApps given in the keys takes the place of the required empty one (the first wins).
    const auto r = decodeSnapshot(withKeys(c.keys));
    ASSERT_TRUE(r.snapshot) << c.name << ": " << r.error;
    EXPECT_EQ(r.snapshot->watts, c.watts) << c.name;
    EXPECT_EQ(std::signbit(*r.snapshot->watts), std::signbit(c.watts)) << c.name;
  }
  // Integers too wide for 64 bits in time fields ("updated", a history "t") become the nearest
  // double of seconds, and a "health" of 1e-999 underflows to 0. The unknown "futureId" alongside
  // them must not cause a refusal.
  const auto times = decodeSnapshot(
      R"({"updated":1765274400000000000000000000,"percent":72,"mode":"onBattery","status":"x","limit":80,"topApps":[],)"
      R"("health":1e-999,"history":[{"t":18446744073709551616,"p":1}],"futureId":123456789012345678901234567890})");
  ASSERT_TRUE(times.snapshot) << times.error;
  EXPECT_EQ(pellora::secondsSince1970(times.snapshot->updated), 1.7652744e27);
  EXPECT_EQ(times.snapshot->health, 0.0);
  EXPECT_EQ(pellora::secondsSince1970((*times.snapshot->history)[0].t), 18446744073709551616.0);
}

// Both "percent" keys are valid whole numbers, so only the rule that the first key wins decides
// the value 1.
TEST(Decode, DuplicateKeysTakeTheFirst) {
  const auto r = decodeSnapshot(R"({"percent":1,"percent":2,"updated":1,"mode":"held","status":"s","limit":80,"topApps":[]})");
  ASSERT_TRUE(r.snapshot);
  EXPECT_EQ(r.snapshot->percent, 1);
}

}  // namespace
