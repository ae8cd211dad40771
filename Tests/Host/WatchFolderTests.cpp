// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Host/Watch/WatchFolder.hpp"

namespace {

namespace fs = std::filesystem;
using host::watch::FolderWatch;

// Operations on a temporary root, each done completely before the watch is read, so its
// events are all queued by then.
using Operation = std::function<void(const fs::path& root)>;

// Relative to each test's root. The watched snapshot lives three folders down.
const fs::path target = "Library/App/Widget";

// Writes under a temporary name in the same folder, then renames it over the file, so the file is
// swapped in one step. The temporary name is also a file the watch sees in that folder.
void writeReplacing(const fs::path& file, const std::string& text) {
  const fs::path temp = file.parent_path() / ".writing";
  std::ofstream(temp) << text;
  fs::rename(temp, file);
}

// Only the parents are made. Cases using this expect no report yet.
const Operation makeParents = [](const fs::path& root) {
  fs::create_directories(root / "Library/App");
};
const Operation makeFolder = [](const fs::path& root) { fs::create_directories(root / target); };
const Operation replaceFile = [](const fs::path& root) {
  writeReplacing(root / target / "snapshot.json", "{}");
};
const Operation writeInPlace = [](const fs::path& root) {
  // Truncates and rewrites the existing file, which is reported as "written" rather than
  // "replaced".
  std::ofstream(root / target / "snapshot.json", std::ios::trunc) << "{\"x\":1}";
};
const Operation replaceOtherFile = [](const fs::path& root) {
  writeReplacing(root / target / "other.json", "{}");
};
const Operation lockFile = [](const fs::path& root) {
  // Removes all permission bits. TearDown gives them back.
  fs::permissions(root / target / "snapshot.json", fs::perms::none);
};
const Operation removeFile = [](const fs::path& root) {
  fs::remove(root / target / "snapshot.json");
};
const Operation removeTree = [](const fs::path& root) { fs::remove_all(root / "Library"); };
const Operation makeFolderWithFile = [](const fs::path& root) {
  fs::create_directories(root / target);
  writeReplacing(root / target / "snapshot.json", "{}");
};
const Operation moveFolderAway = [](const fs::path& root) {
  fs::rename(root / target, root / "Library/App/Widget.old");
};
const Operation moveFolderBack = [](const fs::path& root) {
  fs::rename(root / "Library/App/Widget.old", root / target);
};
const Operation moveParentAway = [](const fs::path& root) {
  fs::rename(root / "Library/App", root / "App.old");
};
const Operation writeInMovedFolder = [](const fs::path& root) {
  // A write into a folder no longer at the watched path. The case using it expects no report.
  writeReplacing(root / "App.old/Widget/snapshot.json", "{}");
};
const Operation moveGrandparentAway = [](const fs::path& root) {
  fs::rename(root / "Library", root / "Library.old");
};
// Builds a complete tree elsewhere and renames it into place, so the folder and the file appear in
// one step.
const Operation moveTreeIn = [](const fs::path& root) {
  fs::create_directories(root / "New/App/Widget");
  writeReplacing(root / "New/App/Widget/snapshot.json", "{}");
  fs::rename(root / "New", root / "Library");
};

// `reported` is compared with the watch's next report after the operation.
struct Step {
  Operation operation;
  // What the watch reports after it; empty: nothing yet (the next step's report would show
  // anything that this one reported wrongly).
  std::string reported;
};

struct Case {
  const char* name;
  std::vector<Operation> before;  // done before the watch starts
  std::vector<Step> steps;
  // Empty means the root itself is watched, because no folder of the path exists yet.
  std::string watchedAtStart;     // relative to the root
};

// The next report, waiting for it at most `deadline` (generous: events arrive at once).
std::optional<std::string> nextReport(FolderWatch& watch, std::chrono::milliseconds deadline) {
  // Polls in 100 ms slices until the deadline. A wake-up whose readChanges gives nothing keeps
  // polling rather than returning.
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    pollfd fd{watch.fd(), POLLIN, 0};
    if (::poll(&fd, 1, 100) > 0) {
      if (std::optional<std::string> changes = watch.readChanges()) return changes;
    }
  }
  return std::nullopt;
}

class FolderWatchSteps : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so `pattern` then holds the new folder's path. A failed
    // ASSERT in SetUp stops the test.
    std::string pattern = (fs::temp_directory_path() / "pellora-watch-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // Restores permissions that lockFile removed. The error code is ignored when the file is not
    // there.
    fs::permissions(root_ / target / "snapshot.json", fs::perms::owner_all, ec);
    fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_P(FolderWatchSteps, ReportsWhatHappensToTheFile) {
  const Case& c = GetParam();
  for (const Operation& op : c.before) op(root_);
  // The target is given with a trailing separator.
  FolderWatch watch(root_ / target / "", "snapshot.json");
  EXPECT_EQ(watch.watched(), c.watchedAtStart.empty() ? root_ : root_ / c.watchedAtStart);
  int number = 0;
  for (const Step& step : c.steps) {
    SCOPED_TRACE("step " + std::to_string(++number));
    step.operation(root_);
    if (step.reported.empty()) continue;
    // A missing report compares as "(nothing)", which keeps the failure message readable.
    EXPECT_EQ(nextReport(watch, std::chrono::seconds(10)).value_or("(nothing)"), step.reported);
  }
  // After all steps, the watch must be on the target exactly when that folder exists.
  EXPECT_EQ(watch.watchingTarget(), fs::is_directory(root_ / target));
}

// In FolderAppearsLater, removing the tree gives one report with both changes. Making the folder
// with its file then reports only the folder.
const Case cases[] = {
    {"FileInAnExistingFolder",
     {makeFolder},
     {{replaceFile, "snapshot.json created"},
      {replaceFile, "snapshot.json replaced"},
      {writeInPlace, "snapshot.json written"},
      {replaceOtherFile, ""},
      {lockFile, "snapshot.json permissions changed"},
      {removeFile, "snapshot.json removed"}},
     "Library/App/Widget"},
    {"FolderAppearsLater",
     {},
     {{makeParents, ""},
      {makeFolder, "folder created"},
      {replaceFile, "snapshot.json created"},
      {removeTree, "snapshot.json removed, folder removed"},
      {makeFolderWithFile, "folder created"},
      {removeFile, "snapshot.json removed"}},
     ""},
    {"FolderMovedAwayAndBack",
     {makeFolderWithFile},
     {{moveFolderAway, "folder removed"},
      {moveFolderBack, "folder created"},
      {removeFile, "snapshot.json removed"}},
     "Library/App/Widget"},
    // The path is followed, not the folder that had it: writes into the folder moved away are
    // not the snapshot's, and the folder made again at the path is watched.
    {"ParentMovedAwayAndMadeAgain",
     {makeFolderWithFile},
     {{moveParentAway, "folder removed"},
      {writeInMovedFolder, ""},
      {makeFolderWithFile, "folder created"},
      {replaceFile, "snapshot.json replaced"}},
     "Library/App/Widget"},
    {"GrandparentMovedAwayAndAnotherTreeMovedIn",
     {makeFolderWithFile},
     {{moveGrandparentAway, "folder removed"},
      {moveTreeIn, "folder created"},
      {replaceFile, "snapshot.json replaced"}},
     "Library/App/Widget"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FolderWatchSteps, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
