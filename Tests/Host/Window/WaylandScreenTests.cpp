// SPDX-License-Identifier: MIT
// The window on Wayland: on sway (a compositor with the layer shell) it is a layer surface, on
// the bottom layer unless kept above, showing `render`'s pixels at its remembered place on the
// monitor named; on weston (one without the layer shell) it goes to the X server beside it,
// with a widget's hints, and without one it is a plain window and says so.
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "CompositorSupport.hpp"
#include "WindowScreenTest.hpp"

extern char** environ;

namespace windowtest {
namespace {

const char* const swayOutputs =
    "output HEADLESS-1 resolution 1280x800 position 0 0\n"
    "output HEADLESS-2 resolution 800x600 position 1280 0\n";

// The tile less its rounded corners, where a compositor shows what lies below.
constexpr int corner = 20;

class WaylandWindowTest : public WindowScreenTest {
 protected:
  // The window on the compositor's display, and on the X server only when `withX`.
  std::unique_ptr<WindowProcess> startOn(const HeadlessCompositor& compositor,
                                         const std::vector<std::string>& args, bool withX = false) {
    std::vector<std::string> all{"--home", home(), "--now", "2025-12-09T10:00:00Z", "--json", "window"};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<WindowProcess>(all, withX ? screen_.display() : "", scratch(), false,
                                           std::map<std::string, std::string>{
                                               {"WAYLAND_DISPLAY", compositor.socket()}});
  }

  void rememberPlace(const std::string& monitor, int x, int y) const {
    const fs::path state = scratch() / "state/pellora/window.json";
    fs::create_directories(state.parent_path());
    std::ofstream(state) << R"({"monitor":")" << monitor << R"(","places":{")" << monitor
                         << R"(":{"x":)" << x << R"(,"y":)" << y << "}}}";
  }

  // The small light tile of the snapshot as `render` draws it at scale 1, less its corners.
  Image renderedInside() const {
    return crop(rendered("small", "light", home()), corner, corner, 170 - 2 * corner, 170 - 2 * corner);
  }
};

#define REQUIRE_COMPOSITOR(c)                                                            \
  if (!(c).missing().empty()) {                                                          \
    GTEST_SKIP() << (c).missing() << " is not installed (scripts/bootstrap installs it)"; \
  }                                                                                      \
  ASSERT_TRUE((c).running()) << (c).log()

