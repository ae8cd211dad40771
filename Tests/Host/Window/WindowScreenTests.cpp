// SPDX-License-Identifier: MIT
// The window end to end on a private Xvfb screen: it appears with its size and hints, shows
// the pixels that `render` draws, follows the snapshot file, works its controls, and stops
// cleanly on signals.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "WindowScreenTest.hpp"

namespace windowtest {
namespace {
namespace fs = std::filesystem;

// The window's size is the family's times the scale; its hints make it a desktop widget.
struct Appearing {
  // The family selects the expected size from tileSizes and the scale multiplies it; expectedState
  // and forbiddenState are the _NET_WM_STATE atoms that the stacking option must set and must not
  // set.
  const char* family;
  int scale;
  const char* stacking;        // --below or --above
  const char* expectedState;   // in _NET_WM_STATE
  const char* forbiddenState;
};

class WindowAppears : public WindowScreenTest, public ::testing::WithParamInterface<Appearing> {};

TEST_P(WindowAppears, WithTheFamilysSizeAndTheDesktopHints) {
  const Appearing c = GetParam();
  auto window = start({"--placeholder", "--family", c.family, "--scale", std::to_string(c.scale),
                       c.stacking});
  // windowId polls xdotool for up to 20 s, so the X property checks below run only once the window
  // is mapped.
  const std::string id = windowId();
  ASSERT_FALSE(id.empty()) << window->errors();
  const TileSize* size = nullptr;
  for (const TileSize& t : tileSizes) {
    if (std::string(c.family) == t.family) size = &t;
  }

  // xdotool prints the size in pixels, e.g. "Geometry: 728x340" for the medium tile (364 × 170) at
  // scale 2.
  const ToolRun geometry = runTool({"xdotool", "getwindowgeometry", id}, onScreen());
  EXPECT_NE(geometry.out.find("Geometry: " + std::to_string(size->width * c.scale) + "x" +
                              std::to_string(size->height * c.scale)),
            std::string::npos)
      << geometry.out;

  const ToolRun props = runTool({"xprop", "-id", id, "_NET_WM_STATE", "_NET_WM_NAME", "WM_CLASS"}, onScreen());
  EXPECT_NE(props.out.find(c.expectedState), std::string::npos) << props.out;
  EXPECT_EQ(props.out.find(c.forbiddenState), std::string::npos) << props.out;
  // These three states are expected with either stacking.
  for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    EXPECT_NE(props.out.find(state), std::string::npos) << props.out;
  }
  EXPECT_NE(props.out.find("_NET_WM_NAME(UTF8_STRING) = \"Pellora\""), std::string::npos) << props.out;
  EXPECT_NE(props.out.find("WM_CLASS(STRING) = \"pellora-widgets\", \"pellora-widgets\""), std::string::npos)
      << props.out;

