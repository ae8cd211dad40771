// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Foundation/URLOpener.hpp"

namespace {

namespace fs = std::filesystem;
using fnd::URL;
using fnd::URLOpener;

// A folder with a handler script that writes each of its arguments on a line of `args.txt`.
class URLOpenerTest : public ::testing::Test {
 protected:
  // mkdtemp rewrites the trailing XXXXXX in place, which is why it gets the string's own mutable
  // buffer. Each test gets a fresh folder, and TearDown removes it.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellora-opener-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    recorder_ = dir_ / "record";
    // The script's redirect truncates args.txt on every run, so recorded() only ever shows the
    // arguments of the latest open.
    std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                             << (dir_ / "args.txt").string() << "'\n";
    // owner_all includes execute permission; without it the recorder could not be started as a
    // program.
    fs::permissions(recorder_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // If the handler never ran, args.txt does not exist, the stream fails at once and the result is
  // empty.
  std::vector<std::string> recorded() const {
    std::ifstream in(dir_ / "args.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The parse result is dereferenced unchecked, so only texts known to parse may be passed in.
  static URL url(const char* text) { return *URL::parse(text); }

  fs::path dir_, recorder_;
};

// The first handler word is the program and the rest are passed before the URL. The recorder
// prints "$@", so the program's own path never appears among the recorded lines.
TEST_F(URLOpenerTest, RunsTheHandlerWithItsWordsAndTheURLLast) {
  struct Case {
    std::vector<std::string> extraWords;
    const char* url;
  };
  const Case cases[] = {
      {{}, "pellora://full"},
      {{"--new-window", "two words"}, "pellora://limit/on"},
      // Characters a shell would act on reach the handler unchanged.
      {{"$HOME", "*"}, "x://h/a;b&c$(touch%20pwned)'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> words{recorder_.string()};
    words.insert(words.end(), c.extraWords.begin(), c.extraWords.end());
    const URLOpener opener = URLOpener::handler(words);
    opener.open(url(c.url));
    std::vector<std::string> expected = c.extraWords;
    expected.push_back(c.url);
    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(opener.argumentsFor(url(c.url)).back(), c.url);
  }
  // The third URL holds $(touch%20pwned) and other shell syntax. Had anything run it through a
  // shell, a file named pwned could appear in the working directory.
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

// Three ways of failing to start are expected to read alike: a name not found anywhere, an
// absolute path that does not exist, and a file without execute permission. A nonzero exit and
// death by signal instead report their status or signal number.
TEST_F(URLOpenerTest, ReportsAHandlerThatCannotStartOrFails) {
  const fs::path failing = dir_ / "fail3";
  std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
  const fs::path killed = dir_ / "killed";
  std::ofstream(killed) << "#!/bin/sh\nkill -9 $$\n";
  const fs::path notExecutable = dir_ / "plain";
  std::ofstream(notExecutable) << "#!/bin/sh\nexit 0\n";
  // Only these two scripts are made executable; plain keeps the permissions it was created with,
  // which is what the "cannot start" case relies on.
  for (const fs::path& p : {failing, killed}) fs::permissions(p, fs::perms::owner_all);

  struct Case {
    std::string program;
    const char* messagePart;
  };
  const Case cases[] = {
      {"pellora-no-such-handler-anywhere", "cannot start"},
      {(dir_ / "missing").string(), "cannot start"},
      {notExecutable.string(), "cannot start"},
      {failing.string(), "exit status 3"},
      {killed.string(), "signal 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    try {
      URLOpener::handler({c.program}).open(url("pellora://open"));
      ADD_FAILURE() << "no error";
    } catch (const fnd::URLOpenError& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
  }
}

// Both handlers outlive the 250 ms limit: one simply sleeps, while the other ignores SIGTERM. Each
// must still end in the same message, and 250 ms shows in it as 0.25 s.
TEST_F(URLOpenerTest, AHandlerThatTakesTooLongIsStopped) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"hangs", "#!/bin/sh\nexec sleep 60\n"},
      // Deaf to SIGTERM: made to stop after the grace.
      {"deaf", "#!/bin/sh\ntrap '' TERM\nexec sleep 60\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path handler = dir_ / c.name;
    std::ofstream(handler) << c.script;
    fs::permissions(handler, fs::perms::owner_all);
    try {
      URLOpener::handler({handler.string()}, std::chrono::milliseconds(250)).open(url("pellora://full"));
      ADD_FAILURE() << "no error";
    } catch (const fnd::URLOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "\"" + handler.string() +
                                           "\" did not finish opening pellora://full within 0.25 s; "
                                           "it was stopped");
    }
  }
}

// The printer writes the URL and a newline to its stream, and argumentsFor gives nothing because
// no program is run.
TEST_F(URLOpenerTest, PrinterWritesTheURLInsteadOfRunningAnything) {
  std::ostringstream out;
  URLOpener::printer(out).open(url("pellora://limit/off"));
  EXPECT_EQ(out.str(), "pellora://limit/off\n");
  EXPECT_TRUE(URLOpener::printer(out).argumentsFor(url("pellora://full")).empty());
}

// The system default is xdg-open with the URL as its one argument. A handler given no words has no
// program to run and throws invalid_argument.
TEST_F(URLOpenerTest, DefaultHandlerIsXdgOpen) {
  EXPECT_EQ(URLOpener::systemDefault().argumentsFor(url("pellora://full")),
            (std::vector<std::string>{"xdg-open", "pellora://full"}));
  EXPECT_THROW(URLOpener::handler({}), std::invalid_argument);
}

}  // namespace
