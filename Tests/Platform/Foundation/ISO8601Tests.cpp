// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>

#include "Platform/Foundation/ISO8601.hpp"

namespace {

// Offsets are subtracted to get UTC: 11:00+01:00, 05:30-04:30 and 12:00+02 all give 1765274400.
TEST(ISO8601Parse, ReadsTimesWithAZoneInTheExtendedBasicAndRFC3339Forms) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  // Rejections include hour 24, minute or second 60, an offset of +25, a point with no digits
  // after it, trailing space, no zone, and mixing the extended and basic forms.
  const Case cases[] = {
      {"2025-12-09T10:00:00Z", 1765274400},
      {"2025-12-09T11:00:00+01:00", 1765274400},
      {"2025-12-09T05:30:00-0430", 1765274400},
      {"2025-12-09T12:00:00+02", 1765274400},
      {"2025-12-09T10:00Z", 1765274400},
      {"2025-12-09T10:00:00.5Z", 1765274400.5},
      {"1970-01-01T00:00:00Z", 0},
      {"1969-12-31T23:59:59Z", -1},
      {"2024-02-29T00:00:00Z", 1709164800},
      {"2000-03-01T00:00:00Z", 951868800},
      {"2025-12-09T10:00:00", std::nullopt},      // no zone
      {"2025-12-09", std::nullopt},
      {"2025-02-29T00:00:00Z", std::nullopt},     // not a leap year
      {"2025-13-01T00:00:00Z", std::nullopt},
      {"2025-00-01T00:00:00Z", std::nullopt},
      {"2025-12-00T00:00:00Z", std::nullopt},
      {"2025-12-09T24:00:00Z", std::nullopt},
      {"2025-12-09T10:60:00Z", std::nullopt},
      {"2025-12-09T10:00:60Z", std::nullopt},
      {"2025-12-09T10:00:00+25:00", std::nullopt},
      {"2025-12-09T10:00:00.Z", std::nullopt},
      {"2025-12-09T10:00:00Z ", std::nullopt},
      // RFC 3339: a space or a lower-case t between date and time, a lower-case z.
      {"2025-12-09 10:00:00Z", 1765274400},
      {"2025-12-09t10:00:00z", 1765274400},
      {"2025-12-09 11:00:00.5+01:00", 1765274400.5},
      // The basic form, without separators.
      {"20251209T100000Z", 1765274400},
      {"20251209T1000Z", 1765274400},
      {"20251209T110000+0100", 1765274400},
      {"20251209T120000,25+02", 1765274400.25},
      {"20251209 100000z", 1765274400},
      // One form throughout, and no other separators.
      {"20251209T10:00:00Z", std::nullopt},
      {"2025-12-09T100000Z", std::nullopt},
      {"2025-1209T10:00:00Z", std::nullopt},
      {"20251209T100000+01:00", std::nullopt},
      {"2025-12-09_10:00:00Z", std::nullopt},
      {"2025-12-09  10:00:00Z", std::nullopt},
      {"20251209T100000", std::nullopt},
      {"20250229T000000Z", std::nullopt},
      {"25-12-09T10:00:00Z", std::nullopt},
      {"tomorrow", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<fnd::Date> date = fnd::parseISO8601(c.text);
    // Asserts on presence first, so *c.seconds is only dereferenced when a value is expected.
    ASSERT_EQ(date.has_value(), c.seconds.has_value());
    if (date) {
      // DOUBLE_EQ tolerates a few ULPs of error in fractional seconds such as 0.25.
      EXPECT_DOUBLE_EQ(fnd::secondsSince1970(*date), *c.seconds);
    }
  }
}

TEST(ISO8601Format, WritesUTCWithSecondsAndMillisecondsWhenThereAreAny) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Milliseconds appear only when non-zero and are rounded: .9996 rounds up to the next whole
  // second; -0.5 falls to the previous second plus .500.
  const Case cases[] = {
      {1765274400, "2025-12-09T10:00:00Z"},
      {1765274400.25, "2025-12-09T10:00:00.250Z"},
      {1765274400.9996, "2025-12-09T10:00:01Z"},
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {-0.5, "1969-12-31T23:59:59.500Z"},
      {951782400, "2000-02-29T00:00:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fnd::formatISO8601(fnd::dateFromSeconds(c.seconds)), c.text);
  }
}

TEST(ISO8601Format, ReadsBackWhatItWrites) {
  // The values cover an exact millisecond (.125), 400 days before 1970 and a time far in the
  // future, each of which must parse back to the same seconds.
  for (double s : {1765274400.0, 1765274400.125, -86400.0 * 400, 4102444800.0}) {
    SCOPED_TRACE(s);
    const auto back = fnd::parseISO8601(fnd::formatISO8601(fnd::dateFromSeconds(s)));
    ASSERT_TRUE(back.has_value());
    EXPECT_DOUBLE_EQ(fnd::secondsSince1970(*back), s);
  }
}

}  // namespace
