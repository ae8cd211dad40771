// SPDX-License-Identifier: MIT
// `pellora-widgets tray` as tray hosts meet it: on a session bus of the test's own, beside a
// fake org.kde.StatusNotifierWatcher; its properties, icon, menu and clicks read and made over
// D-Bus as a host makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DBusSupport.hpp"
#include "ProgramRun.hpp"
#include "WatchProcess.hpp"

namespace {

namespace fs = std::filesystem;
using traytest::FakeWatcher;
using traytest::Variant;

// Object path of the item's menu. Tests compare the Menu property with it and send menu calls to
// it.
const char* const menuPath = "/MenuBar";

// Counts occurrences of `part` in `text`, searching again from one byte past each match; for
// example, count("a\nb\n", "\n") is 2.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class TrayTest : public hosttest::HostTest {
 protected:
  // Starts a private bus in the scratch folder and points this process's environment at it, so the
  // tray started later, and the window the tray starts, use that bus. It then writes a recorder
  // script that appends each of its arguments, one per line, to urls.txt; the script serves as the
  // tray's --open-with handler.
  void SetUp() override {
    HostTest::SetUp();
    bus_ = std::make_unique<traytest::PrivateBus>(scratch() / "bus");
    // The programs it starts find this bus, and no display: the window it starts says so.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    host_ = std::make_unique<traytest::HostView>(bus_->address());
    recorder_ = scratch() / "record";
    std::ofstream(recorder_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << recorded().string() << "'\n";
    // owner_all gives the owner read, write and execute, so the script can run; every other
    // permission bit is cleared.
    fs::permissions(recorder_, fs::perms::owner_all);
  }
  // Members are torn down in reverse order: the tray ends before its bus goes, and the host view's
  // connection closes before the daemon is stopped.
  void TearDown() override {
    tray_.reset();
    host_.reset();
    bus_.reset();
    HostTest::TearDown();
  }

  fs::path recorded() const { return scratch() / "urls.txt"; }
  std::string recordedText() const {
    std::ifstream in(recorded());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Tests that restart the tray call tray_.reset() first, because the assignment here builds the
  // new process before the old one is dropped.
  void startTray(const std::vector<std::string>& options = {}) {
    std::vector<std::string> args{"--home", home(), "--now", "2025-12-09T10:00:00Z", "tray",
                                  "--open-with", recorder_.string()};
    args.insert(args.end(), options.begin(), options.end());
    tray_ = std::make_unique<hosttest::WatchProcess>(args, scratch() / "tray.log");
  }

  // The item's bus name once `watcher` has accepted it.
  std::string registeredWith(const FakeWatcher& watcher) const {
    // Waits until the watcher has accepted any registration and returns the latest one. After a
    // timeout it returns an empty string, with a failure recorded.
    EXPECT_TRUE(tray_->waitUntil([&] { return !watcher.accepted().empty(); }))
        << "never registered; log: " << tray_->logText();
    return watcher.accepted().empty() ? "" : watcher.accepted().back();
  }

  // The item's bus name once `watcher` has accepted one more registration, from a tray started
  // since the last one.
  std::string registeredAgain(const FakeWatcher& watcher) {
    // seen_ counts the accepted registrations already handed out. A restarted tray's registration
    // is therefore told apart from an earlier one even when both carry the same name.
    EXPECT_TRUE(tray_->waitUntil([&] { return watcher.accepted().size() > seen_; }))
        << "never registered; log: " << tray_->logText();
    seen_ = watcher.accepted().size();
    return seen_ == 0 ? "" : watcher.accepted().back();
  }

  // ToolTip is read as a tuple whose child at index 2 is the title. The result is "(none)" when
  // the property call fails.
  std::string toolTipTitle(const std::string& item) const {
    Variant tip = host_->itemProperty(item, "ToolTip");
    if (!tip) return "(none)";
    const gchar* title = nullptr;
    g_variant_get_child(tip.get(), 2, "&s", &title);
    return title;
  }

  std::unique_ptr<traytest::PrivateBus> bus_;
  std::unique_ptr<traytest::HostView> host_;
  std::unique_ptr<hosttest::WatchProcess> tray_;
  fs::path recorder_;
  std::size_t seen_ = 0;
};

TEST_F(TrayTest, RegistersWithTheWatcherAndShowsTheEntryOnShow) {
  save(snapshot(72, 80, 300));  // five minutes old: 71 % and 5h 15m left now
  FakeWatcher watcher(bus_->address());
  startTray();
  const std::string item = registeredWith(watcher);
  EXPECT_TRUE(item.starts_with("org.kde.StatusNotifierItem-")) << item;

  struct Case {
    const char* property;
    const char* value;
  };
  const Case cases[] = {{"Title", "Pellora"},       {"Status", "Active"},
                        {"Id", "pellora-widgets"},  {"Category", "Hardware"},
                        {"IconName", ""}};
  for (const Case& c : cases) EXPECT_EQ(host_->itemString(item, c.property), c.value) << c.property;
  Variant menu = host_->itemProperty(item, "Menu");
  ASSERT_TRUE(menu);
  EXPECT_STREQ(g_variant_get_string(menu.get(), nullptr), menuPath);
  Variant isMenu = host_->itemProperty(item, "ItemIsMenu");
  ASSERT_TRUE(isMenu);
  EXPECT_TRUE(g_variant_get_boolean(isMenu.get()));
  // The title joins charge, mode and time left with middle dots.
  EXPECT_EQ(toolTipTitle(item), "71% \u00B7 On battery \u00B7 5h 15m left");
  // An empty log means the tray wrote nothing to its log during start, registration and these
  // reads.
  EXPECT_EQ(tray_->logText(), "");
}

// One pixel of a pixmap, straight alpha.
struct Pixel {
  int a, r, g, b;
};
// Bytes are read in a, r, g, b order at offset 4*(y*width+x). For example, (8, 32) in a 64-wide
// pixmap is at offset 4*(32*64+8) = 8224.
Pixel pixelAt(const std::string& argb, int width, int x, int y) {
  const auto* p = reinterpret_cast<const unsigned char*>(argb.data()) + 4 * (y * width + x);
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(TrayTest, TheIconIsTheBatteryFilledToTheChargeInTheLevelBarsColours) {
  struct Case {
    const char* what;
    pellora::WidgetSnapshot::Mode mode;
    std::int64_t percent;
    const char* appearance;
    Pixel fill;            // inside the fill, at its left end; colours within a tolerance
    bool emptyAtTheRight;  // the right end of the case's inside is clear
  };
  using Mode = pellora::WidgetSnapshot::Mode;
  // Fill colours are compared with a tolerance of 12 for alpha and 40 for each colour channel, as
  // checked below.
  const Case cases[] = {
      // The text colour at 85 %, softened to 75 % of that, as the level bar draws it.
      {"on battery, dark panel", Mode::onBattery, 50, "dark", {163, 255, 255, 255}, true},
      {"on battery, light panel", Mode::onBattery, 50, "light", {163, 0, 0, 0}, true},
      {"low", Mode::onBattery, 8, "dark", {255, 255, 69, 58}, true},
      {"charging", Mode::charging, 60, "dark", {255, 50, 215, 75}, true},
      {"held, full", Mode::held, 100, "light", {255, 0, 122, 255}, false},
  };
  FakeWatcher watcher(bus_->address());
  // Each case saves its snapshot, restarts the tray with its appearance and waits for the new
  // registration before reading IconPixmap.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pellora::WidgetSnapshot s = snapshot(c.percent, 80, 0);
    s.mode = c.mode;
    s.minutesLeft.reset();  // the charge on show is the snapshot's own
    save(s);
    tray_.reset();
    startTray({"--appearance", c.appearance});
    const std::string item = registeredAgain(watcher);
    Variant icon = host_->itemProperty(item, "IconPixmap");
    ASSERT_TRUE(icon);
    std::vector<int> sizes;
    Pixel fill{}, end{};
    // IconPixmap is an array of (width, height, bytes) entries. Each entry must be square with 4
    // bytes per pixel. Only the 64-pixel entry is sampled, at one point near the fill's left end
    // and one near the right end of the case's inside.
    for (gsize i = 0; i < g_variant_n_children(icon.get()); ++i) {
      gint32 w = 0, h = 0;
      GVariant* bytes = nullptr;
      g_variant_get_child(icon.get(), i, "(ii@ay)", &w, &h, &bytes);
      gsize n = 0;
      const auto* data = static_cast<const char*>(g_variant_get_fixed_array(bytes, &n, 1));
      const std::string argb(data, n);
      g_variant_unref(bytes);
      EXPECT_EQ(w, h);
      EXPECT_EQ(n, std::size_t(4 * w * h));
      sizes.push_back(w);
      if (w == 64) {
        fill = pixelAt(argb, w, 8, 32);
        end = pixelAt(argb, w, 46, 32);
      }
    }
    // The sizes must come in exactly this order, smallest first.
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 44, 48, 64}));
    EXPECT_NEAR(fill.a, c.fill.a, 12);
    EXPECT_NEAR(fill.r, c.fill.r, 40);
    EXPECT_NEAR(fill.g, c.fill.g, 40);
    EXPECT_NEAR(fill.b, c.fill.b, 40);
    // Only alpha is checked at the right end: clear for the partial charges, nearly opaque for the
    // full one.
    if (c.emptyAtTheRight) {
      EXPECT_EQ(end.a, 0);
    } else {
      EXPECT_GT(end.a, 200);
    }
  }
}

