// SPDX-License-Identifier: MIT
// Top applications from a fake /proc: each given the watts of its own CPU time, grouped by the
// application's systemd scope (whose cgroup counts the processes that came and went), named and
// pictured by its desktop entry.
#include <cairo.h>

#include <cmath>

#include "App/Companion/Apps/ProcessTimes.hpp"
#include "Tests/App/Companion/CompanionFixture.hpp"

namespace companiontest {
namespace {

std::string statLine(int pid, const std::string& name, int utime, int stime, unsigned flags = 0x400000,
                     int start = 1000) {
  return std::to_string(pid) + " (" + name + ") S 1 1 1 0 -1 " + std::to_string(flags) +
         " 0 0 0 0 " + std::to_string(utime) + " " + std::to_string(stime) + " 0 0 20 0 1 0 " +
         std::to_string(start) + " 1000000 100\n";
}

TEST(ProcessStat, ParsesFieldsAfterTheLastParenthesis) {
  struct Case {
    std::string text;
    std::optional<std::string> name;
    std::uint64_t ticks;
    bool kernel;
  };
  const Case cases[] = {
      {statLine(42, "bash", 30, 12), "bash", 42, false},
      {statLine(43, "a) (b c", 5, 5), "a) (b c", 10, false},
      {statLine(2, "kworker/0:1", 7, 0, 0x208040), "kworker/0:1", 7, true},
      {"44 (x) S 1 1", std::nullopt, 0, false},
      {"garbage", std::nullopt, 0, false},
      {"45 (x) S 1 1 1 0 -1 0 0 0 0 0 ten 1 0 0 20 0 1 0 5", std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    const auto s = companion::parseProcessStat(c.text);
    ASSERT_EQ(s.has_value(), c.name.has_value()) << c.text;
    if (!s) continue;
    EXPECT_EQ(s->name, *c.name);
    EXPECT_EQ(s->cpuTicks, c.ticks);
    EXPECT_EQ(s->kernelThread, c.kernel);
  }
}

TEST(ProcessStat, DesktopIdsOfUnits) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"app-gnome-org.gnome.Terminal-3456.scope", {"gnome-org.gnome.Terminal", "org.gnome.Terminal"}},
      {"app-firefox-12345.scope", {"firefox"}},
      {"app-kde\\x2dlauncher-code\\x2doss-77.scope", {"kde-launcher-code-oss", "code-oss"}},
      {"app-gnome-evolution\\x2dalarm\\x2dnotify@abc.service",
       {"gnome-evolution-alarm-notify", "evolution-alarm-notify"}},
      {"session-2.scope", {}},
      {"app.slice", {}},
      // Escapes that spell a path or a NUL make no id: nothing outside applications/ is read.
      {"app-gnome-..\\x2f..\\x2fetc\\x2fevil-12.scope", {}},
      {"app-a\\x2fb-c-12.scope", {"c"}},
      {"app-x\\x00y-12.scope", {}},
  };
  for (const auto& [unit, ids] : cases) EXPECT_EQ(companion::desktopIdsOfUnit(unit), ids) << unit;
  EXPECT_EQ(companion::applicationUnit("0::/user.slice/user@1000.service/app.slice/app-firefox-1.scope\n"),
            "app-firefox-1.scope");
  EXPECT_EQ(companion::applicationUnit("0::/user.slice/user-1000.slice/session-2.scope\n"), std::nullopt);
  EXPECT_EQ(companion::applicationUnit("0::/user.slice/app.slice/app-..\\x2fevil-1.scope\n"), std::nullopt);
}

// Only files directly in the data folders' applications/ are desktop entries, whatever id the
// catalog is asked for.
TEST_F(CompanionTest, DesktopEntriesAreLookedUpOnlyInTheApplicationsFolders) {
  writeText(root() / "data/applications/viewer.desktop", "[Desktop Entry]\nName=Viewer\n");
  writeText(root() / "evil.desktop", "[Desktop Entry]\nName=Evil\n");
  companion::DesktopLookup lookup;
  lookup.dataDirs = {root() / "data"};
  companion::DesktopCatalog catalog(lookup);
  const std::pair<std::vector<std::string>, std::optional<std::string>> cases[] = {
      {{"viewer"}, "Viewer"},
      {{"../../evil"}, std::nullopt},
      {{"../../evil", "viewer"}, "Viewer"},
      {{""}, std::nullopt},
  };
  for (const auto& [ids, name] : cases) {
    const auto entry = catalog.find(ids);
    EXPECT_EQ(entry ? std::optional(entry->name) : std::nullopt, name) << ids.front();
  }
}