  // The shown event gives its frames in pixels too: the widget at the origin with the scaled size.
  const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << window->errors();
  EXPECT_EQ(shown->fields.at("family"), c.family);
  EXPECT_EQ(shown->fields.at("scale"), std::to_string(c.scale));
  const std::vector<double> expected{0, 0, double(size->width * c.scale), double(size->height * c.scale)};
  EXPECT_EQ(shown->frames.at("widget"), expected);
  // No controls were asked for, so there is no frame named limit.
  EXPECT_EQ(shown->frames.count("limit"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    FamiliesScalesAndStacking, WindowAppears,
    ::testing::Values(Appearing{"small", 1, "--below", "_NET_WM_STATE_BELOW", "_NET_WM_STATE_ABOVE"},
                      Appearing{"medium", 2, "--above", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_BELOW"},
                      Appearing{"large", 1, "--below", "_NET_WM_STATE_BELOW", "_NET_WM_STATE_ABOVE"}));

// The tile on screen is the picture `render` draws of the same entry.
struct Picture {
  const char* family;
  const char* appearance;
};

class WindowPixels : public WindowScreenTest, public ::testing::WithParamInterface<Picture> {};

// The snapshot is saved before the start, and the capture waits for a frame with percent 72. It is
// therefore compared with render's tile of the same entry, not with an earlier frame. Both are at
// scale 1, so the sizes agree.
TEST_P(WindowPixels, MatchRender) {
  const Picture c = GetParam();
  save(snapshot(72, 80, 0));
  auto window = start({"--family", c.family, "--appearance", c.appearance, "--scale", "1"});
  ASSERT_TRUE(window->waitFor([](const Event& e) { return drawnWithPercent(e, "72"); })) << window->errors();
  const std::string id = windowId();
  const Image shot = capture(id);
  const Image expected = rendered(c.family, c.appearance, home());
  ASSERT_TRUE(shot.valid());
  EXPECT_LT(meanDifference(shot, expected), samePictureDifference);
}

INSTANTIATE_TEST_SUITE_P(FamiliesAndAppearances, WindowPixels,
                         ::testing::Values(Picture{"small", "light"}, Picture{"small", "dark"},
                                           Picture{"medium", "light"}, Picture{"medium", "dark"},
                                           Picture{"large", "light"}, Picture{"large", "dark"}));

TEST_F(WindowScreenTest, FollowsTheSnapshotFileAndShowsTheEmptyStateWhenItGoes) {
  save(snapshot(72, 80, 0));
  auto window = start({"--family", "medium", "--appearance", "light", "--scale", "1"});
  ASSERT_TRUE(window->waitFor([](const Event& e) { return drawnWithPercent(e, "72"); })) << window->errors();
  const std::string id = windowId();
  // Kept to show that the next snapshot changes the pixels by more than changedPictureDifference.
  const Image before = capture(id);

  // Written beside, renamed over: as the companion application replaces it.
  save(snapshot(41, 80, 0));
  ASSERT_TRUE(window->waitFor([](const Event& e) { return drawnWithPercent(e, "41"); }))
      << window->errors();
  const Image after = capture(id);
  EXPECT_GT(meanDifference(before, after), changedPictureDifference);
  EXPECT_LT(meanDifference(after, rendered("medium", "light", home())), samePictureDifference);

  // With the file gone the window draws percent 0, not marked stale; render given a home with no
  // snapshot draws that same empty state.
  fs::remove(fs::path(home()) / "Library/Application Support/Pellora/Widget/snapshot.json");
  const auto empty = window->waitFor([](const Event& e) { return drawnWithPercent(e, "0"); });
  ASSERT_TRUE(empty) << window->errors();
  EXPECT_EQ(empty->fields.at("stale"), "false");
  const fs::path emptyHome = scratch() / "empty-home";
  fs::create_directories(emptyHome);
  EXPECT_LT(meanDifference(capture(id), rendered("medium", "light", emptyHome.string())),
            samePictureDifference);
}

TEST_F(WindowScreenTest, DimsTheSnapshotOnceItIsTwoHoursOld) {
  // Two hours old five real seconds in: the first frame comes well before.
  save(snapshot(72, 80, 7200 - 5));
  // By the comment above, the entry is 7195 s old at the start; with no new file, the window must
  // redraw it as stale about five real seconds later.
  auto window = start({"--appearance", "light", "--scale", "1"});
  const auto fresh = window->waitFor([](const Event& e) { return e.event == "drawn"; });
  ASSERT_TRUE(fresh) << window->errors();
  EXPECT_EQ(fresh->fields.at("stale"), "false");
  const std::string id = windowId();
  const Image before = capture(id);
  const auto stale = window->waitFor(
      [](const Event& e) { return e.event == "drawn" && e.fields.at("stale") == "true"; });
  ASSERT_TRUE(stale) << window->errors();
  EXPECT_EQ(stale->fields.at("date"), fresh->fields.at("date"));  // the same entry, dimmed
  EXPECT_GT(meanDifference(before, capture(id)), changedPictureDifference);
}

TEST_F(WindowScreenTest, AClickOnEachControlOpensItsURL) {
  save(snapshot(72, 80, 600));  // a limit below 100: the toggle shows on
  // The recorder script appends its arguments as one line to `received`. With --open-with
  // "recorder --from-window", each click's URL arrives as "--from-window URL".
  const fs::path recorder = scratch() / "recorder";
  const fs::path received = scratch() / "received";
  {
    std::ofstream script(recorder);
    script << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << received.string() << "'\n";
  }
  // The script must be executable to be run as the opener.
  fs::permissions(recorder, fs::perms::owner_all);
  auto window = start({"--controls", "--appearance", "light", "--scale", "2", "--open-with",
                       recorder.string() + " --from-window"});
  const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << window->errors();
  const std::string id = windowId();

  struct Click {
    const char* control;
    const char* url;
  };
  const Click clicks[] = {{"limit", "pellora://limit/off"}, {"full", "pellora://full"},
                          {"open", "pellora://open"}};
  // Events before this index are skipped, so each wait matches only the press of the current
  // click.
  std::size_t seen = window->events().size();
  std::string expectedLines;
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.control);
    ASSERT_EQ(shown->frames.count(click.control), 1u) << shown->text;
    const std::vector<double>& f = shown->frames.at(click.control);
    // Clicks the centre of the frame, in coordinates relative to the window: a frame {0, 364, 376,
    // 136} is clicked at (188, 432).
    const ToolRun r = runTool({"xdotool", "mousemove", "--window", id, std::to_string(int(f[0] + f[2] / 2)),
                               std::to_string(int(f[1] + f[3] / 2)), "click", "1"},
                              onScreen());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto pressed = window->waitFor([&](const Event& e) { return e.event == "pressed"; }, 20s, seen);
    ASSERT_TRUE(pressed) << window->errors();
    EXPECT_EQ(pressed->fields.at("control"), click.control);
    EXPECT_EQ(pressed->fields.at("url"), click.url);
    seen = window->events().size();
    expectedLines += std::string("--from-window ") + click.url + "\n";
    // The handler runs beside the window: wait for its line.
    const auto until = std::chrono::steady_clock::now() + 20s;
    std::string got;
    // The whole file is compared with every line expected so far, which also catches a second
    // launch for one click or lines out of order.
    while (std::chrono::steady_clock::now() < until) {
      std::ifstream in(received);
      std::stringstream s;
      s << in.rdbuf();
      got = s.str();
      if (got == expectedLines) break;
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(got, expectedLines);
  }
  // A click beside the controls opens nothing.
  runTool({"xdotool", "mousemove", "--window", id, "2", std::to_string(int(shown->frames.at("limit")[1] - 4)),
           "click", "1"},
          onScreen());
  // The stray click above, at x 2 and four pixels over the limit tile, falls between the widget
  // and the row; counting all pressed events afterwards shows that it added none.
  window->signal(SIGTERM);
  EXPECT_EQ(window->wait(), 0);
  std::size_t presses = 0;
  for (const Event& e : window->events()) presses += e.event == "pressed";
  EXPECT_EQ(presses, std::size(clicks));
}

// A handler runs in the user's environment, not the window's own, and a stop signal that
// reaches the window reaches it too.
TEST_F(WindowScreenTest, AHandlerRunsInTheUsersEnvironmentAndStopsWithTheWindow) {
  const fs::path handler = scratch() / "handler";
  const fs::path environment = scratch() / "environment", stopped = scratch() / "stopped";
  {
    std::ofstream script(handler);
    // The handler records TERM in `stopped`, writes its environment to a .part file and renames
    // it, so the file exists only once complete. It then keeps running for about 30 s (300 × 0.1
    // s), so it is still alive when the window gets SIGTERM.
    script << "#!/bin/sh\ntrap 'echo TERM > \"" << stopped.string() << "\"; exit 0' TERM\n"
           << "env > \"" << environment.string() << ".part\"\n"
           << "mv \"" << environment.string() << ".part\" \"" << environment.string() << "\"\n"
           << "i=0; while [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done\n";
  }
  fs::permissions(handler, fs::perms::owner_all);
  auto window = start({"--controls", "--scale", "1", "--open-with", handler.string()});
  const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << window->errors();
  ASSERT_EQ(shown->frames.count("open"), 1u) << shown->text;
  const std::vector<double>& f = shown->frames.at("open");
  const ToolRun click = runTool({"xdotool", "mousemove", "--window", windowId(),
                                 std::to_string(int(f[0] + f[2] / 2)),
                                 std::to_string(int(f[1] + f[3] / 2)), "click", "1"},
                                onScreen());
  ASSERT_EQ(click.status, 0) << click.err;
  const auto until = std::chrono::steady_clock::now() + 20s;
  // Polled because the handler starts beside the window; an empty read after the deadline fails
  // below, with the window's errors shown.
  while (!fs::exists(environment) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(20ms);
  }
  std::ifstream in(environment);
  std::stringstream seen;
  seen << in.rdbuf();
  ASSERT_NE(seen.str(), "") << window->errors();
  // None was set when the window started (the window sets each for itself).
  for (const char* name : {"NO_AT_BRIDGE=", "GDK_RENDERING=", "GDK_GL="}) {
    // Prefixing a newline lets the first line match too, and "\nNAME=" matches only a line that
    // starts with exactly that name, never a longer name that contains it.
    EXPECT_EQ(("\n" + seen.str()).find(std::string("\n") + name), std::string::npos) << name;
  }

  window->signal(SIGTERM);
  EXPECT_EQ(window->wait(), 0);
  const auto stopBy = std::chrono::steady_clock::now() + 20s;
  // Exit status 0 comes first; the handler's trap may write `stopped` a little later, so the file
  // is polled.
  while (!fs::exists(stopped) && std::chrono::steady_clock::now() < stopBy) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(fs::exists(stopped)) << "the handler did not get the window's SIGTERM";
}

// A reader of the events that went away (`--json window | head -1`) stops the window with an
// error line; it is not killed by SIGPIPE (timeout's status would then be 141, or 137 for a
// window that never stopped).
TEST_F(WindowScreenTest, StopsWhenTheReaderOfItsEventsGoesAway) {
  hosttest::RunOptions options;
  // As the test's comment describes, the reader of the events is gone. GDK_BACKEND=x11 keeps the
  // window on the private X screen, and the state and runtime folders point into the scratch
  // folder.
  options.outputClosedPipe = true;
  options.environment = {"DISPLAY=" + screen_.display(), "GDK_BACKEND=x11",
                         "XDG_STATE_HOME=" + (scratch() / "state").string(),
                         "XDG_RUNTIME_DIR=" + scratch().string()};
  // timeout with KILL after 60 s bounds a window that never stops; the expected status 1 is the
  // window's own exit.
  const hosttest::Outcome r =
      hosttest::runArgv({"/usr/bin/timeout", "-s", "KILL", "60", PELLORA_WIDGETS_PROGRAM, "--home",
                         home(), "--json", "window", "--placeholder"},
                        options);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("pellora-widgets: cannot write the events to standard output\n"),
            std::string::npos)
      << r.err;
}

class WindowStops : public WindowScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowStops, OnTheSignalWithExitZeroAndAStopEvent) {
  auto window = start({"--placeholder"});
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  window->signal(GetParam());
  EXPECT_EQ(window->wait(), 0);
  const std::vector<Event> events = window->events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, "stop");
  // sigabbrev_np gives the name without its prefix, e.g. "TERM" for SIGTERM, so "SIG" is put in
  // front to match the reason.
  EXPECT_EQ(events.back().fields.at("why"), std::string(sigabbrev_np(GetParam())).insert(0, "SIG"));
  EXPECT_EQ(window->errors(), "");
}

