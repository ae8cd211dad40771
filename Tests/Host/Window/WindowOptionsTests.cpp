// SPDX-License-Identifier: MIT
// The window program receives the command's options again: what the command writes, the
// window program's parser reads back the same.
#include <CLI/CLI.hpp>

#include <gtest/gtest.h>

#include "Host/Command.hpp"
#include "Host/Window/WindowOptions.hpp"

namespace host {
namespace {

// Both option sets that one parse fills, kept together so that a round trip can be compared field
// by field.
struct Parsed {
  GlobalOptions global;
  WindowOptions window;
};

// Parses as the program does: the window subcommand under the global options, with fallthrough so
// that global options given after "window" still reach the parent. CLI11's vector form of parse
// takes the arguments last first, hence the reverse.
Parsed parse(std::vector<std::string> args) {
  CLI::App program;
  program.fallthrough();
  Parsed p;
  addGlobalOptions(program, p.global);
  addWindowOptions(*program.add_subcommand(windowCommandName), p.window);
  std::reverse(args.begin(), args.end());
  program.parse(args);
  return p;
}

TEST(WindowOptions, ArePassedOnUnchanged) {
  const std::vector<std::string> cases[] = {
      {"window"},
      {"--json", "window", "--family", "large", "--placeholder", "--controls", "--above"},
      {"--home", "/tmp", "--now", "2025-12-09T10:00:00.25Z", "--os-version", "15.4", "window",
       "--below", "--appearance", "dark", "--scale", "1.25", "--open-with", "gio open"},
      {"window", "--monitor", "HDMI-1", "--type", "dock"},
      {"window", "--monitor", "0", "--type", "desktop"},
  };
  for (const auto& args : cases) {
    const Parsed first = parse(args);
    // The arguments that windowArguments builds from the first parse must read back to the same
    // value of every option, whether that option was set or left at its default.
    const Parsed again = parse(windowArguments(first.global, first.window));
    EXPECT_EQ(again.global.home, first.global.home);
    EXPECT_EQ(again.global.now, first.global.now);
    EXPECT_EQ(again.global.osVersion.text(), first.global.osVersion.text());
    EXPECT_EQ(again.global.json, first.global.json);
    EXPECT_EQ(again.window.family, first.window.family);
    EXPECT_EQ(again.window.placeholder, first.window.placeholder);
    EXPECT_EQ(again.window.controls, first.window.controls);
    EXPECT_EQ(again.window.above, first.window.above);
    EXPECT_EQ(again.window.appearance, first.window.appearance);
    EXPECT_EQ(again.window.scale, first.window.scale);
    EXPECT_EQ(again.window.openWith, first.window.openWith);
    EXPECT_EQ(again.window.monitor, first.window.monitor);
    EXPECT_EQ(again.window.type, first.window.type);
  }
}

// openWithWords splits on runs of blanks and keeps single-quoted text as one word. Text of blanks
// only, or an unclosed quote, is a usage error, while a default WindowOptions gives no words.
TEST(WindowOptions, RefuseAnEmptyOpener) {
  WindowOptions blank;
  blank.openWith = "  ";
  EXPECT_THROW(openWithWords(blank), UsageError);
  WindowOptions given;
  given.openWith = "gio  open 'a b'";
  EXPECT_EQ(openWithWords(given), (std::vector<std::string>{"gio", "open", "a b"}));
  WindowOptions unclosed;
  unclosed.openWith = "gio 'open";
  EXPECT_THROW(openWithWords(unclosed), UsageError);
  EXPECT_TRUE(openWithWords(WindowOptions{}).empty());
}

}  // namespace
}  // namespace host
