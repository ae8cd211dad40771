// SPDX-License-Identifier: MIT
// What the program writes to standard output: a write that fails is named in one line, and
// every --json output is one valid UTF-8 JSON object, whatever bytes a file name holds and
// whatever a URL handler prints.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PelloraShared/SnapshotJSON.hpp"
#include "ProgramRun.hpp"

namespace {

namespace fs = std::filesystem;

// Fixture with two helpers on top of hosttest::HostTest: one writes a snapshot file into the
// scratch folder, and one puts the test's home and a fixed clock ahead of a command's arguments.
class StandardOutputTest : public hosttest::HostTest {
 protected:
  // Writes the binary encoding of snapshot(72, 80, 0) under `name` in the scratch folder and
  // returns the path as a string, so any raw byte in `name` reaches the program unchanged.
  std::string validFile(const std::string& name) const {
    const fs::path p = scratch() / name;
    std::ofstream(p, std::ios::binary) << pellora::encodeSnapshot(snapshot(72, 80, 0));
    return p.string();
  }
  // Puts --home and a fixed --now ahead of `args`, so every run reads the test's home and sees the
  // same instant; for example, {"check"} becomes {"--home", home(), "--now", <instant>, "check"}.
  std::vector<std::string> atHome(std::vector<std::string> args) const {
    std::vector<std::string> all{"--home", home(), "--now", "2025-12-09T10:00:00Z"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
  }
};

// Runs each of the 14 commands under each of the 2 failures, 28 runs in all. Each run must exit
// with status 1 and write exactly one line to standard error naming the cause.
TEST_F(StandardOutputTest, AWriteThatFailsIsNamedInOneLine) {
  // Saves a snapshot first, so commands that read one find one.
  save(snapshot(72, 80, 0));
  const std::vector<std::vector<std::string>> commands = {
      {"timeline", "--json"},
      {"timeline"},
      {"gallery"},
      {"controls", "--json"},
      {"placeholder"},
      {"tree", "--placeholder"},
      {"tree", "--placeholder", "--layout", "--json"},
      {"render", "--placeholder", "-o", (scratch() / "p.png").string()},
      {"check", validFile("good.json")},
      {"check", "--json", validFile("good.json")},
      {"press", "full", "--print"},
      {"--help"},
      {"render", "--help"},
      {"--version"},
  };
  // One way of making standard output fail: the run options that set it up, an optional argv run
  // in place of the program, and the error text expected at the end of the message.
  struct Failure {
    const char* how;
    hosttest::RunOptions options;
    std::vector<std::string> wrapper;  // runs the program with SIGPIPE ignored
    const char* cause;
  };
  hosttest::RunOptions readOnly;
  readOnly.outputReadOnly = true;
  hosttest::RunOptions closedPipe;
  closedPipe.outputClosedPipe = true;
  // The wrapper shell ignores SIGPIPE and then execs the program, passing the program path as $0
  // and the rest as $@. Without it, a write to the closed pipe would end the program by signal,
  // before it could print its own message.
  const Failure failures[] = {
      {"output open for reading only", readOnly, {}, "Bad file descriptor"},
      // A reader that went away, with SIGPIPE ignored (as some shells and services start us).
      {"closed pipe", closedPipe, {"/bin/sh", "-c", "trap '' PIPE; exec \"$0\" \"$@\"", PELLORA_WIDGETS_PROGRAM},
       "Broken pipe"},
  };
  for (const Failure& f : failures) {
    for (const auto& command : commands) {
      std::string shown = f.how;
      for (const std::string& a : command) shown += " " + a;
      SCOPED_TRACE(shown);
      // With a wrapper, argv starts with the shell and its script, and the program path comes in
      // as $0. Without one, argv starts with the program itself.
      std::vector<std::string> argv = f.wrapper.empty() ? std::vector<std::string>{PELLORA_WIDGETS_PROGRAM} : f.wrapper;
      const std::vector<std::string> args = atHome(command);
      argv.insert(argv.end(), args.begin(), args.end());
      const hosttest::Outcome r = hosttest::runArgv(argv, f.options);
      EXPECT_EQ(r.status, 1);
      // All of standard error must match, so a second line or a missing newline fails the run.
      EXPECT_EQ(r.err, std::string("pellora-widgets: cannot write to standard output: ") + f.cause + "\n");
    }
  }
}

// Each case passes a path holding a byte that is not valid UTF-8. The --json output must parse,
// and the field named by the case must contain the sequence searched for below.
TEST_F(StandardOutputTest, JSONOutputIsValidUTF8WhateverTheFileNamesHold) {
  // 0xFF can never appear in valid UTF-8, so this name cannot pass through into the output as it
  // is.
  const std::string badName = "bad\xff" "name.json";
  const std::string valid = validFile(badName);
  // A file holding only an opening brace, named with another invalid byte, for the case that
  // expects status 1.
  std::ofstream(scratch() / "truncated\xfe.json") << "{";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* field;  // holds the name
  };
  // Statuses 0, 1 and 2 cover a valid file, a truncated one and one that does not exist. The
  // render case reports its name under "files" instead of "file".
  const Case cases[] = {
      {{"check", valid}, 0, "file"},
      {{"check", (scratch() / "truncated\xfe.json").string()}, 1, "file"},
      {{"check", (scratch() / "missing\xff.json").string()}, 2, "file"},
      {{"render", "--placeholder", "-o", (scratch() / "pic\xff.png").string()}, 0, "files"},
  };
  for (const Case& c : cases) {
    // The last argument of each case is the path, so the trace names the file under test.
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const hosttest::Outcome r = hosttest::run(atHome(args));
    EXPECT_EQ(r.status, c.status) << r.err;
    simdjson::dom::parser parser;
    simdjson::dom::element parsed;
    // The ASSERT ends this case if simdjson rejects the output. simdjson also validates UTF-8, so
    // a raw invalid byte copied into the output would fail here.
    ASSERT_EQ(parser.parse(r.out).get(parsed), simdjson::SUCCESS) << r.out;
    // Minifying turns the field back into JSON text, so the search works whether the field is a
    // string or an array of strings.
    EXPECT_NE(simdjson::minify(parsed[c.field]).find("\xEF\xBF\xBD"), std::string::npos) << r.out;
  }
}

// The handler is echo. If its text reached standard output it would break the JSON, so the test
// expects the JSON object alone on standard output and the handler's line on standard error.
TEST_F(StandardOutputTest, AHandlersOutputStaysOffOurs) {
  const hosttest::Outcome r = hosttest::run(atHome({"--json", "press", "full", "--open-with", "echo handler says"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "{\"url\":\"pellora://full\",\"opened\":true}\n");
  EXPECT_EQ(r.err, "handler says pellora://full\n");
}

}  // namespace
