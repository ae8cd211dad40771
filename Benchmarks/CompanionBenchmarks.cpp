// The companion's tick on this machine: a fake laptop battery (the machine may have none), every
// process of the real /proc, the decision, and a snapshot write when one is due. The process
// count is reported beside the time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "App/Companion/Companion.hpp"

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

// A tick every 30 seconds of the clock: most write nothing, the tenth-minute ones write.
void BM_Tick(benchmark::State& state) {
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
BENCHMARK(BM_Tick);

// Every tick writing its snapshot (as after a command).
void BM_TickWithWrite(benchmark::State& state) {
  Tree tree;
  companion::Companion c = tree.companion();
  double now = 1765274400;
  for (auto _ : state) {
    now += 30;
    c.tick(pellora::dateFromSeconds(now), true);
  }
  state.counters["processes"] = static_cast<double>(c.processCount());
}
BENCHMARK(BM_TickWithWrite);

}  // namespace