TEST_F(TrayTest, TheMenuShowsTheControlsAndSendsTheirURLs) {
  struct Case {
    std::int64_t limit;
    int toggleState;
    const char* url;  // of a click on Charge Limit
  };
  // With a limit of 80 the toggle shows on and a click sends the URL that turns it off; with 100
  // it shows off and a click sends the URL that turns it on.
  const Case cases[] = {{80, 1, "pellora://limit/off"}, {100, 0, "pellora://limit/on"}};
  FakeWatcher watcher(bus_->address());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    save(snapshot(72, c.limit, 0));
    tray_.reset();
    // The recorder's file is removed, so this case's URLs are read on their own.
    fs::remove(recorded());
    startTray();
    const std::string item = registeredAgain(watcher);

    Variant layout = host_->menuLayout(item, menuPath);
    ASSERT_TRUE(layout);
    // The layout reply is (revision, (id, properties, children)). Child 1 is the root item, and
    // its child 2 is the array of children, each wrapped in a variant.
    GVariant* children = g_variant_get_child_value(g_variant_get_child_value(layout.get(), 1), 2);
    std::vector<std::string> labels;
    int toggle = -1;
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
      GVariant* child = g_variant_get_variant(g_variant_get_child_value(children, i));
      GVariant* props = g_variant_get_child_value(child, 1);
      const gchar* text = nullptr;
      // Separators carry a type property and are listed as "[separator]"; other items are listed
      // by label. The last toggle-state seen is kept, since Charge Limit is the item expected to
      // carry one.
      if (g_variant_lookup(props, "type", "&s", &text)) {
        labels.push_back(std::string("[") + text + "]");
      } else if (g_variant_lookup(props, "label", "&s", &text)) {
        labels.push_back(text);
      }
      gint32 state = 0;
      if (g_variant_lookup(props, "toggle-state", "i", &state)) toggle = state;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Charge Limit", "Charge to 100% Once", "[separator]",
                                                "Show Widget", "[separator]", "Quit"}));
    EXPECT_EQ(toggle, c.toggleState);

    // Ids 1 and 2 click Charge Limit and Charge to 100% Once. The wait below only checks that the
    // file holds as many bytes as both URLs before the contents are compared.
    EXPECT_TRUE(host_->click(item, menuPath, 1));
    EXPECT_TRUE(host_->click(item, menuPath, 2));
    const std::string expected = std::string(c.url) + "\npellora://full\n";
    EXPECT_TRUE(tray_->waitUntil([&] { return recordedText().size() >= expected.size(); }));
    // The handlers run side by side: in either order.
    const std::string got = recordedText();
    EXPECT_TRUE(got == expected || got == "pellora://full\n" + std::string(c.url) + "\n") << got;
  }
}

