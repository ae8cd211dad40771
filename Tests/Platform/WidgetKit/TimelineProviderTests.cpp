// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ToyWidgets.hpp"

namespace {

// Unwraps an AnyEntry as a ClockEntry and throws when it holds another type, so a mismatch fails
// the test instead of dereferencing null.
const toy::ClockEntry& clock(const wk::AnyEntry& e) {
  const auto* entry = e.as<toy::ClockEntry>();
  if (entry == nullptr) throw std::logic_error("not a clock entry");
  return *entry;
}

TEST(AnyTimelineProviderTest, PassesTheThreeRequestsThrough) {
  const wk::AnyTimelineProvider p(toy::ClockProvider{});
  // ClockProvider's placeholder is hour 12, whatever the context.
  EXPECT_EQ(clock(p.placeholder({})).hour, 12);

  wk::TimelineProviderContext preview;
  preview.isPreview = true;
  // A preview snapshot is hour 9, any other 10, both dated 60 seconds after 1970.
  EXPECT_EQ(clock(p.snapshot(preview)).hour, 9);
  EXPECT_EQ(clock(p.snapshot({})).hour, 10);
  EXPECT_EQ(fnd::secondsSince1970(p.snapshot({}).date), 60);

  // The erased provider passes the timeline through unchanged: two entries and a reload at 7200
  // seconds.
  const wk::Timeline<wk::AnyEntry> t = p.timeline({});
  ASSERT_EQ(t.entries.size(), 2u);
  EXPECT_EQ(fnd::secondsSince1970(t.entries[1].date), 3600);
  EXPECT_EQ(clock(t.entries[1]).hour, 2);
  EXPECT_EQ(t.policy, wk::TimelineReloadPolicy::after(fnd::dateFromSeconds(7200)));
  EXPECT_EQ(t.policy.kind(), wk::TimelineReloadPolicy::Kind::after);
}

TEST(AnyTimelineProviderTest, RefusesAProviderThatDoesNotAnswerExactlyOnce) {
  // A provider that calls its completion zero times or twice breaks the contract, and both
  // snapshot and timeline throw ProviderContractError.
  for (toy::Answer answer : {toy::Answer::never, toy::Answer::twice}) {
    const wk::AnyTimelineProvider p(toy::ClockProvider{answer});
    EXPECT_THROW(p.snapshot({}), wk::ProviderContractError);
    EXPECT_THROW(p.timeline({}), wk::ProviderContractError);
  }
}

TEST(AnyEntryTest, GivesTheEntryOnlyAsItsOwnType) {
  const wk::AnyEntry e(toy::ClockEntry{fnd::dateFromSeconds(5), 3});
  EXPECT_EQ(fnd::secondsSince1970(e.date), 5);
  ASSERT_NE(e.as<toy::ClockEntry>(), nullptr);
  EXPECT_EQ(e.as<toy::ClockEntry>()->hour, 3);
  struct Other {
    fnd::Date date;
  };
  // as<T> checks the exact stored type, so a different type with a date member still gives null.
  EXPECT_EQ(e.as<Other>(), nullptr);
}

TEST(TimelineReloadPolicyTest, KindsAndDates) {
  using P = wk::TimelineReloadPolicy;
  // atEnd and never carry no date; after carries its date, and two policies are equal only when
  // kind and date both match.
  EXPECT_EQ(P::atEnd.kind(), P::Kind::atEnd);
  EXPECT_FALSE(P::atEnd.date().has_value());
  EXPECT_EQ(P::never.kind(), P::Kind::never);
  EXPECT_EQ(P::after(fnd::dateFromSeconds(10)).date(), fnd::dateFromSeconds(10));
  EXPECT_NE(P::after(fnd::dateFromSeconds(10)), P::after(fnd::dateFromSeconds(11)));
  EXPECT_NE(P::atEnd, P::never);
  EXPECT_EQ(wk::toString(P::Kind::after), "after");
}

}  // namespace
