// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "App/Widget/Provider.hpp"
#include "WidgetHome.hpp"

namespace {

using pellora::Entry;
using pellora::Provider;
using pellora::WidgetSnapshot;
using Mode = WidgetSnapshot::Mode;
using widgettest::now;

class ProviderTest : public widgettest::WidgetHome {
 protected:
  // Asks the provider for a timeline and keeps what its completion receives; the completion must
  // run exactly once, and the result is read only after that.
  wk::Timeline<Entry> timeline() const {
    std::optional<wk::Timeline<Entry>> result;
    int calls = 0;
    Provider{}.getTimeline({}, [&](wk::Timeline<Entry> t) {
      ++calls;
      result.emplace(std::move(t));
    });
    EXPECT_EQ(calls, 1);
    return std::move(*result);
  }
  // The same for a snapshot, with isPreview chosen by the caller to stand for the widget gallery
  // or not.
  Entry previewEntry(bool isPreview) const {
    std::optional<Entry> result;
    int calls = 0;
    wk::TimelineProviderContext context;
    context.isPreview = isPreview;
    Provider{}.getSnapshot(context, [&](Entry e) {
      ++calls;
      result.emplace(std::move(e));
    });
    EXPECT_EQ(calls, 1);
    return std::move(*result);
  }
};

// No file, an empty one, cut-off JSON, JSON missing fields and a JSON array all count as no
// snapshot: one entry now, with percent 0 and no snapshot, and a reload at now plus 1800 seconds.
TEST_F(ProviderTest, WithoutAReadableSnapshotOneEmptyEntryAndARetryInHalfAnHour) {
  const char* files[] = {nullptr, "", "{\"percent\":", "{\"mode\":\"charging\"}", "[]"};
  for (const char* bytes : files) {
    SCOPED_TRACE(bytes ? bytes : "(no file)");
    if (bytes) writeBytes(bytes);
    const wk::Timeline<Entry> t = timeline();
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_EQ(fnd::secondsSince1970(t.entries[0].date), now);
    EXPECT_FALSE(t.entries[0].snapshot.has_value());
    EXPECT_EQ(t.entries[0].percent, 0);
    EXPECT_EQ(t.policy, wk::TimelineReloadPolicy::after(fnd::dateFromSeconds(now + 1800)));
  }
}

// A readable snapshot gives twelve entries 300 seconds apart starting now, reloaded at the
// timeline's end, each carrying the stored snapshot and its projection for its own time.
TEST_F(ProviderTest, WithASnapshotTwelveProjectedEntriesFiveMinutesApart) {
  struct Case {
    const char* name;
    WidgetSnapshot snapshot;
    std::vector<std::int64_t> percents;  // the first few entries
  };
  const Case cases[] = {
      // 160 minutes into a 320-minute discharge from 72: 36, then falling.
      {"on battery", snapshot(Mode::onBattery, 72, 320, 80, 160), {36, 35, 34, 33}},
      // Charging 50 → 80 over 60 minutes, written 30 minutes ago: 65, then +2.5 per step.
      {"charging", snapshot(Mode::charging, 50, 60, 80, 30), {65, 68, 70, 73}},
      {"held", snapshot(Mode::held, 80, 90, 80, 30), {80, 80, 80, 80}},
      // Three days old: still twelve entries, at the bound.
      {"old", snapshot(Mode::onBattery, 72, 320, 80, 3 * 24 * 60), {0, 0, 0, 0}},
      {"no estimate", snapshot(Mode::onBattery, 72, std::nullopt, 80, 160), {72, 72, 72, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save(c.snapshot);
    const wk::Timeline<Entry> t = timeline();
    ASSERT_EQ(t.entries.size(), 12u);
    EXPECT_EQ(t.policy, wk::TimelineReloadPolicy::atEnd);
    // On battery, 72 % over 320 minutes falls 1.125 per five-minute step, so 36, 34.875, 33.75 and
    // 32.625 show as 36, 35, 34 and 33; charging gains 2.5 per step, so 67.5 shows as 68 and 72.5
    // as 73; the three-day-old discharge stays at 0.
    for (std::size_t i = 0; i < t.entries.size(); ++i) {
      const Entry& e = t.entries[i];
      EXPECT_EQ(fnd::secondsSince1970(e.date), now + static_cast<double>(i) * 300.0);
      ASSERT_TRUE(e.snapshot.has_value());
      EXPECT_EQ(*e.snapshot, c.snapshot);
      // Each percent must match projectedPercent at that entry's date, including entries past the
      // few listed per case.
      EXPECT_EQ(e.percent, c.snapshot.projectedPercent(e.date));
      if (i < c.percents.size()) {
        EXPECT_EQ(e.percent, c.percents[i]) << "entry " << i;
      }
    }
  }
}

// Outside the gallery a preview shows the stored snapshot at its written 72 %, not projected to
// now.
TEST_F(ProviderTest, PreviewOutsideTheGalleryShowsTheStoredSnapshotWithItsOwnPercent) {
  const WidgetSnapshot stored = snapshot(Mode::onBattery, 72, 320, 80, 160);
  save(stored);
  const Entry e = previewEntry(false);
  EXPECT_EQ(fnd::secondsSince1970(e.date), now);
  ASSERT_TRUE(e.snapshot.has_value());
  EXPECT_EQ(*e.snapshot, stored);
  EXPECT_EQ(e.percent, 72);  // not the projection (36)
}

// The placeholder snapshot stands in for a gallery preview even when a file exists, and for any
// preview with no file.
TEST_F(ProviderTest, PreviewFallsBackToThePlaceholder) {
  const WidgetSnapshot placeholder = WidgetSnapshot::placeholder();
  struct Case {
    const char* name;
    bool isPreview;
    bool fileExists;
  };
  const Case cases[] = {
      {"gallery, with a file", true, true},
      {"gallery, no file", true, false},
      {"no file", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(snapshotFile());
    if (c.fileExists) save(snapshot(Mode::charging, 10, 60, 80));
    // The lookup counter is reset so the check below counts only this preview's lookups.
    lookups_ = 0;
    const Entry e = previewEntry(c.isPreview);
    ASSERT_TRUE(e.snapshot.has_value());
    EXPECT_EQ(*e.snapshot, placeholder);
    EXPECT_EQ(e.percent, placeholder.percent);
    EXPECT_EQ(fnd::secondsSince1970(e.date), now);
    // A preview for the gallery never looks for the file.
    if (c.isPreview) {
      EXPECT_EQ(lookups(), 0);
    }
  }
}

// placeholder() ignores the stored snapshot and looks for no file; its percent is the
// placeholder's 72.
TEST_F(ProviderTest, PlaceholderIsThePlaceholderSnapshotWithItsOwnPercent) {
  save(snapshot(Mode::charging, 10, 60, 80));
  lookups_ = 0;
  const Entry e = Provider{}.placeholder({});
  ASSERT_TRUE(e.snapshot.has_value());
  EXPECT_EQ(*e.snapshot, WidgetSnapshot::placeholder());
  EXPECT_EQ(e.percent, 72);
  EXPECT_EQ(fnd::secondsSince1970(e.date), now);
  EXPECT_EQ(lookups(), 0);
}

}  // namespace