TEST(ProcessStat, CgroupPathsAndCPUCounts) {
  // Only cgroup v2's unified line names a folder whose cpu.stat counts the application.
  const auto v2 = companion::applicationCgroup("0::/user.slice/user@1000.service/app.slice/app-firefox-1.scope/tab\n");
  ASSERT_TRUE(v2);
  EXPECT_EQ(v2->unit, "app-firefox-1.scope");
  EXPECT_EQ(v2->path, "/user.slice/user@1000.service/app.slice/app-firefox-1.scope");
  const auto v1 = companion::applicationCgroup("1:name=systemd:/user.slice/app.slice/app-firefox-1.scope\n");
  ASSERT_TRUE(v1);
  EXPECT_EQ(v1->path, "");

  EXPECT_EQ(companion::cgroupUsage("usage_usec 1234\nuser_usec 1000\n"), 1234u);
  EXPECT_EQ(companion::cgroupUsage("user_usec 1000\n"), std::nullopt);
  // user nice system idle iowait irq softirq steal: all but idle and iowait.
  EXPECT_EQ(companion::busyTicks("cpu  10 1 5 1000 50 2 3 4 0 0\ncpu0 1 1 1 1 1 1 1 1 0 0\n"), 25u);
  EXPECT_EQ(companion::busyTicks("cpu0 10 1 5 1000\n"), std::nullopt);
  EXPECT_EQ(companion::busyTicks("cpu  10 x 5 1000 50 2 3 4\n"), std::nullopt);
}

// The sampler keeps each process's stat file open between samples: a number that went to a new
// process (another start time) counts that process's whole time, not a difference with the
// old one's; a process gone from the folder is forgotten and its file closed.
TEST_F(CompanionTest, ProcessTimesFollowProcessesThatEndAndNumbersThatComeBack) {
  const auto stat = [&](int pid, int utime, int start) {
    const std::string name = "p" + std::to_string(pid);
    writeText(paths().proc / std::to_string(pid) / "stat", statLine(pid, name, utime, 0, 0x400000, start));
  };
  stat(10, 500, 1000);
  stat(11, 70, 1000);
  stat(12, 30, 1000);
  companion::ProcessSampler sampler(paths().proc);
  EXPECT_TRUE(sampler.sample().empty());
  EXPECT_EQ(sampler.keptFiles(), 3u);
  EXPECT_GT(sampler.keptFilesCap(), 0u);

  stat(10, 40, 2000);  // 10 ended and its number went to a new process
  std::filesystem::remove_all(paths().proc / "11");
  stat(12, 35, 1000);
  const auto groups = sampler.sample();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].key, "process:p10");
  EXPECT_EQ(groups[0].ticks, 40u);
  EXPECT_EQ(groups[1].key, "process:p12");
  EXPECT_EQ(groups[1].ticks, 5u);
  EXPECT_EQ(sampler.processCount(), 2u);
  EXPECT_EQ(sampler.keptFiles(), 2u);
}

class TopAppsTest : public CompanionTest {
 protected:
  void process(int pid, const std::string& name, int utime, const std::string& cgroup,
               unsigned flags = 0x400000) const {
    writeText(paths().proc / std::to_string(pid) / "stat", statLine(pid, name, utime, 0, flags));
    writeText(paths().proc / std::to_string(pid) / "cgroup", "0::" + cgroup + "\n");
  }

  // An application "Viewer" with the theme icon viewer.svg, busy on battery.
  std::filesystem::path addViewer(const std::string& svg) const {
    writeText(root() / "data/applications/viewer.desktop", "[Desktop Entry]\nName=Viewer\nIcon=viewer\n");
    const auto icon = root() / "data/icons/hicolor/scalable/apps/viewer.svg";
    writeText(icon, svg);
    addLaptop("Discharging", 60, 75, 80, false);
    return icon;
  }
  // One tick after the viewer used some more CPU, at a new charge so that a snapshot is due;
  // the viewer's row of the snapshot.
  std::optional<pellora::WidgetSnapshot::App> viewerTick(companion::Companion& c) {
    ++ticks_;
    process(100, "viewer", 1000 + 100 * ticks_, "/user.slice/user@1000.service/app.slice/app-viewer-1.scope");
    setAttribute("BAT0", "capacity", std::to_string(60 - ticks_));
    const auto t = c.tick(at(ticks_));
    EXPECT_TRUE(t.written) << t.why;
    const auto s = snapshot();
    if (!s || s->topApps.empty()) return std::nullopt;
    return s->topApps.front();
  }

  static constexpr const char* goodSVG =
      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' fill='#06f'/></svg>";

