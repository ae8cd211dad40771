// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>

#include "Platform/Foundation/SystemVersion.hpp"

namespace {

using fnd::SystemVersion;

// Parsing takes one to three dot-separated numbers and keeps the first two, with a missing minor
// read as 0. Empty parts, signs, surrounding blanks, commas, letters, a fourth part and a number
// as long as 99999999999 all give nullopt.
TEST(SystemVersionParse, AcceptsMajorMinorAndIgnoresPatch) {
  struct Case {
    const char* text;
    std::optional<SystemVersion> expected;
  };
  const Case cases[] = {
      {"26.0", SystemVersion{26, 0}},  {"15.7", SystemVersion{15, 7}},
      {"26", SystemVersion{26, 0}},    {"15.7.3", SystemVersion{15, 7}},
      {"100.12", SystemVersion{100, 12}},
      {"", std::nullopt},              {"26.", std::nullopt},
      {".5", std::nullopt},            {"26.0.", std::nullopt},
      {"26.0.1.2", std::nullopt},      {"-26.0", std::nullopt},
      {"+26.0", std::nullopt},         {" 26.0", std::nullopt},
      {"26.0 ", std::nullopt},         {"26,0", std::nullopt},
      {"x.y", std::nullopt},           {"99999999999.0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SystemVersion::parse(c.text), c.expected);
  }
}

TEST(SystemVersionCompare, OrdersByMajorThenMinor) {
  struct Case {
    SystemVersion a, b;
    bool less;
  };
  const Case cases[] = {
      {{15, 7}, {26, 0}, true},  {{25, 99}, {26, 0}, true}, {{26, 0}, {26, 0}, false},
      {{26, 1}, {26, 0}, false}, {{26, 0}, {26, 1}, true},  {{27, 0}, {26, 9}, false},
  };
  for (const Case& c : cases) {
    // Both versions go into the trace through text(), so a failing case names the pair it
    // compared.
    SCOPED_TRACE(c.a.text() + " vs " + c.b.text());
    EXPECT_EQ(c.a < c.b, c.less);
  }
}

// The current version is shared state that starts at 26.0. isAvailable is true when the current
// version is at or above the one asked for: at 15.4, 15.0 passes and 26.0 does not.
TEST(SystemVersionCurrent, DefaultsTo26AndFollowsTheHost) {
  EXPECT_EQ(SystemVersion::current(), (SystemVersion{26, 0}));
  EXPECT_TRUE(fnd::isAvailable({26, 0}));
  SystemVersion::setCurrent({15, 4});
  EXPECT_EQ(SystemVersion::current().text(), "15.4");
  EXPECT_FALSE(fnd::isAvailable({26, 0}));
  EXPECT_TRUE(fnd::isAvailable({15, 0}));
  // Restores the default so that tests run later still see 26.0.
  SystemVersion::setCurrent({26, 0});
}

}  // namespace
