// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramRun.hpp"

namespace {

using hosttest::run;

// Uses the shared host fixture only for its home() directory; the tests run the program directly.
class UsageTest : public hosttest::HostTest {};

// Each bad command line must exit with status 2 and write nothing to standard output. It must also
// write exactly one line to standard error, starting "pellora-widgets: " and using none of the
// argument parser's own wording.
TEST_F(UsageTest, BadUsageIsOneLineOfOursOnStandardErrorAndStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;  // the whole line, after "pellora-widgets: "
  };
  // The help hint names the command when one was given, so "--bogus timeline" points at "timeline
  // --help". Near-misses such as "rendr" and "--familly" get a suggestion. Cases that pass home()
  // use a real directory, so they get past --home checks to the later ones.
  const Case cases[] = {
      {{}, "no command given; the commands are demo, gallery, timeline, preview, placeholder, "
           "controls, press, render, tree, check, watch, window, tray or panel "
           "(see pellora-widgets --help)"},
      {{"--bogus"}, "unknown option \"--bogus\" (see pellora-widgets --help)"},
      {{"--bogus", "timeline"}, "unknown option \"--bogus\" (see pellora-widgets timeline --help)"},
      {{"frobnicate"}, "unknown command \"frobnicate\"; the commands are demo, gallery, timeline, "
                       "preview, placeholder, controls, press, render, tree, check, watch, "
                       "window, tray or panel (see pellora-widgets --help)"},
      {{"window", "--open-with", " "}, "--open-with: give a program to run, such as \"gio open\""},
      {{"tray", "--open-with", " "}, "--open-with: give a program to run, such as \"gio open\""},
      {{"tray", "--appearance", "grey"},
       "--appearance: \"grey\" is not one of light, dark (see pellora-widgets tray --help)"},
      {{"panel", "--format", "json"},
       "--format: \"json\" is not one of text, waybar (see pellora-widgets panel --help)"},
      {{"rendr"}, "unknown command \"rendr\"; did you mean render? (see pellora-widgets --help)"},
      {{"press", "sideways"}, "unknown command \"sideways\"; the commands are limit, full or open "
                              "(see pellora-widgets press --help)"},
      {{"press"}, "press needs a command: limit, full or open (see pellora-widgets press --help)"},
      {{"render", "small", "--familly"}, "unknown option \"--familly\"; did you mean --family? (see "
                                         "pellora-widgets render --help)"},
      {{"timeline", "extra"}, "unexpected argument \"extra\" (see pellora-widgets timeline --help)"},
      {{"timeline", "--colour"}, "unknown option \"--colour\" (see pellora-widgets timeline --help)"},
      {{"--home"}, "--home needs a value: DIR (see pellora-widgets --help)"},
      {{"timeline", "--now"}, "--now needs a value: TIME (see pellora-widgets timeline --help)"},
      {{"render", "--family"}, "--family needs a value: small|medium|large|all (see pellora-widgets "
                               "render --help)"},
      {{"render", "--entry", "-1"}, "--entry: \"-1\" is not an entry number, a whole number from 0 "
                                    "(see pellora-widgets render --help)"},
      {{"render", "--entry", "1.5"}, "--entry: \"1.5\" is not an entry number, a whole number from "
                                     "0 (see pellora-widgets render --help)"},
      {{"render", "--family", "tiny"}, "--family: \"tiny\" is not one of small, medium, large, all "
                                       "(see pellora-widgets render --help)"},
      {{"watch", "-o", "w", "--exit-after", "0"}, "--exit-after: \"0\" is not a number of renders "
                                                  "from 1 (see pellora-widgets watch --help)"},
      {{"watch", "--family", "all"}, "watch: --output DIR is required (see pellora-widgets watch "
                                     "--help)"},
      {{"check"}, "check: FILE is required (see pellora-widgets check --help)"},
      {{"check", "a.json", "b.json"}, "unexpected argument \"b.json\" (see pellora-widgets check "
                                      "--help)"},
      {{"--now", "yesterday", "timeline"}, "--now: \"yesterday\" is not a time: seconds since 1970, "
                                           "or a date and time with a zone such as "
                                           "2025-12-09T10:00:00Z (see pellora-widgets timeline --help)"},
      {{"--now", "2025-12-09T10:00:00", "timeline"}, "--now: \"2025-12-09T10:00:00\" is not a time: "
                                                     "seconds since 1970, or a date and time with a "
                                                     "zone such as 2025-12-09T10:00:00Z (see "
                                                     "pellora-widgets timeline --help)"},
      {{"--os-version", "26.x", "gallery"}, "--os-version: \"26.x\" is not a version such as 26.0 or "
                                            "15.7 (see pellora-widgets gallery --help)"},
      {{"--home", "/nonexistent/pellora", "gallery"}, "--home: \"/nonexistent/pellora\" is not a "
                                                      "directory (see pellora-widgets gallery --help)"},
      {{"press", "limit", "--on", "--off", "--print"}, "--on and --off cannot be given together (see "
                                                       "pellora-widgets press limit --help)"},
      {{"press", "full", "--print", "--open-with", "echo"}, "--open-with and --print cannot be given "
                                                            "together (see pellora-widgets press full "
                                                            "--help)"},
      {{"render", "--state", "on"}, "--state needs --control (see pellora-widgets render --help)"},
      {{"press", "limit", "--print", "--home", home()}, "press limit: give --on or --off"},
      {{"press", "full", "--open-with", "   ", "--home", home()}, "--open-with: give a program to run, such as \"gio "
                                               "open\""},
      {{"press", "full", "--open-with", "'unclosed", "--home", home()}, "--open-with: a single quote at character 1 is "
                                                      "not closed"},
  };
  // The parser's own words, which must never reach the user.
  const char* const foreign[] = {"The following arguments", "required but received", "Expected",
                                 "not in range", "excludes", "requires", "REQUIRED", "18446744073709551615",
                                 "Could not convert", "not an allowed value", "Check "};
  for (const Case& c : cases) {
    std::string shown;
    // Joins the arguments with spaces, leaving a trailing space, so a failure report shows which
    // command line failed.
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    // Uses run and not runAtHome, so no home is given unless the case passes --home itself.
    const hosttest::Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2);
    // The whole of standard error is compared, so a second line or a missing newline also fails.
    EXPECT_EQ(r.err, std::string("pellora-widgets: ") + c.message + "\n");
    // Each foreign phrase is checked on its own, so the report names the phrase that leaked
    // through.
    for (const char* words : foreign) EXPECT_EQ(r.err.find(words), std::string::npos) << words;
    // Usage errors go to standard error only.
    EXPECT_EQ(r.out, "");
  }
}