INSTANTIATE_TEST_SUITE_P(StopSignals, WindowStops, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST_F(WindowScreenTest, KeepsAnInheritedIgnoreOfSigterm) {
  // SIGTERM is ignored from the start, and the window must leave it ignored, so only the SIGINT
  // that follows ends it and becomes the reason.
  auto window = start({"--placeholder"}, /*ignoreTerm=*/true);
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  window->signal(SIGTERM);
  window->signal(SIGINT);  // signals are delivered in order: SIGTERM was seen first
  EXPECT_EQ(window->wait(), 0);
  const std::vector<Event> events = window->events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().fields.at("why"), "SIGINT");
}

TEST_F(WindowScreenTest, IdleItUsesNoCpu) {
#if defined(__SANITIZE_ADDRESS__)
  // Instrumented, the window's late start-up work stretches past any quiet wait now and then
  // (one clock tick in 3 s, one run in three under ASan); the normal build checks the idle.
  GTEST_SKIP() << "CPU use is measured in the build without sanitizers";
#endif
  save(snapshot(72, 80, 600));
  auto window = start({"--controls"});
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  // The first frame's work ends when it ends: measured from the moment it is over.
  EXPECT_TRUE(waitUntilQuiet({window->pid(), screen_.pid()}, 500ms, 10s))
      << "still busy 10 s after the first frame";
  // The X server is included in the quiet wait because late start-up work includes its replies.
  // After that wait, even one clock tick of the window in 3 s fails the test.
  const long before = cpuTicks(window->pid());
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(cpuTicks(window->pid()), before);
}

