// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.hpp"
#include "WatchProcess.hpp"

namespace {

namespace fs = std::filesystem;
using hosttest::WatchLine;
using hosttest::WatchProcess;

// Seconds in two hours, 2 × 3600. The dimming test expects a render to be dimmed exactly when the
// snapshot's age at that render is more than this.
constexpr double twoHours = 7200;

// Reads the whole file as raw bytes. For a file that cannot be opened, nothing is inserted, so the
// result is empty and isCompletePNG on it is false.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A whole PNG file: the signature at the start and the end chunk at the end.
bool isCompletePNG(const fs::path& p) {
  const std::string bytes = slurp(p);
  // The length is given as 8, so the constructor takes exactly these bytes from the literal.
  static const std::string signature("\x89PNG\r\n\x1a\n", 8);
  // The length of 12 is required because the literal begins with NUL bytes, where a constructor
  // without a length would stop.
  static const std::string end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
  // The file must be strictly longer than 8 + 12 = 20 bytes. A file cut off while it was being
  // written lacks the end bytes and fails.
  return bytes.size() > signature.size() + end.size() && bytes.starts_with(signature) &&
         bytes.ends_with(end);
}

// Top-level names only. A set makes the comparison ignore order and show any stray extra file.
// directory_iterator throws if the folder does not exist.
std::set<std::string> filesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

bool isRender(const WatchLine& l) { return l.event == "render"; }

// Adds the watch's own paths and arguments to HostTest, whose scratch(), home(), snapshot(),
// save() and runAtHome() these tests use.
class WatchTest : public hosttest::HostTest {
 protected:
  // RefusesWhatItCannotDo relies on this folder not existing after a refused start.
  fs::path out() const { return scratch() / "widgets"; }
  // The child's stderr goes here. It is truncated at each start, so a reused path begins empty for
  // each process.
  fs::path log() const { return scratch() / "watch.log"; }
  // The program with the test home, the clock at 2025-12-09T10:00:00Z and JSON log lines.
  std::vector<std::string> watchArgs(const std::vector<std::string>& more) const {
    // The options before "watch" are global. --json makes each log line a JSON object for
    // parseWatchLog, and a fixed --now gives every run the same starting clock.
    std::vector<std::string> args{"--home", home(), "--now", "2025-12-09T10:00:00Z", "--json",
                                  "watch", "-o", out().string()};
    // Per-test options go after -o, so each test only adds family, speed and stop conditions.
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The file that WatchFileEvents replaces or removes under the test home.
  fs::path snapshotFile() const {
    return fs::path(home()) / "Library/Application Support/Pellora/Widget/snapshot.json";
  }
};

TEST_F(WatchTest, RendersTheTwelveEntriesInOrderThenReloadsAtTheEnd) {
  // The first argument is the percent (see FileEventCase::percentWritten). The third is the age in
  // seconds at the start clock, as the dimming test's `updated` shows.
  const pellora::WidgetSnapshot s = snapshot(72, 80, 60);
  save(s);
  // At speed 3000 the 300 s between entries take 0.1 s of real time. --exit-after 13 is the 12
  // renders of the first timeline plus one of the second.
  WatchProcess watch(watchArgs({"--family", "small", "--speed", "3000", "--exit-after", "13"}),
                     log());
  ASSERT_EQ(watch.wait(), 0);
  const std::vector<WatchLine> lines = watch.lines();
  // 16 lines: the start reload, 12 renders, the end-of-timeline reload, one render of the new
  // timeline, and the stop.
  ASSERT_EQ(lines.size(), 16u) << slurp(log());

  EXPECT_EQ(lines[0].event, "reload");
  EXPECT_EQ(lines[0].why, "start");
  EXPECT_EQ(lines[0].entries, 12);
  EXPECT_EQ(lines[0].policy, "atEnd");
  EXPECT_TRUE(lines[0].snapshot);
  // The first render's date anchors the spacing. Entry i is at first + (i − 1) × 300, so entry 12
  // is at first + 3300.
  const double first = lines[1].date;
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const WatchLine& r = lines[i];
    EXPECT_EQ(r.event, "render");
    EXPECT_EQ(r.entry, i);
    EXPECT_EQ(r.of, 12);
    EXPECT_EQ(r.why, i == 1 ? "new timeline" : "entry date");
    EXPECT_DOUBLE_EQ(r.date, first + (i - 1) * 300.0);
    EXPECT_GE(r.time, r.date);  // never before its date
    EXPECT_TRUE(r.snapshot);
    // The percent is recomputed from the test's own snapshot at the entry's date, so the watch's
    // projection must match it exactly.
    EXPECT_EQ(r.percent, s.projectedPercent(pellora::dateFromSeconds(r.date)));
    EXPECT_EQ(r.files, std::vector<std::string>{"small.png"});
  }
  EXPECT_EQ(lines[13].event, "reload");
  EXPECT_EQ(lines[13].why, "end of timeline");
  // An atEnd reload comes no earlier than the last entry's date.
  EXPECT_GE(lines[13].time, lines[12].date);
  EXPECT_EQ(lines[14].event, "render");
  EXPECT_EQ(lines[14].entry, 1);
  EXPECT_EQ(lines[14].why, "new timeline");
  // Together with the next check, this bounds the second timeline's first date between the last
  // render's time and the reload's time.
  EXPECT_GE(lines[14].date, lines[12].time);  // the new timeline starts at the reload
  EXPECT_LE(lines[14].date, lines[13].time);
  EXPECT_EQ(lines[15].event, "stop");
  // The count covers renders across both timelines.
  EXPECT_EQ(lines[15].why, "13 renders done");