 private:
  int ticks_ = 0;
};

TEST_F(TopAppsTest, NamesAndIconsFromDesktopEntriesKeptAnHourOnAC) {
  const std::string scope = "/user.slice/user@1000.service/app.slice/app-gnome-org.mozilla.firefox-4321.scope";
  const std::string session = "/user.slice/user-1000.slice/session-2.scope";
  writeText(root() / "data/applications/org.mozilla.firefox.desktop",
            "[Desktop Entry]\nType=Application\nName=Firefox\nIcon=firefox\n[Desktop Action new]\nName=New\n");
  writeText(root() / "data/icons/hicolor/scalable/apps/firefox.svg",
            "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
            "<rect width='16' height='16' fill='#ff6600'/></svg>");
  writeText(paths().iconsFolder() / "old-app.png", "stale");
  addLaptop("Discharging", 60, 75, 80, false);  // 6.4 W

  process(100, "firefox-bin", 1000, scope);
  process(101, "Web Content", 50, scope);
  process(200, "bash", 10, session);
  process(2, "kworker/0:1", 10, "/", 0x208040);
  companion::Companion c = makeCompanion();
  c.tick(at(0));
  process(100, "firefox-bin", 3700, scope);  // 28 s of CPU in 30 s: 0.93 CPUs at 4 W each
  process(101, "Web Content", 150, scope);
  process(200, "bash", 110, session);
  process(2, "kworker/0:1", 5000, "/", 0x208040);  // kernel threads are nobody's application
  const auto t = c.tick(at(0.5));
  ASSERT_TRUE(t.written) << t.why;

  auto s = snapshot();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->topApps.size(), 2u);
  EXPECT_EQ(s->topApps[0], (pellora::WidgetSnapshot::App{"Firefox", 3.73, "org.mozilla.firefox.png"}));
  EXPECT_EQ(s->topApps[1], (pellora::WidgetSnapshot::App{"bash", 0.13, std::nullopt}));
  EXPECT_EQ(s->insight, "Firefox is using a lot of power");

  // The icon is a PNG the widget can read; the stale one is gone.
  cairo_surface_t* icon = cairo_image_surface_create_from_png((paths().iconsFolder() / "org.mozilla.firefox.png").c_str());
  EXPECT_EQ(cairo_surface_status(icon), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(icon), 128);
  cairo_surface_destroy(icon);
  EXPECT_FALSE(std::filesystem::exists(paths().iconsFolder() / "old-app.png"));

  // On AC the battery cannot see the draw: the figures stay for an hour, then go.
  setAttribute("BAT0", "status", "Charging");
  setAttribute("AC", "online", "1");
  c.tick(at(30));
  EXPECT_EQ(snapshot()->topApps.size(), 2u);
  c.tick(at(61));
  EXPECT_TRUE(snapshot()->topApps.empty());
  EXPECT_FALSE(std::filesystem::exists(paths().iconsFolder() / "org.mozilla.firefox.png"));
}

// A 10 W laptop and applications using so many CPU-seconds in a tick of 30 s: each is given
// 4 W per CPU it keeps busy (the usual figure, before the machine's own is fitted), whatever
// the others do; together never more than the draw above the idle floor.
struct ShareCase {
  const char* name;
  double draw;
  std::vector<std::pair<std::string, double>> cpuSeconds;
  std::vector<std::pair<std::string, double>> watts;
  std::optional<std::string> insight;
};

const ShareCase shareCases[] = {
    {"an idle laptop, one quiet application at 1 % of a core: not the whole 10 W", 10, {{"quiet", 0.3}},
     {{"quiet", 0.04}}, std::nullopt},
    {"a busy application (a whole core) and a quiet one", 10, {{"busy", 30}, {"quiet", 0.3}},
     {{"busy", 4}, {"quiet", 0.04}}, "busy is using a lot of power"},
    {"the busy one alone: the same watts as beside the quiet one", 10, {{"busy", 30}}, {{"busy", 4}},
     "busy is using a lot of power"},
    {"three cores' worth on a 6 W draw: shared out within the draw", 6, {{"twocores", 60}, {"onecore", 30}},
     {{"twocores", 4}, {"onecore", 2}}, "twocores is using a lot of power"},
    {"a fifth of a core on a 2 W draw: a third of it, but under a watt", 2, {{"small", 6}}, {{"small", 0.8}},
     std::nullopt},
};

