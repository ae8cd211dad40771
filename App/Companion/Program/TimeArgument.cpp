// SPDX-License-Identifier: MIT
#include "App/Companion/Program/TimeArgument.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace companion {
namespace {

// Seconds within the years 0000 to 9999, the range ISO 8601 writes with four digits.
constexpr double earliestSeconds = -62167219200.0;
// The two bounds are 0000-01-01T00:00:00Z and 9999-12-31T23:59:59Z. They are applied to both
// accepted forms.
constexpr double latestSeconds = 253402300799.0;

// The whole text must be one finite number. Trailing characters, "inf" and "nan" are rejected,
// while exponents such as "1e3" pass.
std::optional<double> parseSeconds(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Exactly `count` digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  // A text too short for the field fails here. This is what lets the separator checks below index
  // up to position 16.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the previous year and a leap
  // day falls at the year's end.
  y -= m <= 2;
  // Floor division, so negative years fall into the right 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, which makes 1970-01-01 day 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// YYYY-MM-DDTHH:MM:SS[.fff](Z|±HH:MM)
std::optional<double> parseISO8601(std::string_view text) {
  const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  // All six fields parsed means the text has at least 19 characters before the separators are
  // read.
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (*month < 1 || *month > 12 || *day < 1) return std::nullopt;
  // For example, 2024-02-29 passes while 2025-02-29 is rejected.
  if (*day > monthDays[*month - 1] + (*month == 2 && leap(*year) ? 1 : 0)) return std::nullopt;
  // A second of 60 is rejected; leap seconds are not accepted.
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  std::size_t at = 19;
  double fraction = 0;
  if (at < text.size() && text[at] == '.') {
    const std::size_t start = ++at;
    double scale = 0.1;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      fraction += (text[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    // A dot must be followed by at least one digit, and any number of digits is taken.
    if (at == start) return std::nullopt;
  }
  int offset = 0;
  const std::string_view zone = text.substr(at);
  // The zone must be the whole rest of the text, so anything after it is rejected.
  if (zone == "Z" || zone == "z") {
    offset = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
    const auto oh = digits(zone, 1, 2), om = digits(zone, 4, 2);
    if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
    offset = (*oh * 60 + *om) * 60 * (zone[0] == '-' ? -1 : 1);
  } else {
    return std::nullopt;
  }
  const std::int64_t days = daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
  // The offset is subtracted to get UTC. For example, 2025-12-09T11:00:00+01:00 gives days 20431,
  // then 20431×86400 + 39600 − 3600 = 1765274400, the same as 10:00Z.
  return static_cast<double>(days * 86400 + *hour * 3600 + *minute * 60 + *second - offset) + fraction;
}

}  // namespace

std::optional<pellora::Date> parseTimeArgument(std::string_view text) {
  auto seconds = parseSeconds(text);
  if (!seconds) seconds = parseISO8601(text);
  // The range check applies to the seconds form too, so "1e20" is refused as well.
  if (!seconds || *seconds < earliestSeconds || *seconds > latestSeconds) return std::nullopt;
  return pellora::dateFromSeconds(*seconds);
}

}  // namespace companion
