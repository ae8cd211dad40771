// SPDX-License-Identifier: MIT
#pragma once
// The fixture of the window's end-to-end tests: a private Xvfb screen, the window program at
// the test's home and clock with --json, and what `render` draws to compare its pixels with.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenSupport.hpp"
#include "Tests/Host/ProgramRun.hpp"

namespace windowtest {
namespace fs = std::filesystem;

// Screen pixels and the renderer's PNG differ only where text is laid down on another kind of
// surface (about 0.01 here).
constexpr double samePictureDifference = 0.5;
// Another percent and level bar in a medium tile change about 2.
constexpr double changedPictureDifference = 2 * samePictureDifference;

struct TileSize {
  const char* family;
  int width, height;  // points
};
constexpr TileSize tileSizes[] = {{"small", 170, 170}, {"medium", 364, 170}, {"large", 364, 382}};

class WindowScreenTest : public hosttest::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_FALSE(screen_.display().empty());
  }

  // pellora-widgets at the test's home and clock, --json, the window with `args`.
  // Its files go to `folder` (default: the scratch folder); `env` is added to its environment.
  std::unique_ptr<WindowProcess> start(const std::vector<std::string>& args, bool ignoreTerm = false,
                                       const std::map<std::string, std::string>& env = {},
                                       std::optional<fs::path> folder = std::nullopt) {
    std::vector<std::string> all{"--home", home(), "--now", "2025-12-09T10:00:00Z", "--json", "window"};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<WindowProcess>(all, screen_.display(), folder.value_or(scratch()),
                                           ignoreTerm, env);
  }

  // The ids of the visible windows of class pellora-widgets.
  std::vector<std::string> windowIds() const {
    const ToolRun r =
        runTool({"xdotool", "search", "--onlyvisible", "--classname", "pellora-widgets"}, onScreen());
    std::vector<std::string> ids;
    std::istringstream lines(r.out);
    for (std::string id; std::getline(lines, id);) ids.push_back(id);
    return ids;
  }

  std::map<std::string, std::string> onScreen() const { return {{"DISPLAY", screen_.display()}}; }

  // The window's X id, once it is mapped.
  std::string windowId() const {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
      const ToolRun r =
          runTool({"xdotool", "search", "--onlyvisible", "--classname", "pellora-widgets"}, onScreen());
      if (r.status == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "no window with the class name pellora-widgets appeared";
    return {};
  }

  Image capture(const std::string& id) const {
    const ToolRun r = runTool({"xwd", "-silent", "-id", id}, onScreen());
    EXPECT_EQ(r.status, 0) << r.err;
    return readXwd(r.out);
  }

  // What `render` draws for the same entry: its tile, without the backdrop margin.
  Image rendered(const std::string& family, const std::string& appearance, const std::string& home,
                 int scale = 1) const {
    const fs::path file = scratch() / ("render-" + family + "-" + appearance + ".png");
    const hosttest::Outcome r =
        hosttest::run({"--home", home, "--now", "2025-12-09T10:00:00Z", "render", "--family", family,
                       "--appearance", appearance, "--scale", std::to_string(scale), "-o", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    const Image whole = readPng(file);
    const TileSize* size = nullptr;
    for (const TileSize& t : tileSizes) {
      if (family == t.family) size = &t;
    }
    return crop(whole, 20 * scale, 20 * scale, size->width * scale, size->height * scale);
  }

  static bool drawnWithPercent(const Event& e, const std::string& percent) {
    return e.event == "drawn" && e.fields.at("percent") == percent;
  }

  XvfbServer screen_;
};

}  // namespace windowtest