TEST_F(WindowScreenTest, WithoutADisplayItSaysSoInOneLine) {
  // DISPLAY and WAYLAND_DISPLAY are removed from the inherited environment, and the state folder
  // points at scratch. The failure must be one stderr line with status 1 and nothing on stdout.
  const ToolRun r = runTool({PELLORA_WIDGETS_PROGRAM, "--home", home(), "window", "--placeholder"},
                            {{"XDG_STATE_HOME", scratch().string()}}, {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("pellora-widgets: cannot open a display: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(WindowScreenTest, RemembersWhereItWasMovedAndItsFamily) {
  auto window = start({"--placeholder", "--family", "large"});
  const std::string id = windowId();
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; }));
  // The state file is polled below because it appears only once the window has written the new
  // place.
  ASSERT_EQ(runTool({"xdotool", "windowmove", id, "123", "77"}, onScreen()).status, 0);
  const fs::path state = scratch() / "state/pellora/window.json";
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!fs::exists(state) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  window->signal(SIGTERM);
  EXPECT_EQ(window->wait(), 0);
  std::ifstream in(state);
  std::stringstream s;
  s << in.rdbuf();
  // Xvfb's one monitor is RandR's output "screen".
  EXPECT_EQ(s.str(),
            "{\"family\":\"large\",\"monitor\":\"screen\",\"places\":{\"screen\":{\"x\":123,\"y\":77}}}\n");

  // Started again without --family: the large tile, where it was left.
  auto again = start({"--placeholder"});
  // The second start gets no --family, so the large family it reports comes from the state file
  // that the first run wrote.
  const auto shown = again->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << again->errors();
  EXPECT_EQ(shown->fields.at("family"), "large");
  const std::string id2 = windowId();
  ToolRun geometry;
  // Polled for up to 20 s rather than read once, since the id was found as soon as the window was
  // visible.
  const auto placed = std::chrono::steady_clock::now() + 20s;
  do {
    geometry = runTool({"xdotool", "getwindowgeometry", id2}, onScreen());
  } while (geometry.out.find("Position: 123,77") == std::string::npos &&
           std::chrono::steady_clock::now() < placed);
  EXPECT_NE(geometry.out.find("Position: 123,77"), std::string::npos) << geometry.out;
}

