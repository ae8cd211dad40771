// SPDX-License-Identifier: MIT
// The companion's tick on this machine: a fake laptop battery (the machine may have none), every
// process of the real /proc, the decision, and a snapshot write when one is due. The process
// count is reported beside the time. The argument is a number of idle children started before
// the timing, so that the tick also meets a desktop's few hundred processes on a quiet machine.
// And an application icon drawn from an SVG, the first time and again.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "App/Companion/Apps/IconExport.hpp"
#include "App/Companion/Program/Companion.hpp"

namespace {

namespace fs = std::filesystem;

class Tree {
 public:
  Tree() {
    std::string pattern = (fs::temp_directory_path() / "pellora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    const auto bat = root_ / "sys/class/power_supply/BAT0";
    fs::create_directories(bat);
    const std::pair<const char*, const char*> files[] = {
        {"type", "Battery"}, {"scope", "System"}, {"status", "Discharging"}, {"capacity", "72"},
        {"energy_now", "36000000"}, {"energy_full", "50000000"}, {"energy_full_design", "53000000"},
        {"power_now", "6400000"}, {"cycle_count", "212"}, {"temp", "312"},
        {"charge_control_start_threshold", "75"}, {"charge_control_end_threshold", "80"}};
    for (const auto& [name, value] : files) std::ofstream(bat / name) << value << '\n';
    fs::create_directories(root_ / "sys/class/power_supply/AC");
    std::ofstream(root_ / "sys/class/power_supply/AC/type") << "Mains\n";
    std::ofstream(root_ / "sys/class/power_supply/AC/online") << "0\n";
  }
  ~Tree() { fs::remove_all(root_); }

  companion::Companion companion() const {
    companion::CompanionPaths p;
    p.sysfs = root_ / "sys";
    p.proc = "/proc";
    p.state = root_ / "state";
    p.store = root_ / "home/Library/Application Support/Pellora/Widget";
    return companion::Companion(p, companion::directWriter(p.sysfs),
                                companion::DesktopLookup::fromEnvironment());
  }

 private:
  fs::path root_;
};

// Idle child processes, each asleep in pause() until it is killed; killed and reaped when this
// ends.
class IdleChildren {
 public:
  explicit IdleChildren(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
      const pid_t pid = ::fork();
      if (pid < 0) throw std::runtime_error("fork failed");
      if (pid == 0) {
        for (;;) ::pause();
      }
      pids_.push_back(pid);
    }
  }
  ~IdleChildren() {
    for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }
  IdleChildren(const IdleChildren&) = delete;
  IdleChildren& operator=(const IdleChildren&) = delete;

 private:
  std::vector<pid_t> pids_;
};

// A tick every 30 seconds of the clock: most write nothing, the tenth-minute ones write.
void BM_Tick(benchmark::State& state) {
  const IdleChildren children(state.range(0));
  Tree tree;
  companion::Companion c = tree.companion();
  double now = 1765274400;
  c.tick(pellora::dateFromSeconds(now));
  std::int64_t writes = 0;
  for (auto _ : state) {
    now += 30;
    writes += c.tick(pellora::dateFromSeconds(now)).written;
  }
  state.counters["processes"] = static_cast<double>(c.processCount());
  state.counters["writes"] = benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tick)->ArgName("idleChildren")->Arg(0)->Arg(300);

// Every tick writing its snapshot (as after a command).
void BM_TickWithWrite(benchmark::State& state) {
  const IdleChildren children(state.range(0));
  Tree tree;
  companion::Companion c = tree.companion();
  double now = 1765274400;
  for (auto _ : state) {
    now += 30;
    c.tick(pellora::dateFromSeconds(now), true);
  }
  state.counters["processes"] = static_cast<double>(c.processCount());
}
BENCHMARK(BM_TickWithWrite)->ArgName("idleChildren")->Arg(0)->Arg(300);

// What finding the charge limit adds to each read of the batteries: the power supplies read
// alone, then with every battery's driver found and what it holds read, on a driver family's
// fixture tree (0 thinkpad_acpi, 1 ideapad-laptop: a platform device, found last but one).
void BM_ReadSupplies(benchmark::State& state) {
  const char* fixtures[] = {"thinkpad_acpi", "ideapad-laptop"};
  const fs::path tree = fs::path(PELLORA_SOURCE_DIR) / "Tests/App/Companion/ChargeLimit/Fixtures" /
                        fixtures[state.range(1)];
  for (auto _ : state) {
    const auto supplies = companion::readPowerSupplies(tree);
    if (state.range(0) != 0) {
      benchmark::DoNotOptimize(companion::readLimits(companion::SysfsTree(tree), supplies));
    }
    benchmark::DoNotOptimize(supplies);
  }
}
BENCHMARK(BM_ReadSupplies)->ArgNames({"limits", "fixture"})->ArgsProduct({{0, 1}, {0, 1}});
// An SVG of about `kilobytes`: curved shapes in many colours, as an application icon is drawn.
std::string iconSVG(std::int64_t kilobytes) {
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>";
  for (unsigned i = 0; svg.size() < static_cast<std::size_t>(kilobytes) * 1024; ++i) {
    const unsigned x = i * 7 % 44, y = i * 13 % 44;
    svg += "<path d='M" + std::to_string(x) + " " + std::to_string(y) + " c 2 -3 5 -3 7 0 s 0 5 -3 6 z' fill='#" +
           std::to_string(100000 + i * 7919 % 899999) + "' opacity='0.8'/>";
  }
  return svg + "</svg>";
}

// An icon from an SVG the first time its file version is seen: read, drawn in the bounded
// child process (fork, librsvg, PNG), written. The counters are the child's CPU time (the
// CPU column is this process's share alone) and the largest child's memory.
void BM_IconFromSVG(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("pellora-bench-icons-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "app.svg") << iconSVG(state.range(0));
  const auto childCPU = [] {
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    return static_cast<double>(children.ru_utime.tv_sec + children.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e3;
  };
  const double before = childCPU();
  for (auto _ : state) {
    companion::IconExporter icons;  // knows no version yet
    icons.exportIcon(folder / "app.svg", folder / "icons", "app.png");
  }
  state.counters["childCPU_ms"] =
      benchmark::Counter(childCPU() - before, benchmark::Counter::kAvgIterations);
  rusage children{};
  ::getrusage(RUSAGE_CHILDREN, &children);
  state.counters["childMaxRSS_MiB"] = static_cast<double>(children.ru_maxrss) / 1024.0;
  fs::remove_all(folder);
}
BENCHMARK(BM_IconFromSVG)->ArgName("kilobytes")->Arg(20)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same file version at the next write: neither read nor drawn nor written again.
void BM_IconFromSVGSameVersion(benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / ("pellora-bench-icons-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "app.svg") << iconSVG(400);
  companion::IconExporter icons;
  icons.exportIcon(folder / "app.svg", folder / "icons", "app.png");
  for (auto _ : state) icons.exportIcon(folder / "app.svg", folder / "icons", "app.png");
  fs::remove_all(folder);
}
BENCHMARK(BM_IconFromSVGSameVersion);

}  // namespace
