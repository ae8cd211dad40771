// SPDX-License-Identifier: MIT
// One window per user and display: the first holds the lock and answers, a second one asks it
// to present itself; a holder that is gone leaves the way free.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "Host/Window/SingleWindow.hpp"

namespace host::window {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SingleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellora-single-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SingleWindowTest, ASecondStartAsksTheFirstToPresentItself) {
  SingleWindow first(dir_, ":5");
  ASSERT_TRUE(first.first());
  std::atomic<int> presented = 0;
  std::atomic<bool> done = false;
  std::thread window([&] {
    while (!done) {
      if (first.answer()) ++presented;
      std::this_thread::sleep_for(5ms);
    }
  });
  for (int i = 0; i < 3; ++i) {
    SingleWindow again(dir_, ":5");
    EXPECT_FALSE(again.first());
  }
  done = true;
  window.join();
  EXPECT_EQ(presented, 3);
  // Another display has a window of its own.
  SingleWindow other(dir_, ":6");
  EXPECT_TRUE(other.first());
}

TEST_F(SingleWindowTest, TheNextWindowTakesOverWhenTheFirstIsGone) {
  { SingleWindow first(dir_, "wayland-1"); }
  SingleWindow next(dir_, "wayland-1");
  EXPECT_TRUE(next.first());
  // What a window that died left at the socket's place is replaced.
  std::ofstream(dir_ / "pellora-widgets-window-wayland-2.socket") << "stale";
  SingleWindow after(dir_, "wayland-2");
  EXPECT_TRUE(after.first());
}

TEST_F(SingleWindowTest, AHolderThatDoesNotAnswerIsAnErrorAfterItsPatience) {
  SingleWindow mute(dir_, ":7");  // holds the lock, never answers
  ASSERT_TRUE(mute.first());
  fs::remove(dir_ / "pellora-widgets-window-:7.socket");  // and nobody can reach it
  EXPECT_THROW(SingleWindow(dir_, ":7", 300ms), std::runtime_error);
}

TEST(SingleWindowKey, IsAFileNameForEveryDisplay) {
  EXPECT_EQ(displayKey(":0"), ":0");
  EXPECT_EQ(displayKey("wayland-0"), "wayland-0");
  EXPECT_EQ(displayKey("/run/user/1000/wayland-1"), "_run_user_1000_wayland-1");
  const std::string longName(200, 'w');
  EXPECT_EQ(displayKey(longName).rfind("display-", 0), 0u);
  EXPECT_NE(displayKey(longName), displayKey(longName + "x"));
  EXPECT_EQ(displayKey("").rfind("display-", 0), 0u);
}

TEST_F(SingleWindowTest, LivesInTheRuntimeFolderElseInAPrivateOneOfOurOwn) {
  const char* savedRuntime = getenv("XDG_RUNTIME_DIR");
  const std::string runtime = savedRuntime ? savedRuntime : "";
  const char* savedTemp = getenv("TMPDIR");
  const std::string temp = savedTemp ? savedTemp : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(runtimeFolder(), fs::path("/run/user/4242"));
  unsetenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", dir_.c_str(), 1);
  const fs::path own = runtimeFolder();
  EXPECT_EQ(own.parent_path(), dir_);
  struct stat s {};
  ASSERT_EQ(lstat(own.c_str(), &s), 0);
  EXPECT_TRUE(S_ISDIR(s.st_mode));
  EXPECT_EQ(s.st_mode & 0777, 0700u);
  // A folder of that name that others may enter, or a link, is refused.
  fs::permissions(own, fs::perms::group_exec, fs::perm_options::add);
  EXPECT_THROW(runtimeFolder(), std::runtime_error);
  fs::remove(own);
  fs::create_directory_symlink(dir_, own);
  EXPECT_THROW(runtimeFolder(), std::runtime_error);
  if (savedRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  if (savedTemp) setenv("TMPDIR", temp.c_str(), 1); else unsetenv("TMPDIR");
}

}  // namespace
}  // namespace host::window