// The family chosen with --family is remembered though the window never moved.
TEST_F(WindowScreenTest, RemembersTheFamilyItWasStartedWith) {
  auto window = start({"--placeholder", "--family", "large"});
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  window->signal(SIGTERM);
  EXPECT_EQ(window->wait(), 0);
  std::ifstream in(scratch() / "state/pellora/window.json");
  std::stringstream s;
  s << in.rdbuf();
  // Only the family: a window that was never moved writes no monitor and no places.
  EXPECT_EQ(s.str(), "{\"family\":\"large\"}\n");
}

// A remembered place off every monitor (one unplugged since) is pulled onto the screen.
TEST_F(WindowScreenTest, PutsARememberedPlaceOffTheScreenBackOnIt) {
  const fs::path state = scratch() / "state/pellora/window.json";
  fs::create_directories(state.parent_path());
  // A state of only x and y, with no monitor or places. On Xvfb's 1600 × 1200 screen the 170 × 170
  // tile is pulled to 1600 − 170 = 1430 and 1200 − 170 = 1030.
  std::ofstream(state) << R"({"x":5000,"y":5000})";
  auto window = start({"--placeholder", "--scale", "1"});
  const std::string id = windowId();
  ASSERT_FALSE(id.empty()) << window->errors();
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "shown"; })) << window->errors();
  // The nearest place on the 1600 × 1200 screen for the 170 × 170 tile.
  const ToolRun geometry = runTool({"xdotool", "getwindowgeometry", id}, onScreen());
  EXPECT_NE(geometry.out.find("Position: 1430,1030"), std::string::npos) << geometry.out;
}

