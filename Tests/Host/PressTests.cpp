// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.hpp"

// Declared so that posix_spawn below can hand the spawned program this test process's own
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A handler script that writes each of its arguments on a line of argv.txt.
class PressTest : public hosttest::HostTest {
 protected:
  // Each test gets a recorder script and a link to it; the link's path has no space, so handler
  // strings built on it split cleanly into words, while the script's own path checks that a
  // resolved path is never split again.
  void SetUp() override {
    HostTest::SetUp();
    recorder_ = scratch() / "record url";  // a space in the path: words are not re-split
    // The whole loop is redirected once, so each run replaces argv.txt with exactly one line per
    // argument it was given.
    std::ofstream(recorder_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                             << recorded().string() << "'\n";
    // Without the execute bit the program would report that the handler cannot start instead of
    // running it.
    fs::permissions(recorder_, fs::perms::owner_all);
    link_ = scratch() / "rec";
    fs::create_symlink(recorder_, link_);
  }
  // Only the recorder writes this file, so its absence means no handler ran.
  fs::path recorded() const { return scratch() / "argv.txt"; }
  // Returns an empty vector when argv.txt is missing, because the failed stream yields no lines.
  std::vector<std::string> recordedArgs() const {
    std::ifstream in(recorded());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path recorder_, link_;
};

// The handler's own words come first and the intent's URL is always the last argument, e.g. rec +
// " --flag  $HOME ;" records "--flag", "$HOME", ";" and then the URL: the double space collapses
// and $HOME stays literal.
TEST_F(PressTest, OpensTheIntentsURLWithTheGivenHandler) {
  struct Case {
    std::vector<std::string> press;
    std::string handler;  // --open-with
    std::vector<std::string> expected;
  };
  const std::string rec = link_.string();
  const Case cases[] = {
      {{"limit", "--on"}, rec, {"pellora://limit/on"}},
      {{"limit", "--off"}, rec, {"pellora://limit/off"}},
      {{"full"}, rec, {"pellora://full"}},
      {{"open"}, rec, {"pellora://open"}},
      // Split as a shell splits words, with nothing expanded and no shell run.
      {{"full"}, rec + " --flag  $HOME ;", {"--flag", "$HOME", ";", "pellora://full"}},
      {{"full"}, rec + " 'two words' \"say \\\"hi\\\"\" back\\ slash", {"two words", "say \"hi\"", "back slash", "pellora://full"}},
      {{"full"}, rec + " '' \"*\" ~", {"", "*", "~", "pellora://full"}},
      // Appended, not prepended: GCC 12 takes "'" + std::string&& for an overlapping copy.
      {{"open"}, std::string("'").append(recorder_.string()).append("' --x"), {"--x", "pellora://open"}},
      {{"open"}, std::string("\"").append(recorder_.string()).append("\""), {"pellora://open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // Removed first so that a file left by an earlier case cannot pass for this one.
    fs::remove(recorded());
    std::vector<std::string> args{"press"};
    args.insert(args.end(), c.press.begin(), c.press.end());
    args.push_back("--open-with");
    args.push_back(c.handler);
    const hosttest::Outcome r = runAtHome(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Opening through a handler prints nothing on standard output; only --print does.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(recordedArgs(), c.expected);
  }
}

// SIGTERM that stops the program while a handler runs stops the handler too.
TEST_F(PressTest, SIGTERMIsPassedOnToTheHandler) {
  // The script sets its trap before it writes its PID to "started", so once that file has content
  // a TERM is sure to be caught; the trap writes TERM to "got" and kills the background sleep.
  const fs::path handler = scratch() / "waits";
  const fs::path started = scratch() / "started", got = scratch() / "got";
  std::ofstream(handler) << "#!/bin/sh\n"
                         << "trap 'echo TERM > \"" << got.string() << "\"; kill $child; exit 0' TERM\n"
                         << "sleep 60 & child=$!\n"
                         << "echo $$ > \"" << started.string() << "\"\n"
                         << "wait\n";
  fs::permissions(handler, fs::perms::owner_all);
  // Spawned directly rather than through runAtHome, because run waits for the program to exit and
  // this test needs its PID to signal it while the handler is still running.
  std::vector<std::string> all{PELLORA_WIDGETS_PROGRAM, "--home", home(), "press", "full",
                               "--open-with", handler.string()};
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  // Waits for a condition, not for a time: the handler says when it is ready.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The file can exist but still be empty between its creation and the echo's write, so its size
  // is checked too.
  while (!fs::exists(started) || fs::file_size(started) == 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the handler never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  // waitpid is retried when a signal interrupts it; any other error leaves status at 0.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The program itself must end by SIGTERM, not by a normal exit, while the handler records that
  // it was told to stop.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  std::ifstream in(got);
  std::string word;
  in >> word;
  EXPECT_EQ(word, "TERM") << "the handler was not told to stop";
}

// --print may come before or after the intent's arguments; with --json the URL is wrapped in an
// object that says it was not opened.
TEST_F(PressTest, PrintInsteadOfOpening) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  const Case cases[] = {
      {{"press", "limit", "--on", "--print"}, "pellora://limit/on\n"},
      {{"press", "--print", "limit", "--off"}, "pellora://limit/off\n"},
      {{"press", "full", "--print"}, "pellora://full\n"},
      {{"press", "open", "--print", "--json"}, "{\"url\":\"pellora://open\",\"opened\":false}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const hosttest::Outcome r = runAtHome(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // No case passes --open-with, and --print must not run any handler either, so argv.txt never
  // appears.
  EXPECT_FALSE(fs::exists(recorded()));
}

// A handler that exits non-zero, a missing path, an unknown program name and an intent refused on
// an older system all make the program exit 1.
TEST_F(PressTest, AHandlerThatCannotStartOrFailsIsAFailure) {
  const fs::path failing = scratch() / "fail";
  std::ofstream(failing) << "#!/bin/sh\nexit 4\n";
  fs::permissions(failing, fs::perms::owner_all);
  struct Case {
    std::vector<std::string> args;
    const char* messagePart;
  };
  const Case cases[] = {
      {{"press", "full", "--open-with", failing.string()}, "exit status 4"},
      {{"press", "open", "--open-with", (scratch() / "missing").string()}, "cannot start"},
      {{"press", "limit", "--on", "--open-with", "pellora-no-such-program"}, "cannot start"},
      {{"--os-version", "15.7", "press", "full", "--print"}, "not offered on system 15.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messagePart);
    const hosttest::Outcome r = runAtHome(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("pellora-widgets: ", 0), 0u) << r.err;
    // The only newline is the final character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
  }
}

}  // namespace
