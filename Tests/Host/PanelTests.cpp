// SPDX-License-Identifier: MIT
// `panel`: the status-bar line of the entry on show, as text and as waybar's JSON; with
// --follow, a line for each change and none between; and the README's bar snippets as printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Host/EntrySummary.hpp"
#include "ProgramRun.hpp"
#include "WatchProcess.hpp"

namespace {

namespace fs = std::filesystem;
using Mode = pellora::WidgetSnapshot::Mode;

struct PanelTest : hosttest::HostTest {
  // `panel --follow` with `options`, its lines going to a file.
  std::unique_ptr<hosttest::WatchProcess> follow(const std::vector<std::string>& options) const {
    std::vector<std::string> args{"--home", home(), "--now", "2025-12-09T10:00:00Z", "panel", "--follow"};
    args.insert(args.end(), options.begin(), options.end());
    return std::make_unique<hosttest::WatchProcess>(args, scratch() / "panel.log",
                                                    std::vector<int>{}, scratch() / "panel.out");
  }
};

std::size_t lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST_F(PanelTest, PrintsTheEntryOnShowAsTextAndForWaybar) {
  struct Case {
    const char* what;
    Mode mode;
    std::int64_t percent, limit;
    std::optional<std::int64_t> minutes;
    double secondsAgo;
    const char* text;
    const char* waybar;
  };
  const Case cases[] = {
      {"on battery, five minutes on", Mode::onBattery, 72, 80, 320, 300, "71% · 5h 15m left",
       R"({"text":"71% · 5h 15m left","tooltip":"71% · On battery · 5h 15m left","class":"onBattery","percentage":71})"},
      {"charging to the limit", Mode::charging, 50, 80, 95, 0, "50% · 80% in 1h 35m",
       R"({"text":"50% · 80% in 1h 35m","tooltip":"50% · Charging · 80% in 1h 35m","class":"charging","percentage":50})"},
      {"held", Mode::held, 80, 80, std::nullopt, 0, "80% · On power adapter",
       R"({"text":"80% · On power adapter","tooltip":"80% · Held at 80% · On power adapter","class":"held","percentage":80})"},
      {"full", Mode::full, 100, 100, std::nullopt, 0, "100% · On power adapter",
       R"({"text":"100% · On power adapter","tooltip":"100% · Charged · On power adapter","class":"full","percentage":100})"},
      {"sailing", Mode::sailing, 78, 80, std::nullopt, 0, "78% · On power adapter",
       R"({"text":"78% · On power adapter","tooltip":"78% · Paused at limit · On power adapter","class":"sailing","percentage":78})"},
      {"no estimate yet", Mode::onBattery, 40, 80, std::nullopt, 0, "40% · Estimating…",
       R"({"text":"40% · Estimating…","tooltip":"40% · On battery · Estimating…","class":"onBattery","percentage":40})"},
      {"past its estimate", Mode::onBattery, 5, 80, 3, 600, "0% · 0m left",
       R"({"text":"0% · 0m left","tooltip":"0% · On battery · 0m left","class":"onBattery","percentage":0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pellora::WidgetSnapshot s = snapshot(c.percent, c.limit, c.secondsAgo);
    s.mode = c.mode;
    s.minutesLeft = c.minutes;
    save(s);
    const hosttest::Outcome text = runAtHome({"panel"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, std::string(c.text) + "\n");
    const hosttest::Outcome waybar = runAtHome({"panel", "--format", "waybar"});
    EXPECT_EQ(waybar.status, 0) << waybar.err;
    EXPECT_EQ(waybar.out, std::string(c.waybar) + "\n");
  }
}

TEST_F(PanelTest, WithoutASnapshotTheEmptyStatesWords) {
  EXPECT_EQ(runAtHome({"panel"}).out, "Open Pellora to start\n");
  EXPECT_EQ(runAtHome({"panel", "--format", "waybar"}).out,
            R"({"text":"Open Pellora to start","tooltip":"Open Pellora to start","class":"empty"})" "\n");
}

TEST_F(PanelTest, MinutesLeftCountDownToTheEntrysDate) {
  struct Case {
    std::optional<std::int64_t> minutes;
    double minutesLater;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {320, 5, 315},  {320, 4.4, 316}, {320, 4.5, 315},  // whole minutes, halves up
      {3, 10, 0},                                          // never below 0
      {320, -30, 320},                                     // a snapshot from the future
      {std::nullopt, 5, std::nullopt}, {0, 5, 0}, {-4, 5, -4},  // nothing to count down
  };
  for (const Case& c : cases) {
    pellora::WidgetSnapshot s = snapshot(50, 80, 0);
    s.minutesLeft = c.minutes;
    const pellora::Date at = s.updated + pellora::Seconds{c.minutesLater * 60};
    EXPECT_EQ(host::minutesLeftAt(s, at), c.expected) << c.minutesLater;
  }
}

// A new line when what it says changes, none when the snapshot is written again the same.
TEST_F(PanelTest, FollowPrintsALineForEachChangeAndNothingBetween) {
  save(snapshot(72, 80, 0));
  auto panel = follow({"--format", "waybar"});
  EXPECT_TRUE(panel->waitUntil([&] { return lineCount(panel->outputText()) == 1; }));
  save(snapshot(72, 80, 0));  // the same again
  save(snapshot(60, 80, 0));
  EXPECT_TRUE(panel->waitUntil([&] { return lineCount(panel->outputText()) >= 2; }));
  fs::remove(home() + "/Library/Application Support/Pellora/Widget/snapshot.json");
  EXPECT_TRUE(panel->waitUntil([&] { return lineCount(panel->outputText()) >= 3; }));
  panel->signal(SIGTERM);
  EXPECT_EQ(panel->wait(), 0);
  EXPECT_EQ(panel->outputText(),
            R"({"text":"72% · 5h 20m left","tooltip":"72% · On battery · 5h 20m left","class":"onBattery","percentage":72})" "\n"
            R"({"text":"60% · 5h 20m left","tooltip":"60% · On battery · 5h 20m left","class":"onBattery","percentage":60})" "\n"
            R"({"text":"Open Pellora to start","tooltip":"Open Pellora to start","class":"empty"})" "\n");
  EXPECT_EQ(panel->logText(), "");
}

// A bar that went away: the line cannot be written, and --follow ends at once, with the write
// error, rather than staying on unread.
TEST_F(PanelTest, FollowEndsWhenTheBarIsGone) {
  save(snapshot(72, 80, 0));
  hosttest::RunOptions gone;
  gone.outputClosedPipe = true;
  const hosttest::Outcome r = hosttest::run({"--home", home(), "panel", "--follow"}, gone);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "pellora-widgets: cannot write to standard output: Broken pipe\n");
}

// The README's snippets for waybar, polybar and i3blocks: the command each bar runs works as
// that bar reads it (waybar: JSON lines; the others: text lines, kept running).
TEST_F(PanelTest, TheReadmesStatusBarSnippetsWork) {
  std::ifstream in(fs::path(PELLORA_SOURCE_DIR) / "README.md");
  std::map<std::string, std::string> blocks;  // by the bar's name in the info string
  std::string bar;
  for (std::string line; std::getline(in, line);) {
    if (bar.empty()) {
      for (const char* fence : {"```json waybar", "```ini polybar", "```ini i3blocks"}) {
        if (line == fence) bar = line.substr(line.find(' ') + 1);
      }
    } else if (line == "```") {
      bar.clear();
    } else {
      blocks[bar] += line + "\n";
    }
  }
  struct Case {
    const char* bar;
    const char* command;  // what stands before the command in its line
    const char* commandEnd;  // and what ends it
    const char* keeps;    // what tells the bar to read lines as they come
    const char* firstLine;
  };
  const Case cases[] = {
      {"waybar", "\"exec\": \"", "\"", R"("return-type": "json")",
       R"({"text":"72% · 5h 20m left","tooltip":"72% · On battery · 5h 20m left","class":"onBattery","percentage":72})"},
      {"polybar", "exec = ", "\n", "tail = true", "72% · 5h 20m left"},
      {"i3blocks", "command=", "\n", "interval=persist", "72% · 5h 20m left"},
  };
  save(snapshot(72, 80, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    ASSERT_TRUE(blocks.count(c.bar)) << "no ```… " << c.bar << " block in the README";
    const std::string& block = blocks[c.bar];
    EXPECT_NE(block.find(c.keeps), std::string::npos) << block;
    const std::size_t start = block.find(c.command);
    ASSERT_NE(start, std::string::npos) << block;
    const std::size_t from = start + std::strlen(c.command);
    const std::string command = block.substr(from, block.find(c.commandEnd, from) - from);
    std::istringstream words(command);
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.front(), "pellora-widgets");
    args.erase(args.begin());
    args.insert(args.end(), {"--home", home(), "--now", "2025-12-09T10:00:00Z"});
    hosttest::WatchProcess panel(args, scratch() / "bar.log", {}, scratch() / "bar.out");
    EXPECT_TRUE(panel.waitUntil([&] { return lineCount(panel.outputText()) == 1; }));
    EXPECT_TRUE(panel.running()) << "a bar's command stays, for the next change";
    panel.signal(SIGTERM);
    EXPECT_EQ(panel.wait(), 0);
    EXPECT_EQ(panel.outputText(), std::string(c.firstLine) + "\n");
  }
}

}  // namespace