// Five starts at once, as five clicks on a link would make: one window; the other four bring it
// forward and end with status 0.
TEST_F(WindowScreenTest, FiveStartsMakeOneWindow) {
  std::vector<std::unique_ptr<WindowProcess>> starts;
  for (int i = 0; i < 5; ++i) {
    // Each start gets its own folder so that its output files stay apart, while the shared
    // XDG_RUNTIME_DIR makes the five compete for the one window.
    const fs::path folder = scratch() / ("start-" + std::to_string(i));
    fs::create_directories(folder);
    // One runtime folder for all, as one user's session has.
    starts.push_back(start({"--placeholder"}, false, {{"XDG_RUNTIME_DIR", scratch().string()}}, folder));
  }
  WindowProcess* running = nullptr;
  int ended = 0;
  const auto until = std::chrono::steady_clock::now() + 30s;
  // Recounted on every pass, since any start may end at any moment; the loop stops once four have
  // ended or after 30 s.
  while (ended < 4 && std::chrono::steady_clock::now() < until) {
    ended = 0;
    for (const auto& s : starts) ended += s->running() ? 0 : 1;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(ended, 4);
  std::size_t presented = 0;
  for (const auto& s : starts) {
    if (s->running()) {
      running = s.get();
    } else {
      // The four that ended must do so quietly: status 0, no error text and no events, even with
      // --json.
      EXPECT_EQ(s->wait(), 0) << s->errors();
      EXPECT_EQ(s->errors(), "");
      EXPECT_TRUE(s->events().empty());
    }
  }
  ASSERT_NE(running, nullptr);
  ASSERT_TRUE(running->waitFor([](const Event& e) { return e.event == "drawn"; })) << running->errors();
  // Each of the four later starts makes the survivor emit one presented event.
  for (const Event& e : running->events()) presented += e.event == "presented";
  EXPECT_EQ(presented, 4u);
  EXPECT_EQ(windowIds().size(), 1u);

  // Once it has gone, the next start is the window.
  running->signal(SIGTERM);
  EXPECT_EQ(running->wait(), 0);
  const fs::path later = scratch() / "later";
  fs::create_directories(later);
  // The same runtime folder as before: after the holder exits, a new start becomes the window
  // instead of asking it to present itself.
  auto next = start({"--placeholder"}, false, {{"XDG_RUNTIME_DIR", scratch().string()}}, later);
  EXPECT_TRUE(next->waitFor([](const Event& e) { return e.event == "drawn"; })) << next->errors();
}

// The X server ending under the window: one line, a stop event with the reason, status 1.
TEST_F(WindowScreenTest, SaysSoWhenTheDisplayGoesAway) {
  auto window = start({"--placeholder"});
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  // SIGKILL ends Xvfb at once. The window must then exit 1 with one line naming the display and a
  // last stop event.
  kill(screen_.pid(), SIGKILL);
  EXPECT_EQ(window->wait(), 1);
  const std::string errors = window->errors();
  EXPECT_EQ(errors.rfind("pellora-widgets: lost the display: the X server " + screen_.display(), 0), 0u)
      << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  const std::vector<Event> events = window->events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().event, "stop");
  EXPECT_EQ(events.back().fields.at("why"), "display lost");
}

// The X11 window type: the desktop's choice (KDE's desktop, else an ordinary window), or --type.
struct Typing {
  std::vector<std::string> args;
  const char* currentDesktop;
  const char* type;  // in _NET_WM_WINDOW_TYPE
};

