// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Host/Watch/WatchSchedule.hpp"

namespace {

using host::watch::Action;
using host::watch::ActionKind;
using host::watch::Schedule;
using host::watch::ScheduledEntry;
using wk::TimelineReloadPolicy;

// Seconds as the fnd::Date the schedule works with.
fnd::Date at(double seconds) { return fnd::dateFromSeconds(seconds); }

// Gives the kind, entry or reason, then the wake time. %g prints 100.001 as "100.001" and 3300 as
// "3300".
std::string describe(const Action& a, double wake) {
  std::string text;
  switch (a.kind) {
    case ActionKind::render: text = "render#" + std::to_string(a.entry); break;
    case ActionKind::restyle: text = "restyle#" + std::to_string(a.entry); break;
    case ActionKind::reload: text = "reload(" + a.why + ")"; break;
    case ActionKind::stop: text = "stop"; break;
  }
  char when[32];
  std::snprintf(when, sizeof when, "@%g", wake);
  return text + when;
}

// Wakes the schedule at each moment and does everything due then, as the loop does; a reload
// or stop ends the run.
std::vector<std::string> runAt(Schedule& schedule, const std::vector<double>& wakes) {
  std::vector<std::string> done;
  for (double wake : wakes) {
    // next may return an action due later than the wake, which ends the work for this wake.
    while (const std::optional<Action> a = schedule.next(at(wake))) {
      if (a->due > at(wake)) break;
      done.push_back(describe(*a, wake));
      // A reload or stop ends the run, because the next timeline is never given here.
      if (a->kind == ActionKind::reload || a->kind == ActionKind::stop) return done;
      // A restyle is also marked done this way, with its entry.
      schedule.rendered(a->entry, at(wake));
    }
  }
  return done;
}

// Entry i is at i × 300, so 3 entries are at 0, 300 and 600. changesAfter, if given, is the same
// moment for each.
std::vector<ScheduledEntry> entriesEvery300(int count, std::optional<double> changesAfter = {}) {
  std::vector<ScheduledEntry> entries;
  for (int i = 0; i < count; ++i) {
    ScheduledEntry e{at(i * 300.0), std::nullopt};
    if (changesAfter) e.changesAfter = at(*changesAfter);
    entries.push_back(e);
  }
  return entries;
}

// receivedAt is the moment the timeline is given, stopAt is the optional stop moment, and wakes
// are the moments runAt wakes at.
struct Case {
  const char* name;
  std::vector<ScheduledEntry> entries;
  TimelineReloadPolicy policy;
  double receivedAt;
  std::optional<double> stopAt;
  std::vector<double> wakes;
  std::vector<std::string> expected;
};

class ScheduleRun : public ::testing::TestWithParam<Case> {};

TEST_P(ScheduleRun, DoesWhatIsDueInOrder) {
  const Case& c = GetParam();
  // The stop moment is given once, at construction.
  Schedule schedule(c.stopAt ? std::optional(at(*c.stopAt)) : std::nullopt);
  schedule.replace(c.entries, c.policy, at(c.receivedAt));
  EXPECT_EQ(runAt(schedule, c.wakes), c.expected);
}

std::vector<double> every300(int count) {
  std::vector<double> wakes;
  for (int i = 0; i < count; ++i) wakes.push_back(i * 300.0);
  return wakes;
}

// LateWakes: at 1000 entries 1–3 (300, 600, 900) are done in order, and at 3400 entries 4–11 and
// then the reload. ReceivedLate: given at 1000, it starts at entry 3, dated 900. The restyle comes
// at 100.001, not at 100. With a single entry or an empty timeline, the reload waits until 60.
const Case cases[] = {
    {"TwelveEntriesOnTimeThenReloadAtTheEnd", entriesEvery300(12), TimelineReloadPolicy::atEnd, 0,
     std::nullopt, every300(12),
     {"render#0@0", "render#1@300", "render#2@600", "render#3@900", "render#4@1200",
      "render#5@1500", "render#6@1800", "render#7@2100", "render#8@2400", "render#9@2700",
      "render#10@3000", "render#11@3300", "reload(end of timeline)@3300"}},
    {"LateWakesCatchUpEveryEntryInOrder", entriesEvery300(12), TimelineReloadPolicy::atEnd, 0,
     std::nullopt, {0, 1000, 3400},
     {"render#0@0", "render#1@1000", "render#2@1000", "render#3@1000", "render#4@3400",
      "render#5@3400", "render#6@3400", "render#7@3400", "render#8@3400", "render#9@3400",
      "render#10@3400", "render#11@3400", "reload(end of timeline)@3400"}},
    {"AfterPolicyReloadsAtItsDate", entriesEvery300(1), TimelineReloadPolicy::after(at(1800)), 0,
     std::nullopt, {0, 1799.9, 1800}, {"render#0@0", "reload(reload date)@1800"}},
    {"AfterPolicyEndsTheTimelineEarly", entriesEvery300(12), TimelineReloadPolicy::after(at(500)),
     0, std::nullopt, {0, 300, 600}, {"render#0@0", "render#1@300", "reload(reload date)@600"}},
    {"NeverPolicyRendersAndWaits", entriesEvery300(2), TimelineReloadPolicy::never, 0,
     std::nullopt, {0, 300, 1e9}, {"render#0@0", "render#1@300"}},
    {"ReceivedLateStartsAtTheCurrentEntry", entriesEvery300(12), TimelineReloadPolicy::atEnd,
     1000, std::nullopt, {1000, 1200}, {"render#3@1000", "render#4@1200"}},
    {"FutureEntriesWaitForTheirDate", {{at(500), {}}, {at(800), {}}}, TimelineReloadPolicy::never,
     0, std::nullopt, {0, 499, 500}, {"render#0@500"}},
    {"RestyleJustAfterTheChangeMoment", entriesEvery300(2, 100), TimelineReloadPolicy::never, 0,
     std::nullopt, {0, 100, 100.001, 300}, {"render#0@0", "restyle#0@100.001", "render#1@300"}},
    {"RestyleDroppedWhenTheNextEntryIsDueToo", entriesEvery300(2, 100),
     TimelineReloadPolicy::atEnd, 0, std::nullopt, {0, 400},
     {"render#0@0", "render#1@400", "reload(end of timeline)@400"}},
    {"NoRestyleForAnEntryThatWasAlreadyChanged", entriesEvery300(1, -10),
     TimelineReloadPolicy::never, 0, std::nullopt, {0, 1e6}, {"render#0@0"}},
    {"StopAfterWhatIsDueAtTheSameMoment", entriesEvery300(3), TimelineReloadPolicy::atEnd, 0, 300,
     {0, 300}, {"render#0@0", "render#1@300", "stop@300"}},
    {"ImmediatePolicyWaitsTheMinimumInterval", entriesEvery300(1), TimelineReloadPolicy::atEnd, 0,
     std::nullopt, {0, 59, 60}, {"render#0@0", "reload(end of timeline)@60"}},
    {"EmptyTimelineOnlyReloads", {}, TimelineReloadPolicy::after(at(10)), 0, std::nullopt,
     {0, 60}, {"reload(reload date)@60"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScheduleRun, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScheduleRequest, ARequestedReloadGoesFirstAndKeepsTheFirstReason) {
  Schedule schedule;
  // A new schedule has nothing to do before its first timeline.
  EXPECT_FALSE(schedule.next(at(0)));  // nothing at all before the first timeline

  schedule.requestReload("start");
  schedule.requestReload("snapshot.json replaced");
  // Of two pending requests the first reason is kept. The reload is due at the moment asked.
  std::optional<Action> a = schedule.next(at(5));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, ActionKind::reload);
  EXPECT_EQ(a->due, at(5));
  EXPECT_EQ(a->why, "start");

  schedule.replace(entriesEvery300(12), TimelineReloadPolicy::atEnd, at(5));
  schedule.rendered(0, at(5));
  // Entries are due, yet a file event is answered before them.
  schedule.requestReload("snapshot.json removed");
  // At 2000 entries 1–6 are due, yet the requested reload comes first.
  a = schedule.next(at(2000));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, ActionKind::reload);
  EXPECT_EQ(a->why, "snapshot.json removed");

  // The answer settles the request; a policy of never with everything shown leaves nothing.
  schedule.replace(entriesEvery300(1), TimelineReloadPolicy::never, at(2000));
  schedule.rendered(0, at(2000));
  EXPECT_FALSE(schedule.next(at(2000)));
  // With the never policy no reload moment is set.
  EXPECT_FALSE(schedule.reloadAt());
}

// A failed render is not done: it waits out the wake-up it failed in (so the loop does not
// spin on it), and is the next render after the loop wakes again.
TEST(ScheduleRetry, AFailedRenderIsTriedAgainAfterTheNextWakeUp) {
  Schedule schedule;
  schedule.replace(entriesEvery300(12), TimelineReloadPolicy::atEnd, at(0));
  std::optional<Action> a = schedule.next(at(0));
  ASSERT_TRUE(a);
  EXPECT_EQ(describe(*a, 0), "render#0@0");

  // Marks the render as not done, held back until wokeUp.
  schedule.renderFailed();
  // Until the loop wakes, what comes next is the next thing due later, not the failed render.
  a = schedule.next(at(0));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, ActionKind::reload);
  // 3300 is the atEnd reload: the last entry is at 11 × 300.
  EXPECT_EQ(a->due, at(3300));