TEST_F(TrayTest, WithoutControlsTheMenuHoldsTheWindowAndQuit) {
  FakeWatcher watcher(bus_->address());
  // With --os-version 15.4 and no saved snapshot, the menu must hold three children and the
  // tooltip the empty state's words.
  startTray({"--os-version", "15.4"});
  const std::string item = registeredWith(watcher);
  Variant layout = host_->menuLayout(item, menuPath);
  ASSERT_TRUE(layout);
  GVariant* children = g_variant_get_child_value(g_variant_get_child_value(layout.get(), 1), 2);
  EXPECT_EQ(g_variant_n_children(children), 3u);
  // Without a snapshot: the empty state's words.
  EXPECT_EQ(toolTipTitle(item), "Open Pellora to start");
}

TEST_F(TrayTest, ANewSnapshotReachesTheTooltipAndTheStatus) {
  save(snapshot(72, 80, 0));
  FakeWatcher watcher(bus_->address());
  startTray();
  const std::string item = registeredWith(watcher);
  // Subscribing before the new snapshot is saved makes sure the signals it causes are heard.
  host_->listen(item);
  EXPECT_EQ(toolTipTitle(item), "72% \u00B7 On battery \u00B7 5h 20m left");

  save(snapshot(9, 80, 0));
  // Charge 9 must turn the status to NeedsAttention. Waiting for that shows the tray has read the
  // new snapshot before the tooltip is checked.
  EXPECT_TRUE(tray_->waitUntil([&] { return host_->itemString(item, "Status") == "NeedsAttention"; }));
  EXPECT_EQ(toolTipTitle(item), "9% \u00B7 On battery \u00B7 5h 20m left");
  // Hosts learn of it from the item's signals.
  EXPECT_TRUE(tray_->waitUntil([&] {
    const std::vector<std::string> s = host_->signalsHeard();
    // std::count gives a count, so each term is true when that signal was heard at least once, in
    // any order.
    return std::count(s.begin(), s.end(), "NewToolTip") && std::count(s.begin(), s.end(), "NewIcon") &&
           std::count(s.begin(), s.end(), "NewStatus");
  })) << testing::PrintToString(host_->signalsHeard());
}

