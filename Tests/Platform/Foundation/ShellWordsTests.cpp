// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/ShellWords.hpp"

namespace {

using Words = std::vector<std::string>;

// Each case pairs input text with the exact words expected back. Plain runs of spaces, tabs and
// newlines only separate words, and blank text gives no words at all. Pieces written side by side
// join into one word, so `'it''s'` gives "its" and `''` stands for one empty word.
TEST(ShellWords, SplitsAsAShellDoesWithoutExpandingAnything) {
  struct Case {
    const char* text;
    Words words;
  };
  const Case cases[] = {
      {"gio open", {"gio", "open"}},
      {"  xdg-open\t", {"xdg-open"}},
      {"a\nb", {"a", "b"}},
      {"", {}},
      {"   ", {}},
      {"'/opt/My Browser/run' --new-tab", {"/opt/My Browser/run", "--new-tab"}},
      {R"("say \"hi\"" 'it''s')", {"say \"hi\"", "its"}},
      {R"('a\b' "a\b" a\b)", {"a\\b", "a\\b", "ab"}},
      {R"("\$HOME \` \\ \x")", {"$HOME ` \\ \\x"}},
      {"back\\ slash", {"back slash"}},
      {"one\\\ntwo", {"onetwo"}},
      {"\"joined\\\nlines\"", {"joinedlines"}},
      {"'' \"\"", {"", ""}},
      {"pre'mid'\"post\"", {"premidpost"}},
      {"$HOME ~ * ; | && $(x) `y`", {"$HOME", "~", "*", ";", "|", "&&", "$(x)", "`y`"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fnd::splitShellWords(c.text), c.words);
  }
}

// Error positions count characters from 1, so the quote in "gio \"open" is character 5. An escaped
// quote does not close the string, so the third case still points at the opening quote.
TEST(ShellWords, RefusesWhatAShellWouldWaitOnForMore) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"'open", "a single quote at character 1 is not closed"},
      {"gio \"open", "a double quote at character 5 is not closed"},
      {"gio \"a\\\"", "a double quote at character 5 is not closed"},
      {"trailing\\", "a backslash at the end, with nothing to escape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      fnd::splitShellWords(c.text);
      // Reached only when nothing was thrown. An exception of any other type escapes the loop and
      // fails the test.
      ADD_FAILURE() << "no error";
    } catch (const fnd::ShellWordsError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
