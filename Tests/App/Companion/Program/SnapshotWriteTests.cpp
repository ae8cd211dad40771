// SPDX-License-Identifier: MIT
// When a snapshot is written, and today's history in it: across local midnight, across a
// restart, only on a change, and at least every ten minutes.
#include "App/Companion/Readings/History.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"
#include "Tests/Support/ScopedTimeZone.hpp"

namespace companiontest {
namespace {

using Point = pellora::WidgetSnapshot::Point;

// Each tick changes the battery (or not) and says whether a snapshot must be written.
TEST_F(CompanionTest, WritesOnlyWhenDue) {
  struct Tick {
    const char* what;
    double minutes;
    std::string attribute, value;  // changed before the tick; empty: nothing
    bool written;
  };
  const Tick ticks[] = {
      {"first snapshot", 0, "", "", true},
      {"nothing changed", 0.5, "", "", false},
      {"a power reading less than 1 W away", 1, "power_now", "6900000", false},
      {"the percent changed", 1.5, "capacity", "79", true},
      {"nine minutes later, nothing changed", 10.5, "", "", false},
      {"ten minutes after the last write", 11.5, "", "", true},
      {"the mode changed", 12, "status", "Charging", true},
      {"the temperature by less than half a degree", 12.5, "temp", "312", true},  // new field
      {"the temperature again, rounding alike", 13, "temp", "308", false},
  };
  // Held on AC: no time estimate, which would follow every change of the power reading.
  addLaptop("Not charging", 80, 75, 80, true);
  companion::Companion c = makeCompanion();
  for (const Tick& t : ticks) {
    SCOPED_TRACE(t.what);
    if (!t.attribute.empty()) setAttribute("BAT0", t.attribute, t.value);
    const auto outcome = c.tick(at(t.minutes));
    EXPECT_EQ(outcome.written, t.written) << outcome.why;
    if (t.written) {
      EXPECT_EQ(snapshot()->updated, at(t.minutes));
    }
  }
}

// History points by the local day of the zone the machine runs in.
TEST_F(CompanionTest, HistoryKeepsTodayAcrossMidnightAndRestarts) {
  struct Case {
    const char* zone;
    double firstMinutes, secondMinutes;  // ticks, in different processes
    std::size_t pointsAfter;
  };
  // 2025-12-09 22:30 and 23:10 UTC: the same day in UTC, different days in Berlin (UTC+1);
  // a restart 25 minutes later in the same day keeps the first point.
  const Case cases[] = {
      {"UTC", 12 * 60 + 30, 13 * 60 + 10, 2},
      {"Europe/Berlin", 12 * 60 + 30, 13 * 60 + 10, 1},
      {"UTC", 0, 25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.secondMinutes));
    testing::ScopedTimeZone zone(c.zone);
    std::filesystem::remove_all(root());
    std::filesystem::create_directories(root());
    addLaptop("Discharging", 60, 75, 80, false);
    makeCompanion().tick(at(c.firstMinutes));
    setAttribute("BAT0", "capacity", "58");
    makeCompanion().tick(at(c.secondMinutes));
    const auto s = snapshot();
    ASSERT_TRUE(s && s->history);
    ASSERT_EQ(s->history->size(), c.pointsAfter);
    EXPECT_EQ(s->history->back(), (Point{at(c.secondMinutes), 58}));
  }
}

TEST(History, APointOnChangeAndEveryHalfHour) {
  testing::ScopedTimeZone zone("UTC");
  struct Step {
    double minutes;
    std::int64_t percent;
    std::size_t points;
  };
  const Step steps[] = {{0, 60, 1}, {10, 60, 1}, {20, 59, 2}, {49, 59, 2}, {50, 59, 3}, {51, 58, 4}};
  companion::HistoryPoints history{{at(-60 * 24), 90}};  // yesterday's point goes
  for (const Step& s : steps) {
    companion::recordPoint(history, at(s.minutes), s.percent);
    EXPECT_EQ(history.size(), s.points) << s.minutes;
  }
  EXPECT_TRUE(std::is_sorted(history.begin(), history.end(),
                             [](const Point& a, const Point& b) { return a.t < b.t; }));
}

}  // namespace
}  // namespace companiontest
