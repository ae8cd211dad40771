// SPDX-License-Identifier: MIT
// What the window remembers: the file's place, reading whatever is there, writing it back.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Host/Window/WindowState.hpp"

namespace host::window {
namespace {
namespace fs = std::filesystem;

class WindowStateFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellora-state-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& text) const {
    const fs::path file = dir_ / "window.json";
    std::ofstream(file) << text;
    return file;
  }
  fs::path dir_;
};

struct Reading {
  const char* text;
  WindowState expected;
};

TEST_F(WindowStateFile, ReadsWhatIsValidAndNothingElse) {
  const Reading readings[] = {
      {R"({"x":40,"y":60,"family":"medium"})", {40, 60, "medium"}},
      {R"({"family":"large"})", {std::nullopt, std::nullopt, "large"}},
      {R"({"x":-20,"y":7.0})", {-20, 7, std::nullopt}},
      {R"({"x":40})", {}},                                  // half a position
      {R"({"x":40.5,"y":60})", {}},                         // not a whole number
      {R"({"x":"40","y":60,"family":"huge"})", {}},         // wrong types, unknown family
      {R"({"x":1e300,"y":0})", {}},                         // off any screen
      {R"({"x":0,"y":-1e300})", {}},
      {R"({"x":1e9,"y":-1073741824.0})", {1000000000, -1073741824, std::nullopt}},  // the bounds
      {R"({"x":1073741824,"y":0})", {}},                    // past half of int's range
      {R"({"x":0,"y":-1073741825.0})", {}},
      {R"({"x":9223372036854775807,"y":0})", {}},
      {R"({"x":18446744073709551615,"y":0})", {}},         // beyond int64
      {"not json", {}},
      {"[1,2]", {}},
      {"", {}},
  };
  for (const Reading& r : readings) {
    EXPECT_EQ(loadWindowState(write(r.text)), r.expected) << r.text;
  }
  EXPECT_EQ(loadWindowState(dir_ / "missing.json"), WindowState{});
  EXPECT_EQ(loadWindowState(dir_), WindowState{});  // a folder
}

TEST_F(WindowStateFile, IsWrittenAndReadBack) {
  const fs::path file = dir_ / "state/pellora/window.json";
  const WindowState state{-5, 900, "small"};
  saveWindowState(state, file);
  EXPECT_EQ(loadWindowState(file), state);
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, R"({"x":-5,"y":900,"family":"small"})");
}

TEST_F(WindowStateFile, LivesInTheStateHome) {
  const char* saved = getenv("XDG_STATE_HOME");
  const std::string previous = saved ? saved : "";
  setenv("XDG_STATE_HOME", "/state/home", 1);
  EXPECT_EQ(windowStateFile("/home/ada"), fs::path("/state/home/pellora/window.json"));
  setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(windowStateFile("/home/ada"), fs::path("/home/ada/.local/state/pellora/window.json"));
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(windowStateFile("/home/ada"), fs::path("/home/ada/.local/state/pellora/window.json"));
  if (saved) setenv("XDG_STATE_HOME", previous.c_str(), 1);
}

}  // namespace
}  // namespace host::window