  // Only the small family was asked for, so exactly one picture exists, and it is whole.
  EXPECT_EQ(filesIn(out()), std::set<std::string>{"small.png"});
  EXPECT_TRUE(isCompletePNG(out() / "small.png"));
}

// Which change apply() makes to the snapshot or the folders above it.
enum class Change { replaceSnapshot, removeSnapshot, removeFolder };

// One row of WatchFileEvents. `name` becomes the test's name suffix.
struct FileEventCase {
  const char* name;
  bool snapshotAtStart;
  Change change;
  std::int64_t percentWritten;  // replaceSnapshot: the new snapshot's own percent
  const char* reloadWhy;        // part of the first reload's reason
  // Whether the render answering the change shows a snapshot or the empty state.
  bool snapshotAfter;
};

class WatchFileEvents : public WatchTest, public ::testing::WithParamInterface<FileEventCase> {
 protected:
  // removeFolder deletes the whole Library tree, so every folder above the snapshot goes too.
  void apply(const FileEventCase& c) const {
    switch (c.change) {
      case Change::replaceSnapshot: save(snapshot(c.percentWritten, 80, 60)); break;
      case Change::removeSnapshot: fs::remove(snapshotFile()); break;
      case Change::removeFolder: fs::remove_all(fs::path(home()) / "Library"); break;
    }
  }
};

// There is no --exit-after here, so the watch runs until SIGTERM. The answer must come within
// waitFor's default deadline.
TEST_P(WatchFileEvents, AnswersAtOnce) {
  const FileEventCase& c = GetParam();
  if (c.snapshotAtStart) save(snapshot(72, 80, 60));
  WatchProcess watch(watchArgs({"--family", "small"}), log());
  // The first render shows the watch is up before the change is made, so the change is seen as an
  // event.
  const auto start = watch.waitFor(isRender);
  ASSERT_TRUE(start) << slurp(log());
  EXPECT_EQ(start->back().snapshot, c.snapshotAtStart);

  apply(c);
  bool reloaded = false;
  // `reloaded` persists across calls, which works because waitFor feeds each line once, in order.
  // A render before the matching reload does not count.
  const auto after = watch.waitFor([&reloaded, &c](const WatchLine& l) {
    if (l.event == "reload" && l.why.find(c.reloadWhy) != std::string::npos) reloaded = true;
    // A writer that makes the folder first may be seen in two steps: the folder, then the file.
    return reloaded && l.event == "render" && l.snapshot == c.snapshotAfter;
  });
  ASSERT_TRUE(after) << slurp(log());
  const WatchLine& shown = after->back();
  EXPECT_EQ(shown.why, "new timeline");
  EXPECT_EQ(shown.snapshot, c.snapshotAfter);
  // For the removal rows percentWritten is 0 and no snapshot is shown, so the percent is checked
  // only when one is.
  if (c.snapshotAfter) {
    const pellora::WidgetSnapshot s = snapshot(c.percentWritten, 80, 60);
    EXPECT_EQ(shown.percent, s.projectedPercent(pellora::dateFromSeconds(shown.date)));
  }

  // SIGTERM is expected to end the watch with status 0, stop reason "SIGTERM" and the picture left
  // whole.
  watch.signal(SIGTERM);
  EXPECT_EQ(watch.wait(), 0);
  EXPECT_EQ(watch.lines().back().why, "SIGTERM");
  EXPECT_TRUE(isCompletePNG(out() / "small.png"));
}

// The third row starts with no folder at all, so its reload reason is "folder created" even though
// a snapshot is written.
const FileEventCase fileEventCases[] = {
    {"ReplacedSnapshotIsShown", true, Change::replaceSnapshot, 55, "snapshot.json replaced", true},
    {"RemovedSnapshotBringsTheEmptyState", true, Change::removeSnapshot, 0,
     "snapshot.json removed", false},
    {"SnapshotWrittenIntoAFolderThatWasMissing", false, Change::replaceSnapshot, 64,
     "folder created", true},
    {"RemovedFolderBringsTheEmptyState", true, Change::removeFolder, 0, "folder removed", false},
};

// gtest requires the row names to be unique and made of letters, digits and underscores, as these
// are.
INSTANTIATE_TEST_SUITE_P(Cases, WatchFileEvents, ::testing::ValuesIn(fileEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchTest, DimsTheEntryOnShowOnceItsSnapshotIsTwoHoursOld) {
  // Stale 90 s into the run: 4.5 s of real time at 20 times real time, room enough for a slow
  // first render (a sanitizer build).
  const double updated = hosttest::now - (twoHours - 90);
  // The snapshot is 7110 s old at the start clock, so it becomes stale 90 s into the run.
  save(snapshot(72, 80, twoHours - 90));
  // --until is 100 s after the start. At speed 20 that is 5 s of real time, so at least one render
  // past the 90 s mark comes before the end.
  WatchProcess watch(watchArgs({"--family", "small", "--speed", "20", "--until",
                                std::to_string(static_cast<long long>(hosttest::now + 100))}),
                     log());
  ASSERT_EQ(watch.wait(), 0);
  std::vector<WatchLine> renders = watch.lines();
  std::erase_if(renders, [](const WatchLine& l) { return !isRender(l); });
  ASSERT_GE(renders.size(), 2u) << slurp(log());
  for (const WatchLine& r : renders) {
    // For example, a render 95 s in sees an age of 7110 + 95 = 7205 > 7200, so it is dimmed. A
    // render at 0 s sees 7110, so it is not dimmed.
    EXPECT_EQ(r.dimmed, r.time - updated > twoHours) << "render at " << r.time;
  }
  EXPECT_FALSE(renders.front().dimmed);
  EXPECT_EQ(renders.back().why, "snapshot over two hours old");
  // The stale render redraws the entry on show rather than moving to the next one.
  EXPECT_EQ(renders.back().entry, renders.front().entry);  // the same entry, again
  EXPECT_TRUE(renders.back().dimmed);
  // The stop reason names the --until time, 100 s after the start clock.
  EXPECT_EQ(watch.lines().back().why, "until 2025-12-09T10:01:40Z reached");
}

TEST_F(WatchTest, SIGTERMWhileRenderingLeavesOnlyCompletePictures) {
  save(snapshot(72, 80, 60));
  // So fast that the loop renders all the time.
  WatchProcess watch(watchArgs({"--speed", "100000"}), log());
  int seen = 0;
  // ++seen counts renders, relying on waitFor passing each line once, so the signal follows the
  // third render.
  ASSERT_TRUE(watch.waitFor([&seen](const WatchLine& l) { return isRender(l) && ++seen == 3; }))
      << slurp(log());
  watch.signal(SIGTERM);
  EXPECT_EQ(watch.wait(), 0);
  const std::vector<WatchLine> lines = watch.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().event, "stop");
  EXPECT_EQ(lines.back().why, "SIGTERM");
  // Exactly three files: an interrupted write must leave no partial or extra file behind.
  EXPECT_EQ(filesIn(out()), (std::set<std::string>{"large.png", "medium.png", "small.png"}));
  for (const char* name : {"small.png", "medium.png", "large.png"}) {
    EXPECT_TRUE(isCompletePNG(out() / name)) << name;
  }
}

// nohup leaves SIGHUP ignored, a shell's background job SIGINT: the watch keeps them so, and
// stops on the next signal it does take.
TEST_F(WatchTest, SignalsIgnoredAtStartStayIgnored) {
  save(snapshot(72, 80, 60));
  // Each pass starts a new process with one signal inherited as ignored.
  for (int ignored : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(ignored);
    WatchProcess watch(watchArgs({"--family", "small", "--scale", "1"}), log(), {ignored});
    ASSERT_TRUE(watch.waitFor(isRender)) << slurp(log());
    // The ignored signal must not stop the watch, so the following SIGTERM is what the stop reason
    // names.
    watch.signal(ignored);
    watch.signal(SIGTERM);
    EXPECT_EQ(watch.wait(), 0);
    EXPECT_EQ(watch.lines().back().why, "SIGTERM") << slurp(log());
  }
}

// A render that cannot write is logged, tried again at the next wake-up rather than marked
// done, and makes the exit status 1.
TEST_F(WatchTest, FailedRendersAreRetriedAndMakeTheExitStatusOne) {
  save(snapshot(72, 80, 60));
  // Writing the picture fails because its path is a folder.
  fs::create_directories(out() / "small.png");  // a folder where the picture goes
  // At speed 600 the second entry is due 0.5 s later. --exit-after counts failed renders too, so
  // the run ends after two attempts.
  WatchProcess watch(watchArgs({"--family", "small", "--scale", "1", "--speed", "600", "--exit-after", "2"}),
                     log());
  EXPECT_EQ(watch.wait(), 1);
  std::vector<std::int64_t> entries;
  for (const WatchLine& l : watch.lines()) {
    if (isRender(l)) entries.push_back(l.entry);
  }
  // The first entry again when the loop wakes for the second's date: it was not done.
  EXPECT_EQ(entries, (std::vector<std::int64_t>{1, 1})) << slurp(log());
  EXPECT_EQ(watch.lines().back().why, "2 renders done (2 failed)");
  // The watch leaves the obstacle in place rather than removing it.
  EXPECT_TRUE(fs::is_directory(out() / "small.png"));
}

TEST_F(WatchTest, LogsAsTextForPeople) {
  save(snapshot(72, 80, 60));
  // Without --json the log is plain text on stderr, and nothing goes to stdout.
  const hosttest::Outcome r =
      runAtHome({"watch", "-o", out().string(), "--family", "small", "--appearance", "dark",
                 "--scale", "1", "--exit-after", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // Accepts any second from 0 to 9 with optional milliseconds, so a slow start still matches.
  const std::string time = R"(2025-12-09T10:00:0\d(\.\d{3})?Z)";
  // The last entry is 11 × 300 = 3300 s, 55 minutes, after the first. regex_match must cover the
  // whole of stderr, so the three lines are all there is.
  const std::regex expected(
      time + " reload: 12 entries from " + time + " to 2025-12-09T10:55:0\\d(\\.\\d{3})?Z, with a "
      "snapshot, asked again at the end, 2025-12-09T10:55:0\\d(\\.\\d{3})?Z; why: start\n" +
      time + " render: entry 1 of 12 \\(" + time + "\\), \\d+%, fresh, to small.png; why: new "
      "timeline\n" + time + " stop; why: 1 render done\n");
  EXPECT_TRUE(std::regex_match(r.err, expected)) << r.err;
  EXPECT_TRUE(isCompletePNG(out() / "small.png"));
}

TEST_F(WatchTest, RefusesWhatItCannotDo) {
  // A plain file where a folder is wanted makes both `-o file` and `-o file/sub` impossible to
  // create.
  std::ofstream(scratch() / "file") << "in the way";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // part of the one line on stderr
  };
  const std::string file = (scratch() / "file").string();
  const std::string dir = out().string();
  // Status 2 is for options refused before starting, and 1 for a folder that cannot be made.
  const Case cases[] = {
      {{"watch"}, 2, "watch: --output DIR is required"},
      {{"watch", "-o", dir, "--family", "huge"}, 2, "--family"},
      {{"watch", "-o", dir, "--appearance", "sepia"}, 2, "--appearance"},
      {{"watch", "-o", dir, "--speed", "0"}, 2, "\"0\" is not a speed above 0"},
      {{"watch", "-o", dir, "--speed", "-5"}, 2, "--speed"},
      {{"watch", "-o", dir, "--speed", "1e308"}, 2, "\"1e308\" is not a speed above 0 and up to 1000000"},
      {{"watch", "-o", dir, "--speed", "1000001"}, 2, "--speed"},
      {{"watch", "-o", dir, "--scale", "0"}, 2, "\"0\" is not a scale above 0 and up to 8"},
      {{"watch", "-o", dir, "--scale", "9"}, 2, "--scale"},
      {{"watch", "-o", dir, "--until", "soon"}, 2, "--until: \"soon\" is not a time"},
      {{"watch", "-o", dir, "--exit-after", "0"}, 2, "--exit-after"},
      {{"watch", "-o", file}, 1, "cannot create the output folder"},
      {{"watch", "-o", file + "/sub"}, 1, "cannot create the output folder"},
  };
  for (const Case& c : cases) {
    // The last argument tells the cases apart in a failure message.
    SCOPED_TRACE(c.args.back());
    const hosttest::Outcome r = runAtHome(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // Exactly one newline means the refusal is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The cases with a valid -o folder must refuse before creating it.
  EXPECT_FALSE(fs::exists(out()));
}

TEST_F(WatchTest, HelpShowsAnExample) {
  // --help needs no home, so the plain run is used.
  const hosttest::Outcome r = hosttest::run({"watch", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Examples:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("pellora-widgets watch -o"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--speed"), std::string::npos) << r.out;
}

}  // namespace
