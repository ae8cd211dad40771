// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "App/Widget/CommandIntents.hpp"
#include "Platform/Intents/Intents.hpp"

namespace {

using pellora::OpenPelloraLinkIntent;
using pellora::SetChargeLimitControlIntent;

// A limit intent with its "On" parameter set; a default-built one leaves it unset, which the error
// test relies on.
SetChargeLimitControlIntent limit(bool on) {
  SetChargeLimitControlIntent intent;
  intent.value = on;
  return intent;
}

// Runs the intent and waits for its result: the URL it opens, or an IntentError rethrown from
// get() when it fails.
std::optional<fnd::URL> openedURL(intents::AnyAppIntent intent) {
  return intents::run(std::move(intent)).get();
}

TEST(CommandIntentURLs, EachIntentOpensExactlyItsURL) {
  struct Case {
    intents::AnyAppIntent intent;
    const char* url;
    const char* host;
    const char* path;
  };
  const Case cases[] = {
      {limit(true), "pellora://limit/on", "limit", "/on"},
      {limit(false), "pellora://limit/off", "limit", "/off"},
      {OpenPelloraLinkIntent("full"), "pellora://full", "full", ""},
      {OpenPelloraLinkIntent("open"), "pellora://open", "open", ""},
      // The command goes in verbatim: after a "/" it is the path.
      {OpenPelloraLinkIntent("limit/on"), "pellora://limit/on", "limit", "/on"},
      {OpenPelloraLinkIntent("a/b/c"), "pellora://a/b/c", "a", "/b/c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const std::optional<fnd::URL> url = openedURL(c.intent);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->absoluteString(), c.url);
    EXPECT_EQ(url->scheme(), "pellora");
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->path(), c.path);
  }
}

// Running the same intent twice gives the same URL both times, so a second press repeats the
// command rather than changing it.
TEST(CommandIntentURLs, PressingTwiceSendsTheSameURLTwice) {
  const OpenPelloraLinkIntent full("full");
  EXPECT_EQ(openedURL(full)->absoluteString(), "pellora://full");
  EXPECT_EQ(openedURL(full)->absoluteString(), "pellora://full");
}

// Missing parameters, and commands that do not form a URL such as one with a space or a newline,
// must fail with an IntentError naming the cause.
TEST(CommandIntentURLs, UnsetOrUnusableParametersEndInAnErrorAndOpenNothing) {
  struct Case {
    const char* name;
    intents::AnyAppIntent intent;
    const char* messagePart;
  };
  const Case cases[] = {
      {"value never set", SetChargeLimitControlIntent{}, "\"On\" has no value"},
      {"command never set", OpenPelloraLinkIntent{}, "\"Command\" has no value"},
      {"command with a space", OpenPelloraLinkIntent("charge now"), "not a valid URL"},
      {"command with a control character", OpenPelloraLinkIntent("a\nb"), "not a valid URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto future = intents::run(c.intent);
    try {
      future.get();
      // Reached only when get() returned normally, which counts as a failure of the case.
      ADD_FAILURE() << "no error";
    } catch (const intents::IntentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
  }
}

TEST(CommandIntentMetadata, TitlesParametersAndDiscoverability) {
  EXPECT_EQ(SetChargeLimitControlIntent::title().text(), "Turn Charge Limit On or Off");
  EXPECT_EQ(OpenPelloraLinkIntent::title().text(), "Run Pellora Command");
  // title() hands back the same object on every call.
  EXPECT_EQ(&OpenPelloraLinkIntent::title(), &OpenPelloraLinkIntent::title());
  EXPECT_FALSE(intents::AnyAppIntent(SetChargeLimitControlIntent{}).isDiscoverable());
  EXPECT_FALSE(intents::AnyAppIntent(OpenPelloraLinkIntent{}).isDiscoverable());
  EXPECT_EQ(SetChargeLimitControlIntent{}.value.title().text(), "On");
  // A default-built limit intent has no "On" value until one is set.
  EXPECT_FALSE(SetChargeLimitControlIntent{}.value.hasValue());
  EXPECT_EQ(OpenPelloraLinkIntent{}.command.title().text(), "Command");
  EXPECT_EQ(OpenPelloraLinkIntent("full").command.wrappedValue(), "full");
}

}  // namespace
