// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Platform/Foundation/Clock.hpp"

namespace {

using fnd::Clock;
using fnd::dateFromSeconds;
using fnd::secondsSince1970;

// Clock is process-wide state, so every test resets it to the system clock; otherwise a fixed or
// simulated time would leak into later tests.
class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::useSystem(); }
};

TEST_F(ClockTest, FixedTimeStaysPut) {
  Clock::setFixed(dateFromSeconds(1765274400.25));
  EXPECT_EQ(secondsSince1970(Clock::now()), 1765274400.25);
  EXPECT_EQ(secondsSince1970(Clock::now()), 1765274400.25);
}

TEST_F(ClockTest, SimulatedClockRunsFromItsStartInTheDirectionOfItsSpeed) {
  struct Case {
    double speed;
    // For example, speed -5 runs backwards, so each later reading is at or before the previous
    // one.
    int direction;  // sign of (later reading - start)
  };
  const Case cases[] = {{0.0, 0}, {60.0, 1}, {1.0, 1}, {-5.0, -1}};
  const fnd::Date start = dateFromSeconds(1000000.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Every case restarts the simulated clock from the same start, so the cases do not depend on
    // each other.
    Clock::setSimulated(start, c.speed);
    const fnd::Date first = Clock::now();
    const fnd::Date second = Clock::now();
    if (c.direction == 0) {
      EXPECT_EQ(first, start);
      EXPECT_EQ(second, start);
    } else if (c.direction > 0) {
      EXPECT_GE(first, start);
      EXPECT_GE(second, first);
    } else {
      EXPECT_LE(first, start);
      EXPECT_LE(second, first);
    }
  }
}

TEST_F(ClockTest, SystemClockIsTheDefaultAfterUseSystem) {
  Clock::setFixed(dateFromSeconds(5));
  Clock::useSystem();
  // The reading is bracketed by two system_clock reads, and both bounds are cast to fnd::Seconds
  // time points so they can be compared with a Date.
  const auto before = std::chrono::system_clock::now();
  const fnd::Date now = Clock::now();
  const auto after = std::chrono::system_clock::now();
  EXPECT_GE(now, std::chrono::time_point_cast<fnd::Seconds>(before));
  EXPECT_LE(now, std::chrono::time_point_cast<fnd::Seconds>(after));
}

TEST_F(ClockTest, ReadersSeeOnlyTimesThatWereSet) {
  const fnd::Date a = dateFromSeconds(100), b = dateFromSeconds(200);
  Clock::setFixed(a);
  std::atomic<bool> stop{false};
  std::atomic<int> strange{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    // Three readers spin while the main thread keeps switching the fixed time; a reading that is
    // neither a nor b is counted as strange.
    readers.emplace_back([&] {
      while (!stop) {
        const fnd::Date t = Clock::now();
        if (t != a && t != b) ++strange;
      }
    });
  }
  // Odd i sets a and even i sets b, giving 20000 changes for the readers to race against.
  for (int i = 0; i < 20000; ++i) Clock::setFixed(i % 2 ? a : b);
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(strange.load(), 0);
}

TEST_F(ClockTest, FixedClockScopeRestoresTheSystemClock) {
  {
    fnd::FixedClockScope scope(dateFromSeconds(42));
    EXPECT_EQ(secondsSince1970(Clock::now()), 42);
  }
  // Once the scope has ended, the time is far past the fixed 42 seconds, which shows the system
  // clock is back.
  EXPECT_GT(secondsSince1970(Clock::now()), 1.0e9);
}

}  // namespace
