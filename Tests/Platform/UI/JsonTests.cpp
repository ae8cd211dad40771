// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Platform/UI/Json.hpp"

namespace ui {
namespace {

TEST(Json, SerializesCompactlyInInsertionOrder) {
  Json o = Json::object();
  // set returns the object itself, so calls chain; a default Json() is null, and the whole double
  // 31.0 is written without a fraction.
  o.set("type", "Text").set("n", 31.0).set("x", 6.4).set("ok", true).set("none", Json());
  o.set("list", Json::Array{1, "a\"b\\", Json(ui::Json::Array{})});
  // Members come out in the order they were first set, with no spaces, and quote and backslash
  // inside strings are escaped.
  EXPECT_EQ(o.serialize(), R"({"type":"Text","n":31,"x":6.4,"ok":true,"none":null,"list":[1,"a\"b\\",[]]})");
}

TEST(Json, WritesUnboundedLengthsAsText) {
  EXPECT_EQ(Json(std::numeric_limits<double>::infinity()).serialize(), "\"infinity\"");
  EXPECT_EQ(Json(-0.0).serialize(), "0");
  EXPECT_EQ(Json("\n\x01").serialize(), "\"\\n\\u0001\"");
}

TEST(Json, SetReplacesAMemberOfTheSameName) {
  Json o = Json::object();
  // Setting "a" again replaces its value in place, so "a" keeps its first position ahead of "b".
  o.set("a", 1).set("b", 2).set("a", 3);
  EXPECT_EQ(o.serialize(), R"({"a":3,"b":2})");
  // find gives a null pointer for a name that was never set.
  EXPECT_EQ(o.find("zzz"), nullptr);
}

TEST(Json, IndentsPrettyText) {
  Json o = Json::object({{"a", Json::Array{1, 2}}});
  // Each nesting level indents two spaces, and each array element sits on its own line.
  EXPECT_EQ(o.pretty(), "{\n  \"a\": [\n    1,\n    2\n  ]\n}");
}

}  // namespace
}  // namespace ui
