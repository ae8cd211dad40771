// SPDX-License-Identifier: MIT
#include "App/Companion/Readings/History.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace companion {
namespace {

// Year and day of the year in local time.
std::pair<int, int> localDay(pellora::Date d) {
  const std::time_t t = static_cast<std::time_t>(std::floor(pellora::secondsSince1970(d)));
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return {tm.tm_year, tm.tm_yday};
}

}  // namespace

bool sameLocalDay(pellora::Date a, pellora::Date b) { return localDay(a) == localDay(b); }

HistoryPoints todaysPoints(HistoryPoints points, pellora::Date now) {
  // Drops points later than `now` as well as those of other days.
  std::erase_if(points, [&](const auto& p) { return p.t > now || !sameLocalDay(p.t, now); });
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.t < b.t; });
  return points;
}

void recordPoint(HistoryPoints& history, pellora::Date now, std::int64_t percent) {
  // Pruning first means a point from an earlier day is never the last point compared against.
  history = todaysPoints(std::move(history), now);
  if (!history.empty()) {
    const auto& last = history.back();
    const double since = pellora::secondsSince1970(now) - pellora::secondsSince1970(last.t);
    // Example: the same percent 12 minutes after the last point adds nothing. A changed percent,
    // or 30 minutes passed, adds a point.
    if (last.p == percent && since < historyEverySeconds) return;
  }
  history.push_back({now, percent});
}

}  // namespace companion
