// SPDX-License-Identifier: MIT
// A writer killed with SIGKILL at random moments of its saves: the file must always be the
// old snapshot or the new one, byte for byte, and the temporary file a killed writer leaves
// behind must be removed by the next successful save.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include <gtest/gtest.h>

#include "Tests/Fault/ChildProcess.hpp"
#include "Tests/Fault/NumberedSnapshots.hpp"
#include "Tests/Support/TempHome.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int rounds = 200;

// A kill does not lose what the page cache holds, so the sync that makes a disk slow adds
// nothing here: tmpfs, where a save takes tens of microseconds, keeps 200 rounds short.
fs::path scratchRoot() { return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path(); }

TEST(KilledWriter, LeavesTheOldOrTheNewFileAndItsLeftoversAreRemoved) {
  const faulttest::ScratchFolder scratch(scratchRoot());
  const fs::path file = scratch.path() / "snapshot.json";
  std::int64_t next = 0;
  faulttest::numbered(next++).save(file);

  // A fixed seed: the moments are spread over the save, and a failure can be replayed.
  std::mt19937 random(20251210);
  // The kill comes anywhere in the first saves after the writer has started.
  std::uniform_int_distribution<int> delayMicroseconds(0, 500);
  int roundsWithLeftovers = 0;

  for (int round = 0; round < rounds; ++round) {
    const std::int64_t first = next;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(ready[0]);
      for (std::int64_t k = first;; ++k) {
        try {
          faulttest::numbered(k).save(file);
        } catch (...) {
          ::_exit(1);
        }
        if (k == first) faulttest::report(ready[1], "r");
      }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "round " << round << ": the writer did not start";
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";

    const auto k = faulttest::numberOfBytes(testsupport::readFile(file));
    ASSERT_TRUE(k) << "round " << round << ": the file is neither the old nor the new snapshot";
    ASSERT_GE(*k, first) << "round " << round << ": a save that had finished was lost";
    next = *k + 1;

    const auto leftovers = faulttest::strayNames(scratch.path(), "snapshot.json");
    if (leftovers.empty()) continue;
    ++roundsWithLeftovers;
    for (const auto& name : leftovers) {
      EXPECT_EQ(name.rfind(".snapshot.json." + std::to_string(writer) + ".tmp-", 0), 0u) << name;
    }
    faulttest::numbered(next++).save(file);
    ASSERT_EQ(faulttest::strayNames(scratch.path(), "snapshot.json"), std::vector<std::string>{})
        << "round " << round << ": the next save left the dead writer's temporary file";
  }
  // Most kills land while a temporary file exists (it lives through the write and the sync);
  // without any, the removal above would not have been tried.
  EXPECT_GT(roundsWithLeftovers, 0);
  RecordProperty("rounds with leftovers", std::to_string(roundsWithLeftovers));
}

}  // namespace