  // After the wake-up the failed entry 0 is the next render again.
  schedule.wokeUp();
  a = schedule.next(at(300));
  ASSERT_TRUE(a);
  EXPECT_EQ(describe(*a, 300), "render#0@300");
  schedule.rendered(0, at(300));
  EXPECT_EQ(describe(*schedule.next(at(300)), 300), "render#1@300");
}

// The clock set back behind the entry on show: the timeline is to be asked for again, not
// waited out. An entry shown before its date (none had come) is no sign of it.
TEST(ScheduleClock, SeesTheClockSetBackBehindTheEntryOnShow) {
  struct Reading {
    const char* what;
    double shownAt, now;
    bool setBack;
  };
  // Entry 2 is dated 600. A clock behind the shown time is not set back when it stays within
  // Schedule::clockSetBackMargin. An entry shown at 590, before its 600 date, is no sign of it.
  const Reading readings[] = {
      {"clock running on", 610, 650, false},
      {"a moment before the entry's date", 610, 598, false},
      {"set back an hour", 610, 610 - 3600, true},
      {"set back just past the margin", 600, 600 - Schedule::clockSetBackMargin - 1, true},
      {"shown before its date", 590, 500, false},
  };
  for (const Reading& r : readings) {
    Schedule schedule;
    // With no entry on show there is nothing to compare against, so the answer is false.
    EXPECT_FALSE(schedule.clockSetBack(at(0)));  // nothing on show
    schedule.replace(entriesEvery300(12), TimelineReloadPolicy::atEnd, at(r.shownAt));
    schedule.rendered(2, at(r.shownAt));  // the entry of 600
    EXPECT_EQ(schedule.clockSetBack(at(r.now)), r.setBack) << r.what;
  }
}

}  // namespace