// The program and each listed command print help with "Usage:", an example, and the program name
// followed by a space.
TEST_F(UsageTest, HelpForTheProgramAndEachCommandHasAnExample) {
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},          {"demo", "--help"},         {"gallery", "--help"},
      {"timeline", "--help"}, {"preview", "--help"},   {"placeholder", "--help"},
      {"controls", "--help"}, {"press", "--help"},     {"press", "limit", "--help"},
      {"press", "full", "--help"}, {"press", "open", "--help"},
  };
  for (const auto& args : cases) {
    // Labels a failure with the command and, when present, its subcommand, such as "press limit".
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    const hosttest::Outcome r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Usage:"), std::string::npos);
    EXPECT_NE(r.out.find("Example"), std::string::npos);
    EXPECT_NE(r.out.find("pellora-widgets "), std::string::npos);
    // Help is printed on standard output with status 0, and standard error stays empty.
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

TEST_F(UsageTest, VersionNamesTheProgram) {
  const hosttest::Outcome r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  // rfind at position 0 checks that the output begins with the program name and a space.
  EXPECT_EQ(r.out.rfind("pellora-widgets ", 0), 0u) << r.out;
}

TEST_F(UsageTest, GlobalOptionsMayStandBeforeOrAfterTheCommand) {
  // --now 0 fixes the time, so the two runs produce the same output and can be compared byte for
  // byte.
  const hosttest::Outcome before = run({"--home", home(), "--json", "--now", "0", "timeline"});
  const hosttest::Outcome after = run({"timeline", "--json", "--home", home(), "--now", "0"});
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(before.out, after.out);
  // Starts with '{', so --json took effect wherever it stood.
  EXPECT_EQ(before.out.front(), '{');
}

}  // namespace
