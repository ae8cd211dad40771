// SPDX-License-Identifier: MIT
#include "Platform/Foundation/ISO8601.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace fnd {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count toward the previous year, so each year starts in March and its leap
  // day falls at the end.
  y -= m <= 2;
  // Divides by 400 rounding down, also for negative years, into eras of 146097 days each.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Gives the day within the March-based year: March 1 gives 0, and February 1 (m + 9 = 11) gives
  // (1683 + 2) / 5 = 337.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so daysFromCivil(1970, 1, 1) returns 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

Civil civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March, so mp 10 and 11 are January and February; those fall in the next
  // civil year, hence the + (m <= 2).
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(std::int64_t y, unsigned m) {
  static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12; parseISO8601 tests the month range first, and the || stops before this
  // index is reached.
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` digits.
bool digits(std::string_view& s, std::size_t count, unsigned& out) {
  // On failure `s` is left as it was, but `out` may hold some digits already read.
  if (s.size() < count) return false;
  out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + static_cast<unsigned>(s[i] - '0');
  }
  s.remove_prefix(count);
  return true;
}

bool literal(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<Date> parseISO8601(std::string_view s) {
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  double fraction = 0;
  // The extended form separates fields ("2025-12-09T10:00:00Z"), the basic form does not
  // ("20251209T100000Z"); one time is written in one form throughout.
  if (!digits(s, 4, year)) return std::nullopt;
  // The dash after the year fixes the form for the rest of the text: "2025-12" is extended,
  // "202512" is basic.
  const bool extended = literal(s, '-');
  if (!digits(s, 2, month) || (extended && !literal(s, '-')) || !digits(s, 2, day)) {
    return std::nullopt;
  }
  // RFC 3339 lets a space or a lower-case t stand between date and time.
  if (!literal(s, 'T') && !literal(s, 't') && !literal(s, ' ')) return std::nullopt;
  if (!digits(s, 2, hour) || (extended && !literal(s, ':')) || !digits(s, 2, minute)) {
    return std::nullopt;
  }
  // In the basic form a digit right after the minutes starts the seconds: "T1000Z" has no seconds,
  // while "T100000Z" has them.
  const bool hasSeconds = extended ? literal(s, ':') : (!s.empty() && s.front() >= '0' && s.front() <= '9');
  if (hasSeconds) {
    if (!digits(s, 2, second)) return std::nullopt;
    // Each fraction digit adds one decimal place: ".25" gives 0.2 + 0.05. A dot or comma followed
    // by no digit fails.
    if (literal(s, '.') || literal(s, ',')) {
      double scale = 0.1;
      std::size_t count = 0;
      while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        fraction += (s.front() - '0') * scale;
        scale /= 10;
        s.remove_prefix(1);
        ++count;
      }
      if (count == 0) return std::nullopt;
    }
  }
  // Second 60 is refused. February 29 passes only in a leap year.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }

  // The zone: "Z", or the offset of local time from UTC.
  std::int64_t offsetSeconds = 0;
  if (!literal(s, 'Z') && !literal(s, 'z')) {
    int sign = 0;
    if (literal(s, '+')) sign = 1;
    else if (literal(s, '-')) sign = -1;
    else return std::nullopt;
    unsigned offHours = 0, offMinutes = 0;
    if (!digits(s, 2, offHours)) return std::nullopt;
    // The extended form also takes "-0300" without a colon. In either form, "+01" alone means
    // whole hours, and "+0130" means 90 minutes.
    if (extended && literal(s, ':')) {
      if (!digits(s, 2, offMinutes)) return std::nullopt;
    } else if (!s.empty()) {
      if (!digits(s, 2, offMinutes)) return std::nullopt;
    }
    if (offHours > 23 || offMinutes > 59) return std::nullopt;
    // The offset is local time minus UTC, so it is subtracted below: 11:00+01:00 becomes 10:00
    // UTC.
    offsetSeconds = sign * static_cast<std::int64_t>(offHours * 3600 + offMinutes * 60);
  }
  // Any text left over, such as a trailing space, rejects the whole input.
  if (!s.empty()) return std::nullopt;

  const std::int64_t days = daysFromCivil(year, month, day);
  // Example: "2025-12-09T11:00:00+01:00" gives days 20431, so 20431 * 86400 + 39600 - 3600 =
  // 1765274400.
  const std::int64_t whole = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
  return dateFromSeconds(static_cast<double>(whole) + fraction);
}

std::string formatISO8601(Date date) {
  const double total = secondsSince1970(date);
  // Beyond the years 0000 to 9999 ISO 8601 has no four-digit form; show the count instead.
  if (!std::isfinite(total) || total < -62167219200.0 || total >= 253402300800.0) {
    char number[64];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, total);
    return std::string(number, ec == std::errc{} ? end : number) + " s";
  }
  double whole = std::floor(total);
  // Rounds to the millisecond; 0.9996 rounds to 1000, which carries into the next second so
  // ".1000" is never written.
  auto millis = static_cast<long>(std::lround((total - whole) * 1000.0));
  if (millis == 1000) {
    whole += 1;
    millis = 0;
  }
  const auto seconds = static_cast<std::int64_t>(whole);
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder that is
  // moved to the day before: -1 s gives day -1 and rest 86399, which is 1969-12-31T23:59:59.
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  const Civil c = civilFromDays(days);
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld",
                              static_cast<long long>(c.year), c.month, c.day,
                              static_cast<long long>(rest / 3600),
                              static_cast<long long>(rest / 60 % 60),
                              static_cast<long long>(rest % 60));
  std::string text(buffer, static_cast<std::size_t>(n));
  // Whole seconds get no fraction; any other time gets exactly three digits, ".250" rather than
  // ".25".
  if (millis != 0) {
    std::snprintf(buffer, sizeof buffer, ".%03ld", millis);
    text += buffer;
  }
  return text + "Z";
}

}  // namespace fnd