TEST_F(TrayTest, WaitsForAWatcherAndRegistersAgainWhenItRestarts) {
  startTray();
  // The tray starts with no watcher on the bus and must log that it is waiting.
  EXPECT_TRUE(tray_->waitUntil([&] { return tray_->logText().find("waiting for a tray") != std::string::npos; }));
  auto watcher = std::make_unique<FakeWatcher>(bus_->address());
  const std::string item = registeredWith(*watcher);
  // Dropping the watcher closes its connection, which frees the name. A new watcher is created at
  // once, and the tray must register the same item name with it.
  watcher.reset();
  watcher = std::make_unique<FakeWatcher>(bus_->address());
  EXPECT_EQ(registeredWith(*watcher), item);
  const std::string log = tray_->logText();
  const std::string waiting =
      "pellora-widgets: waiting for a tray: no org.kde.StatusNotifierWatcher on the session bus\n";
  const std::string registered =
      "pellora-widgets: registered with the tray's org.kde.StatusNotifierWatcher\n";
  // Gone for less than a second: a restart, not worth a word.
  EXPECT_EQ(log, waiting + registered);
}

// A watcher that refuses, or never answers, holds nothing up: the item answers meanwhile, and
// registers once the watcher takes it.
TEST_F(TrayTest, AWatcherThatRefusesOrNeverAnswersIsAskedAgain) {
  struct Case {
    FakeWatcher::Answer answer;
    const char* why;
  };
  // A refusal must show in the log as the watcher's error text, and silence as the call's timeout
  // message.
  const Case cases[] = {{FakeWatcher::Answer::refuse, "not now"},
                        {FakeWatcher::Answer::silent, "Timeout was reached"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeWatcher watcher(bus_->address(), c.answer);
    startTray();
    EXPECT_TRUE(tray_->waitUntil([&] { return !watcher.calls().empty(); }));
    // The service from the first registration call already answers Title, before any registration
    // has been accepted.
    EXPECT_EQ(host_->itemString(watcher.calls().front(), "Title"), "Pellora");
    EXPECT_TRUE(tray_->waitUntil([&] { return tray_->logText().find(c.why) != std::string::npos; }))
        << tray_->logText();
    watcher.setAnswer(FakeWatcher::Answer::accept);
    // After the switch to accept, the tray must try again on its own and be accepted.
    registeredWith(watcher);
    EXPECT_NE(tray_->logText().find("registered with the tray's org.kde.StatusNotifierWatcher"),
              std::string::npos) << tray_->logText();
    // Ends this case's tray before the next case's watcher is made. The watcher going out of scope
    // then answers any call it still holds.
    tray_.reset();
  }
}

TEST_F(TrayTest, QuitAndStopSignalsEndItCleanly) {
  FakeWatcher watcher(bus_->address());
  // 0 stands for clicking Quit; the others are sent as signals. Every case must end with status 0
  // and an empty log.
  for (const int signal : {0, SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    startTray();
    // The same watcher serves every case, so each new tray's registration is told apart by count.
    const std::string item = registeredAgain(watcher);
    if (signal == 0) {
      EXPECT_TRUE(host_->click(item, menuPath, 6));  // Quit
    } else {
      tray_->signal(signal);
    }
    EXPECT_EQ(tray_->wait(), 0) << tray_->logText();
    EXPECT_EQ(tray_->logText(), "");
  }
}

TEST_F(TrayTest, TheSessionBusGoingAwayEndsItWithOneLine) {
  FakeWatcher watcher(bus_->address());
  startTray();
  registeredWith(watcher);
  // Killing the daemon closes the tray's connection; the tray must then exit with status 1 after
  // one log line.
  bus_->stop();
  EXPECT_EQ(tray_->wait(), 1);
  const std::string log = tray_->logText();
  EXPECT_EQ(count(log, "\n"), 1) << log;
  EXPECT_TRUE(log.starts_with("pellora-widgets: the session bus went away")) << log;
}

TEST_F(TrayTest, WithoutASessionBusItFailsWithOneLine) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (scratch() / "no-bus").string()).c_str(), 1);
  // The address set just above names a path in the scratch folder where no socket exists, so the
  // tray's connection fails.
  startTray();
  EXPECT_EQ(tray_->wait(), 1);
  const std::string log = tray_->logText();
  EXPECT_EQ(count(log, "\n"), 1) << log;
  EXPECT_TRUE(log.starts_with("pellora-widgets: cannot connect to the session bus: ")) << log;
}

// "Show Widget" and activating the item start the window: here without a display, so the window
// says why it cannot open, on the tray's standard error.
TEST_F(TrayTest, ShowWidgetAndActivationStartTheWindow) {
  FakeWatcher watcher(bus_->address());
  startTray();
  const std::string item = registeredWith(watcher);
  const std::string noDisplay = "cannot open a display";
  // Id 4 is Show Widget. Each start of the window adds one line about the missing display, so
  // counts of 1 and then 2 show that both the click and Activate started it.
  EXPECT_TRUE(host_->click(item, menuPath, 4));
  EXPECT_TRUE(tray_->waitUntil([&] { return count(tray_->logText(), noDisplay) == 1; })) << tray_->logText();
  EXPECT_TRUE(host_->call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                          g_variant_new("(ii)", 0, 0)));
  EXPECT_TRUE(tray_->waitUntil([&] { return count(tray_->logText(), noDisplay) == 2; })) << tray_->logText();
  // The tray keeps running after the window fails to open.
  EXPECT_TRUE(tray_->running());
}

}  // namespace
