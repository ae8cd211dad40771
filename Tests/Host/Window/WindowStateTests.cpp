// SPDX-License-Identifier: MIT
// What the window remembers: the file's place, reading whatever is there, writing it back.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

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

// A state as a file of before places were kept per monitor held it.
WindowState older(std::optional<int> x, std::optional<int> y, std::optional<std::string> family) {
  WindowState state;
  state.x = x;
  state.y = y;
  state.family = std::move(family);
  return state;
}

struct Reading {
  const char* text;
  WindowState expected;
};

TEST_F(WindowStateFile, ReadsWhatIsValidAndNothingElse) {
  const Reading readings[] = {
      {R"({"x":40,"y":60,"family":"medium"})", older(40, 60, "medium")},
      {R"({"family":"large"})", older(std::nullopt, std::nullopt, "large")},
      {R"({"x":-20,"y":7.0})", older(-20, 7, std::nullopt)},
      {R"({"x":40})", {}},                                  // half a position
      {R"({"x":40.5,"y":60})", {}},                         // not a whole number
      {R"({"x":"40","y":60,"family":"huge"})", {}},         // wrong types, unknown family
      {R"({"x":1e300,"y":0})", {}},                         // off any screen
      {R"({"x":0,"y":-1e300})", {}},
      {R"({"x":1e9,"y":-1073741824.0})", older(1000000000, -1073741824, std::nullopt)},  // the bounds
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
  const WindowState state = older(-5, 900, "small");
  saveWindowState(state, file);
  EXPECT_EQ(loadWindowState(file), state);
  std::ifstream in(file);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, R"({"x":-5,"y":900,"family":"small"})");
}

TEST_F(WindowStateFile, KeepsAPlaceForEachMonitor) {
  const WindowState file = loadWindowState(write(
      R"({"family":"medium","monitor":"HDMI-1","places":{"eDP-1":{"x":40,"y":60},)"
      R"("HDMI-1":{"x":8,"y":-8},"DP-1":{"x":1.5,"y":0},"DP-2":{"x":1},"DP-3":[1,2],"":{"x":1,"y":1},)"
      R"("eDP-1":{"x":0,"y":0}}})"));
  // Half a place, a broken one and a nameless one are left out; a name given twice counts once.
  const std::map<std::string, MonitorPlace> places{{"HDMI-1", {8, -8}}, {"eDP-1", {40, 60}}};
  EXPECT_EQ(file.places, places);
  EXPECT_EQ(file.monitor, "HDMI-1");
  EXPECT_EQ(file.family, "medium");

  // A move forgets an older file's one place and makes its monitor the last one.
  WindowState state = older(100, 200, "small");
  EXPECT_EQ(placeOn(state, "eDP-1"), std::nullopt);
  rememberPlace(state, "eDP-1", {10, 20});
  rememberPlace(state, "HDMI-1", {3, 4});
  EXPECT_EQ(placeOn(state, "eDP-1"), (MonitorPlace{10, 20}));
  EXPECT_EQ(state.monitor, "HDMI-1");
  EXPECT_FALSE(state.x);
  const fs::path saved = dir_ / "saved.json";
  saveWindowState(state, saved);
  EXPECT_EQ(loadWindowState(saved), state);
  std::ifstream in(saved);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, R"({"family":"small","monitor":"HDMI-1","places":{"HDMI-1":{"x":3,"y":4},)"
                  R"("eDP-1":{"x":10,"y":20}}})");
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