class WindowTypes : public WindowScreenTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(WindowTypes, AreTheOnesAskedFor) {
  const Typing& c = GetParam();
  std::vector<std::string> args{"--placeholder"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  // XDG_CURRENT_DESKTOP chooses the default type: KDE gives desktop, the others normal. --type,
  // when given, wins over it; in the dock case the variable is an empty string.
  auto window = start(args, false, {{"XDG_CURRENT_DESKTOP", c.currentDesktop}});
  const std::string id = windowId();
  ASSERT_FALSE(id.empty()) << window->errors();
  const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
  ASSERT_TRUE(shown) << window->errors();
  EXPECT_EQ(shown->fields.at("surface"), "x11");
  // Besides the type, the taskbar skip is expected for every desktop and option.
  const ToolRun props = runTool({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"}, onScreen());
  EXPECT_NE(props.out.find(std::string("_NET_WM_WINDOW_TYPE(ATOM) = ") + c.type), std::string::npos)
      << props.out;
  EXPECT_NE(props.out.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << props.out;
}

INSTANTIATE_TEST_SUITE_P(
    DesktopsAndOptions, WindowTypes,
    ::testing::Values(Typing{{}, "GNOME", "_NET_WM_WINDOW_TYPE_NORMAL"},
                      Typing{{}, "KDE", "_NET_WM_WINDOW_TYPE_DESKTOP"},
                      Typing{{"--type", "normal"}, "KDE", "_NET_WM_WINDOW_TYPE_NORMAL"},
                      Typing{{"--type", "desktop"}, "XFCE", "_NET_WM_WINDOW_TYPE_DESKTOP"},
                      Typing{{"--type", "dock"}, "", "_NET_WM_WINDOW_TYPE_DOCK"}));

// Window managers do not move a desktop window: it follows the pointer itself, and its place is
// remembered on its monitor.
TEST_F(WindowScreenTest, ADesktopWindowIsDraggedByHand) {
  const fs::path state = scratch() / "state/pellora/window.json";
  fs::create_directories(state.parent_path());
  // Seeds the place at (100, 100) on monitor "screen", with its keys in another order than the
  // expected text, which therefore has to be the window's own rewrite.
  std::ofstream(state) << R"({"places":{"screen":{"x":100,"y":100}},"monitor":"screen"})";
  auto window = start({"--placeholder", "--type", "desktop", "--scale", "1"});
  const std::string id = windowId();
  ASSERT_FALSE(id.empty()) << window->errors();
  ASSERT_TRUE(window->waitFor([](const Event& e) { return e.event == "drawn"; })) << window->errors();
  // The drag starts at (110, 110), inside the window, and ends at (160, 150): 50 right and 40
  // down, which moves the window from (100, 100) to (150, 140).
  ASSERT_EQ(runTool({"xdotool", "mousemove", "110", "110", "mousedown", "1", "mousemove", "140", "130",
                     "mousemove", "160", "150", "mouseup", "1"},
                    onScreen())
                .status,
            0);
  const auto until = std::chrono::steady_clock::now() + 20s;
  std::string text;
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream in(state);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    // Polled until the new x appears; the file may still hold the seed while the drag is handled.
    if (text.find("\"x\":150") != std::string::npos) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(text, "{\"monitor\":\"screen\",\"places\":{\"screen\":{\"x\":150,\"y\":140}}}\n");
  EXPECT_NE(runTool({"xdotool", "getwindowgeometry", id}, onScreen()).out.find("Position: 150,140"),
            std::string::npos);
}

// --monitor by number or name; one that is not there is a usage error naming those that are.
TEST_F(WindowScreenTest, GoesToTheMonitorNamedAndRefusesOneThatIsNotThere) {
  // Both the number 0 and the name "screen" pick Xvfb's only monitor; each run has its own folder
  // and is stopped before the next one starts.
  for (const char* monitor : {"0", "screen"}) {
    const fs::path folder = scratch() / monitor;
    fs::create_directories(folder);
    auto window = start({"--placeholder", "--monitor", monitor}, false, {}, folder);
    const auto shown = window->waitFor([](const Event& e) { return e.event == "shown"; });
    ASSERT_TRUE(shown) << window->errors();
    EXPECT_EQ(shown->fields.at("monitor"), "screen");
    window->signal(SIGTERM);
    EXPECT_EQ(window->wait(), 0);
  }
  auto wrong = start({"--placeholder", "--monitor", "HDMI-9"});
  // A monitor that is not there is a usage error: status 2, one line listing the monitors, and no
  // events.
  EXPECT_EQ(wrong->wait(), 2);
  EXPECT_EQ(wrong->errors(),
            "pellora-widgets: --monitor: no monitor \"HDMI-9\"; the monitor is 0 \"screen\"\n");
  EXPECT_TRUE(wrong->events().empty());
}

}  // namespace
}  // namespace windowtest
