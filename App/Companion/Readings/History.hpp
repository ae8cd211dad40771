// SPDX-License-Identifier: MIT
#pragma once
// Today's charge history: a point when the percent changes and at least every 30 minutes,
// only points of the local day of "now", in time order.
#include <cstdint>
#include <vector>

#include "PelloraShared/WidgetSnapshot.hpp"

namespace companion {

inline constexpr double historyEverySeconds = 30 * 60;

using HistoryPoints = std::vector<pellora::WidgetSnapshot::Point>;

// Whether two moments fall on the same day of the local time zone.
bool sameLocalDay(pellora::Date a, pellora::Date b);

// The points of `now`'s local day that are not later than `now`, in time order.
HistoryPoints todaysPoints(HistoryPoints points, pellora::Date now);

// Drops the points of earlier days and adds one for `percent` when the percent changed or
// 30 minutes passed since the last point.
void recordPoint(HistoryPoints& history, pellora::Date now, std::int64_t percent);

}  // namespace companion
