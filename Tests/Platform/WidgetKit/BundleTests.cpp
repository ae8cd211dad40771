// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToyWidgets.hpp"

namespace {

// The clock is always offered; the lamp and the bell come as one group that needs system 26.0.
struct ToyBundle {
  wk::WidgetBundleBody body() const {
    return {toy::ClockWidget{}, wk::LimitedAvailability({26, 0}, {toy::LampControl{}, toy::BellControl{}})};
  }
};
// Checks at compile time that ToyBundle satisfies the WidgetBundle concept.
static_assert(wk::WidgetBundle<ToyBundle>);

struct Kinds {
  std::vector<std::string> kinds;
  std::vector<std::string> types;
};

// Collects the kind and the item type of every item the bundle offers under the currently set
// system version.
Kinds offered() {
  Kinds k;
  for (const wk::BundleItem& item : wk::offeredItems(ToyBundle{})) {
    k.kinds.push_back(wk::kind(item));
    k.types.emplace_back(wk::itemType(item));
  }
  return k;
}

class BundleTest : public ::testing::Test {
 protected:
  // The running version is shared static state, so each test restores 26.0 to keep one test's
  // setting from reaching the next.
  void TearDown() override { fnd::SystemVersion::setCurrent({26, 0}); }
};

TEST_F(BundleTest, OffersTheGroupAllOrNothingByTheRunningSystem) {
  struct Case {
    fnd::SystemVersion running;
    std::vector<std::string> kinds;
  };
  const std::vector<std::string> all{"org.example.clock", "org.example.lamp", "org.example.bell"};
  // Below 26.0, even 25.9, only the clock is offered; from 26.0 on all three are, and never part
  // of the group.
  const Case cases[] = {
      {{15, 0}, {"org.example.clock"}},
      {{25, 9}, {"org.example.clock"}},
      {{26, 0}, all},
      {{26, 1}, all},
      {{27, 0}, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.running.text());
    fnd::SystemVersion::setCurrent(c.running);
    EXPECT_EQ(offered().kinds, c.kinds);
  }
  // Runs after the loop, while 27.0 is still set, so all three items and their types are listed.
  EXPECT_EQ(offered().types, (std::vector<std::string>{"widget", "control", "control"}));
}

// Counts evaluations of CountedControl's body across the whole test binary; nothing resets it.
int countedBodies = 0;
struct CountedControl {
  wk::StaticControlConfiguration body() const {
    ++countedBodies;
    return toy::BellControl{}.body();
  }
};

TEST_F(BundleTest, EvaluatesBodiesOnEachEvaluationAndNotForAnUnavailableGroup) {
  const wk::WidgetBundleBody body{toy::ClockWidget{},
                                  wk::LimitedAvailability({26, 0}, {CountedControl{}})};
  // Earlier tests have evaluated ClockWidget bodies, so the counter starts from zero here.
  toy::clockBodies = 0;
  fnd::SystemVersion::setCurrent({15, 7});
  // At 15.7 the group is unavailable and CountedControl's body is never called.
  EXPECT_EQ(wk::evaluate(body).size(), 1u);
  EXPECT_EQ(countedBodies, 0);
  fnd::SystemVersion::setCurrent({26, 0});
  EXPECT_EQ(wk::evaluate(body).size(), 2u);
  EXPECT_EQ(countedBodies, 1);
  // The clock body ran once per evaluate call, so evaluate keeps no result between calls.
  EXPECT_EQ(toy::clockBodies, 2);
}

TEST(StaticConfigurationTest, KeepsWhatTheWidgetDeclares) {
  const wk::StaticConfiguration c = toy::ClockWidget{}.body();
  EXPECT_EQ(c.kind(), "org.example.clock");
  EXPECT_EQ(c.displayName().text(), "Clock");
  EXPECT_EQ(c.description().text(), "The time.");
  // The families come back in the order the widget declared them.
  EXPECT_EQ(c.supportedFamilies(),
            (std::vector<wk::WidgetFamily>{wk::WidgetFamily::systemSmall,
                                           wk::WidgetFamily::accessoryInline}));
  EXPECT_TRUE(c.supports(wk::WidgetFamily::accessoryInline));
  EXPECT_FALSE(c.supports(wk::WidgetFamily::systemLarge));
}

TEST(StaticConfigurationTest, DefaultsToTheThreeSystemSizes) {
  // A configuration that never calls supportedFamilies offers small, medium and large.
  const wk::StaticConfiguration c("org.example.bare", toy::ClockProvider{},
                                  [](const toy::ClockEntry&) { return ui::View(); });
  EXPECT_EQ(c.supportedFamilies(),
            (std::vector<wk::WidgetFamily>{wk::WidgetFamily::systemSmall,
                                           wk::WidgetFamily::systemMedium,
                                           wk::WidgetFamily::systemLarge}));
}

TEST(StaticConfigurationTest, ShowsAnEntryWithItsFamilyInTheEnvironment) {
  const wk::StaticConfiguration c(
      "org.example.family", toy::ClockProvider{}, [](const toy::ClockEntry& e) {
        // The family is read from the environment when the view is built, not captured from the
        // entry.
        return ui::EnvironmentReader([hour = e.hour](const ui::Environment& env) -> ui::View {
          return ui::Text::verbatim(std::to_string(hour) + " " +
                                    std::string(wk::toString(env.get<wk::WidgetFamilyKey>())));
        });
      });
  const wk::AnyEntry entry(toy::ClockEntry{fnd::dateFromSeconds(0), 7});
  // view(entry, family) puts the given family into the environment of the entry's view.
  const std::string dump = ui::dumpJSON(c.view(entry, wk::WidgetFamily::systemLarge)).serialize();
  EXPECT_NE(dump.find("\"7 systemLarge\""), std::string::npos) << dump;
  // content(entry) sets no family, so the key gives its default, systemSmall.
  const std::string plain = ui::dumpJSON(c.content(entry)).serialize();
  EXPECT_NE(plain.find("\"7 systemSmall\""), std::string::npos) << plain;  // the key's default

  struct OtherEntry {
    fnd::Date date;
  };
  // An AnyEntry holding a type other than the provider's Entry makes content throw.
  EXPECT_THROW(c.content(wk::AnyEntry(OtherEntry{})), std::invalid_argument);
}

TEST(WidgetFamilyNames, ReadBackAndRefuseOthers) {
  for (wk::WidgetFamily f : wk::allWidgetFamilies) {
    // Every family's name reads back to the same family.
    EXPECT_EQ(wk::widgetFamilyFromString(wk::toString(f)), f);
  }
  // Only the exact names are recognised: a short form or another letter case gives no family.
  EXPECT_FALSE(wk::widgetFamilyFromString("small").has_value());
  EXPECT_FALSE(wk::widgetFamilyFromString("SystemSmall").has_value());
}

}  // namespace
