// SPDX-License-Identifier: MIT
// Reads of the kernel's files on fake trees: only regular files give a value, and nothing that
// can block on open (a FIFO) or never end (a device) holds the reader up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

TEST_F(CompanionTest, OnlyRegularFilesAreRead) {
  const auto dir = root() / "files";
  writeText(dir / "regular", "80\n");
  std::filesystem::create_symlink(dir / "regular", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "fed-fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  // A writer that has written and keeps its end open, as a hostile tree's would.
  const int reader = ::open((dir / "fed-fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = ::open((dir / "fed-fifo").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "80\n", 3), 3);
  const std::pair<std::filesystem::path, std::optional<std::string>> cases[] = {
      {dir / "regular", "80\n"},
      {dir / "link", "80\n"},
      {dir / "fifo", std::nullopt},
      {dir / "fed-fifo", std::nullopt},
      {dir / "folder", std::nullopt},
      {"/dev/null", std::nullopt},  // only read
      {dir / "missing", std::nullopt},
  };
  for (const auto& [path, content] : cases) {
    EXPECT_EQ(companion::readSmallFile(path), content) << path;
  }
  ::close(writer);
  ::close(reader);
}

// A tick on trees where FIFOs stand for a process's files, a battery attribute and a desktop
// entry: it ends (a hang would keep the state lock from every other pellora), with the values
// that regular files give.
TEST_F(CompanionTest, AFifoInTheTreesNeitherHangsNorFeedsATick) {
  addLaptop("Discharging", 60, 75, 80, false);
  const auto proc = paths().proc;
  writeText(proc / "100/stat", "100 (busy) S 1 1 1 0 -1 4194304 0 0 0 0 10 0 0 0 20 0 1 0 1000 1 1\n");
  writeText(proc / "101/cgroup", "0::/user.slice/app.slice/app-viewer-1.scope\n");
  std::filesystem::create_directories(root() / "data/applications");
  for (const auto& fifo : {proc / "101/stat", proc / "100/cgroup", supplyFolder("BAT0") / "temp",
                           root() / "data/applications/viewer.desktop"}) {
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
  }
  companion::Companion c = makeCompanion();
  c.tick(at(0));
  writeText(proc / "100/stat", "100 (busy) S 1 1 1 0 -1 4194304 0 0 0 0 90 0 0 0 20 0 1 0 1000 1 1\n");
  const auto t = c.tick(at(1));
  ASSERT_TRUE(t.reading) << t.why;
  EXPECT_EQ(t.reading->percent, 60);
  EXPECT_EQ(t.reading->temperature, std::nullopt);
  ASSERT_TRUE(snapshot());
  ASSERT_EQ(snapshot()->topApps.size(), 1u);
  EXPECT_EQ(snapshot()->topApps[0].name, "busy");
}

}  // namespace
}  // namespace companiontest