TEST_F(TopAppsTest, ApplicationsAreGivenTheWattsOfTheirOwnCPUTime) {
  const std::string session = "/user.slice/user-1000.slice/session-2.scope";
  for (const ShareCase& c : shareCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root());
    addLaptop("Discharging", 60, 75, 80, false);
    setAttribute("BAT0", "power_now", std::to_string(std::llround(c.draw * 1e6)));
    int pid = 100;
    for (const auto& [name, seconds] : c.cpuSeconds) process(pid++, name, 1000, session);
    companion::Companion companion = makeCompanion();
    companion.tick(at(0));
    pid = 100;
    for (const auto& [name, seconds] : c.cpuSeconds) {
      process(pid++, name, 1000 + static_cast<int>(seconds * 100), session);
    }
    const auto t = companion.tick(at(0.5));
    ASSERT_TRUE(t.snapshot);
    std::vector<std::pair<std::string, double>> shown;
    for (const auto& app : t.snapshot->topApps) shown.emplace_back(app.name, app.watts);
    EXPECT_EQ(shown, c.watts);
    EXPECT_EQ(t.snapshot->insight, c.insight);
  }
}

// A build started in the editor's terminal runs and ends between two ticks: no process of it is
// ever seen, but the application's cgroup counted its CPU time.
TEST_F(TopAppsTest, AProcessThatLivesLessThanATickStillCounts) {
  const std::string cgroup = "/user.slice/user-1000.slice/user@1000.service/app.slice/app-editor-77.scope";
  const auto usage = [&](int microseconds) {
    writeText(sysfs() / ("fs/cgroup" + cgroup) / "cpu.stat",
              "usage_usec " + std::to_string(microseconds) + "\nuser_usec 0\nsystem_usec 0\n");
  };
  addLaptop("Discharging", 60, 75, 80, false);
  process(300, "editor", 100, cgroup);
  usage(1000000);
  companion::Companion c = makeCompanion();
  c.tick(at(0));
  process(300, "editor", 200, cgroup);  // busy for a second: its application is looked up
  usage(2000000);
  auto t = c.tick(at(0.5));
  ASSERT_EQ(t.snapshot->topApps.size(), 1u);
  EXPECT_EQ(t.snapshot->topApps[0].watts, 0.13);
  usage(8000000);  // the editor idle, and six seconds of a compiler that came and went
  t = c.tick(at(1));
  ASSERT_EQ(t.snapshot->topApps.size(), 1u);
  EXPECT_EQ(t.snapshot->topApps[0], (pellora::WidgetSnapshot::App{"editor", 0.8, std::nullopt}));
}

// A process may call itself any fifteen bytes, and a desktop entry's Name may be in any
// encoding: the snapshot is still written, with each byte that is not UTF-8 shown as U+FFFD,
// control characters as spaces and direction controls (U+202E) left out; a process whose name
// is then empty has no row.
TEST_F(TopAppsTest, NamesThatAreNotTextStillMakeASnapshot) {
  const std::string scope = "/user.slice/user@1000.service/app.slice/app-latin1-4321.scope";
  const std::string session = "/user.slice/user-1000.slice/session-2.scope";
  writeText(root() / "data/applications/latin1.desktop",
            "[Desktop Entry]\nType=Application\nName=Caf\xe9\n");
  addLaptop("Discharging", 60, 75, 80, false);
  struct Process {
    int pid;
    std::string name, cgroup;
    int ticks;  // in the second reading; each starts at 1000
  };
  const Process processes[] = {
      {100, "compiler-abcde\xc3", session, 300},
      {200, "tab\there", session, 200},
      {300, "viewer", scope, 100},
      {400, "", session, 250},
      {500, "\u202E\u202E \u2066", session, 150},
      {600, "ev\u202Eil\u200F", session, 50},
  };
  for (const Process& p : processes) process(p.pid, p.name, 1000, p.cgroup);
  companion::Companion c = makeCompanion();
  c.tick(at(0));
  for (const Process& p : processes) process(p.pid, p.name, 1000 + p.ticks, p.cgroup);
  const auto t = c.tick(at(0.5));
  ASSERT_TRUE(t.written) << t.why << (t.error ? " " + *t.error : "");
  const auto s = snapshot();
  ASSERT_TRUE(s);
  std::vector<std::string> names;
  for (const auto& app : s->topApps) names.push_back(app.name);
  EXPECT_EQ(names, (std::vector<std::string>{"compiler-abcde\uFFFD", "tab here", "Caf\uFFFD", "evil"}));
}

