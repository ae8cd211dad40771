// SPDX-License-Identifier: MIT
// The companion's tick on this machine: a fake laptop battery (the machine may have none), every
// process of the real /proc, the decision, and a snapshot write when one is due. The process
// count is reported beside the time. The argument is a number of idle children started before
// the timing, so that the tick also meets a desktop's few hundred processes on a quiet machine.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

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

}  // namespace