// A program that runs beside the test until it ends.
struct Beside {
  pid_t pid = -1;
  Beside(std::vector<std::string> words, const std::string& waylandDisplay) {
    std::vector<std::string> environment{"WAYLAND_DISPLAY=" + waylandDisplay, "PATH=/usr/bin:/bin",
                                         "XDG_RUNTIME_DIR=/nonexistent"};
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Beside() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

struct Layering {
  const char* stacking;
  bool coveredByAWindow;
};

class LayerSurfaces : public WaylandWindowTest, public ::testing::WithParamInterface<Layering> {};

TEST_P(LayerSurfaces, ShowRendersPixelsAtTheirPlaceOnTheirLayer) {
  HeadlessCompositor sway(HeadlessCompositor::Kind::sway, swayOutputs);
  REQUIRE_COMPOSITOR(sway);
  rememberPlace("HEADLESS-1", 100, 80);
  save(snapshot(72, 80, 0));
  auto window = startOn(sway, {"--appearance", "light", "--scale", "1", GetParam().stacking});
  const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << window->errors();
  EXPECT_EQ(shown->fields.at("surface"), "layer-shell");
  EXPECT_EQ(shown->fields.at("monitor"), "HEADLESS-1");
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  const Image expected = renderedInside();
  const auto inside = [&](const Image& screen) {
    return crop(screen, 100 + corner, 80 + corner, expected.width, expected.height);
  };
  const Image before = sway.capture("HEADLESS-1");
  EXPECT_LT(meanDifference(inside(before), expected), samePictureDifference);

  // A window that fills the output: above the bottom layer, below the top one.
  Beside fullscreen({"weston-fullscreen"}, sway.socket());
  const auto until = std::chrono::steady_clock::now() + 20s;
  Image after;
  do {
    std::this_thread::sleep_for(100ms);
    after = sway.capture("HEADLESS-1");
  } while (meanDifference(crop(after, 600, 400, 100, 100), crop(before, 600, 400, 100, 100)) < 1 &&
           std::chrono::steady_clock::now() < until);
  ASSERT_GE(meanDifference(crop(after, 600, 400, 100, 100), crop(before, 600, 400, 100, 100)), 1)
      << "the full-screen window did not appear";
  if (GetParam().coveredByAWindow) {
    EXPECT_GT(meanDifference(inside(after), expected), changedPictureDifference);
  } else {
    EXPECT_LT(meanDifference(inside(after), expected), samePictureDifference);
  }
}

INSTANTIATE_TEST_SUITE_P(BelowAndAbove, LayerSurfaces,
                         ::testing::Values(Layering{"--below", true}, Layering{"--above", false}));

// --monitor by name on Wayland, the monitors named when the one asked for is not there, and the
// compositor ending under the window.
TEST_F(WaylandWindowTest, GoesToTheMonitorNamedAndSaysSoWhenTheCompositorEnds) {
  HeadlessCompositor sway(HeadlessCompositor::Kind::sway, swayOutputs);
  REQUIRE_COMPOSITOR(sway);
  ASSERT_EQ(sway.command({"create_output"}).status, 0);

  auto wrong = startOn(sway, {"--placeholder", "--monitor", "2"});
  EXPECT_EQ(wrong->wait(), 2);
  EXPECT_EQ(wrong->errors(), "pellora-widgets: --monitor: no monitor 2; the monitors are "
                             "0 \"HEADLESS-1\", 1 \"HEADLESS-2\"\n");

  save(snapshot(72, 80, 0));
  auto window = startOn(sway, {"--appearance", "light", "--scale", "1", "--monitor", "HEADLESS-2"});
  const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << window->errors();
  EXPECT_EQ(shown->fields.at("monitor"), "HEADLESS-2");
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  // Nothing remembered there: the monitor's top left corner.
  const Image expected = renderedInside();
  EXPECT_LT(meanDifference(crop(sway.capture("HEADLESS-2"), corner, corner, expected.width,
                                expected.height),
                           expected),
            samePictureDifference);

  kill(sway.pid(), SIGKILL);
  EXPECT_EQ(window->wait(), 1);
  const std::string errors = window->errors();
  EXPECT_EQ(errors.rfind("pellora-widgets: lost the display: the Wayland compositor ", 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  ASSERT_FALSE(window->events().empty());
  EXPECT_EQ(window->events().back().fields.at("why"), "display lost");
}

// Without the layer shell the window goes to the X server (XWayland on GNOME), where its hints
// make it a widget; with no X server it is a plain Wayland window and says why.
TEST_F(WaylandWindowTest, WithoutTheLayerShellGoesToTheXServerBeside) {
  HeadlessCompositor weston(HeadlessCompositor::Kind::weston);
  REQUIRE_COMPOSITOR(weston);
  auto window = startOn(weston, {"--placeholder"}, /*withX=*/true);
  const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << window->errors();
  EXPECT_EQ(shown->fields.at("surface"), "x11");
  EXPECT_EQ(window->errors(), "");
  const std::string id = windowId();
  ASSERT_FALSE(id.empty());
  const ToolRun props = runTool({"xprop", "-id", id, "_NET_WM_STATE"}, onScreen());
  for (const char* state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR"}) {
    EXPECT_NE(props.out.find(state), std::string::npos) << props.out;
  }
  window->signal(SIGTERM);
  EXPECT_EQ(window->wait(), 0);

  const fs::path alone = scratch() / "alone";
  fs::create_directories(alone);
  auto plain = std::make_unique<WindowProcess>(
      std::vector<std::string>{"--home", home(), "--json", "window", "--placeholder"}, "", alone,
      false, std::map<std::string, std::string>{{"WAYLAND_DISPLAY", weston.socket()}});
  const auto plainShown = plain->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(plainShown) << plain->errors();
  EXPECT_EQ(plainShown->fields.at("surface"), "wayland");
  // Ours is one line (the toolkit may add its own about a compositor without a keyboard).
  const std::string errors = plain->errors();
  const std::string line =
      "pellora-widgets: the compositor offers no layer shell and no X server answers "
      "(XWayland): the widget is an ordinary window, stacked with the others and in the "
      "window list\n";
  EXPECT_NE(errors.find(line), std::string::npos) << errors;
  std::size_t ours = 0;
  for (std::size_t at = 0; (at = errors.find("pellora-widgets: ", at)) != std::string::npos; ++at) ++ours;
  EXPECT_EQ(ours, 1u) << errors;
}

}  // namespace
}  // namespace windowtest