// Each version of an icon's file (its path, size and time) is read and drawn once, a failure
// too; an SVG above the size limit is refused before anything parses it.
TEST_F(TopAppsTest, AnIconIsMadeOncePerVersionOfItsFile) {
  std::string broken = goodSVG;
  broken.replace(broken.rfind("</svg>"), 6, "</svh>");  // the same size, not well-formed
  const std::string big = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><!--") +
                          std::string(companion::maxSVGBytes, 'x') + "--><rect width='16' height='16'/></svg>";
  const auto file = addViewer(goodSVG);
  struct Step {
    const char* what;
    std::optional<std::string> content;  // written in place; absent: left as it is
    bool keepTime;                       // its modification time put back as it was
    bool icon;
    std::size_t versionsRead;
  };
  const Step steps[] = {
      {"a broken SVG: no icon", broken, false, false, 1},
      {"the same version: not read again", std::nullopt, true, false, 1},
      {"mended in place, same size and time: the failure is remembered", goodSVG, true, false, 1},
      {"touched: drawn", std::nullopt, false, true, 2},
      {"the same version: the icon stays, drawn once", std::nullopt, true, true, 2},
      {"broken in place, same size and time: the icon drawn before stays", broken, true, true, 2},
      {"larger than the limit: refused", big, false, false, 3},
      {"a good SVG again", goodSVG, false, true, 4},
  };
  companion::Companion c = makeCompanion();
  viewerTick(c);  // the first reading of the processes
  auto time = std::filesystem::last_write_time(file);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.content) writeText(file, *step.content);
    if (step.keepTime) {
      std::filesystem::last_write_time(file, time);
    } else {
      time += std::chrono::seconds(1);
      std::filesystem::last_write_time(file, time);
    }
    const auto app = viewerTick(c);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->icon.has_value(), step.icon);
    EXPECT_EQ(std::filesystem::exists(paths().iconsFolder() / "viewer.png"), step.icon);
    EXPECT_EQ(c.icons().sourcesRead(), step.versionsRead);
  }
}

// Cleaning the icons folder removes only what the companion writes there (regular files of its
// own, named as it names them) and never reaches through a symbolic link.
TEST_F(TopAppsTest, StaleIconsAreOnlyOurOwnAndNeverThroughALink) {
  const auto icons = paths().iconsFolder();
  const auto user = root() / "user";
  writeText(user / "photo.png", "mine");
  enum class Kind { file, folder, link };
  struct Entry {
    const char* name;
    Kind kind;
    bool removed;
  };
  const Entry entries[] = {
      {"old-app.png", Kind::file, true},
      {"org.example.App.png.Ab12Cd", Kind::file, true},  // a replacement left half done
      {"notes.txt", Kind::file, false},
      {".hidden.png", Kind::file, false},
      {"Photo.PNG", Kind::file, false},
      {"folder.png", Kind::folder, false},
      {"link.png", Kind::link, false},
  };
  for (const Entry& e : entries) {
    if (e.kind == Kind::file) writeText(icons / e.name, "x");
    if (e.kind == Kind::folder) std::filesystem::create_directories(icons / e.name);
    if (e.kind == Kind::link) std::filesystem::create_symlink(user / "photo.png", icons / e.name);
  }
  const bool asRoot = ::geteuid() == 0;  // then a file of another user can be made too
  if (asRoot) {
    writeText(icons / "other.png", "theirs");
    ASSERT_EQ(::chown((icons / "other.png").c_str(), 65534, 65534), 0);
  }
  companion::Companion c = makeCompanion();
  addViewer(goodSVG);
  viewerTick(c);
  ASSERT_TRUE(viewerTick(c));
  for (const Entry& e : entries) {
    EXPECT_EQ(std::filesystem::symlink_status(icons / e.name).type() == std::filesystem::file_type::not_found,
              e.removed)
        << e.name;
  }
  if (asRoot) {
    EXPECT_TRUE(std::filesystem::exists(icons / "other.png"));
  }
  EXPECT_EQ(readText(user / "photo.png"), "mine");
  EXPECT_TRUE(std::filesystem::exists(icons / "viewer.png"));

  // The icons folder itself a link to the user's folder: nothing is written or removed there.
  std::filesystem::remove_all(icons);
  writeText(user / "old-app.png", "mine too");
  std::filesystem::create_directory_symlink(user, icons);
  companion::Companion again = makeCompanion();
  viewerTick(again);
  const auto app = viewerTick(again);
  ASSERT_TRUE(app);
  EXPECT_FALSE(app->icon);
  EXPECT_EQ(readText(user / "photo.png"), "mine");
  EXPECT_EQ(readText(user / "old-app.png"), "mine too");
  EXPECT_FALSE(std::filesystem::exists(user / "viewer.png"));
}

}  // namespace
}  // namespace companiontest
