// SPDX-License-Identifier: MIT
#pragma once
// CPU time of every process between two readings of /proc, grouped into applications: by the
// systemd app-*.scope (or app-*.service) unit that holds the process, whose name carries the
// application's desktop file id, else by the process name. Kernel threads are left out.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace companion {

struct ProcessStat {
  int pid = 0;
  std::string name;           // between the first '(' and the last ')'
  std::uint64_t cpuTicks = 0; // utime + stime (fields 14 and 15)
  std::uint64_t startTime = 0;
  bool kernelThread = false;
};

// Parses the content of /proc/PID/stat; no value for anything malformed.
std::optional<ProcessStat> parseProcessStat(std::string_view text);

// The desktop file id candidates that a unit name stands for, most likely first:
// "app-gnome-org.gnome.Terminal-3456.scope" → {"gnome-org.gnome.Terminal", "org.gnome.Terminal"}.
// Empty when the unit is no application unit.
std::vector<std::string> desktopIdsOfUnit(std::string_view unit);

struct ApplicationCgroup {
  std::string unit;  // app-firefox-1234.scope
  std::string path;  // its cgroup v2 path below the cgroup root; empty on cgroup v1
};

// The innermost application unit named in the content of /proc/PID/cgroup, if any.
std::optional<ApplicationCgroup> applicationCgroup(std::string_view cgroupText);
std::optional<std::string> applicationUnit(std::string_view cgroupText);

// The CPU time of a cgroup v2 group from the content of its cpu.stat (usage_usec), in µs.
std::optional<std::uint64_t> cgroupUsage(std::string_view cpuStatText);

// The time all CPUs were busy, in clock ticks, from the content of /proc/stat (its "cpu" line:
// user, nice, system, irq, softirq and steal).
std::optional<std::uint64_t> busyTicks(std::string_view procStatText);

struct GroupUsage {
  std::string key;                        // the unit, or "process:NAME"
  std::vector<std::string> desktopIds;    // candidates from the unit; empty for a bare process
  std::string processName;                // the name of its busiest process this tick
  std::uint64_t ticks = 0;                // of its processes found in both readings
  // CPU seconds since the last reading: the application unit's own count where its cgroup
  // is readable (it holds the processes that started and ended in between too), else `ticks`.
  double seconds = 0;
};

// A process's stat file kept open between samples, so that a sample reads it again with one
// pread instead of a path lookup, an open and a close. Closes itself.
class StatFile {
 public:
  StatFile() = default;
  explicit StatFile(int fd) : fd_(fd) {}
  StatFile(StatFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  StatFile& operator=(StatFile&& other) noexcept;
  ~StatFile() { close(); }
  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void close();

 private:
  int fd_ = -1;
};

class ProcessSampler {
 public:
  // `cgroupRoot`: where cgroup v2 is mounted (SYSFS/fs/cgroup); empty: not read.
  explicit ProcessSampler(std::filesystem::path procRoot, std::filesystem::path cgroupRoot = {});

  // Reads every process; returns the groups' CPU time since the previous call, busiest first,
  // and the count of processes read. The first call has no previous reading: no groups.
  std::vector<GroupUsage> sample();
  bool hasPrevious() const { return hasPrevious_; }
  // CPU seconds that all CPUs were busy between the last two samples, when /proc/stat says.
  std::optional<double> busySeconds() const { return busySeconds_; }
  std::size_t processCount() const { return processCount_; }
  // How many processes' stat files are open between samples (at most `keptFilesCap()`).
  std::size_t keptFiles() const { return keptFiles_; }
  std::size_t keptFilesCap() const { return keptFilesCap_; }

 private:
  struct Known {
    std::uint64_t startTime = 0;
    std::uint64_t ticks = 0;
    bool kernelThread = false;
    std::optional<std::optional<ApplicationCgroup>> unit;  // looked up once, when first busy
    StatFile stat;
    std::size_t seenIn = 0;  // the sample that last found the process
  };
  // An application unit met through one of its processes: its cgroup's CPU time is read every
  // sample from then on, for as long as the cgroup is there.
  struct Scope {
    std::string path;
    std::string processName;  // of its busiest process when last seen busy
    std::optional<std::uint64_t> usage;  // µs, at the last sample
  };
  void addScopeTimes(std::unordered_map<std::string, GroupUsage>& groups);

  std::filesystem::path proc_;
  std::filesystem::path cgroupRoot_;
  std::unordered_map<int, Known> known_;
  std::unordered_map<std::string, Scope> scopes_;
  std::optional<std::uint64_t> lastBusy_;
  std::optional<double> busySeconds_;
  bool hasPrevious_ = false;
  std::size_t processCount_ = 0;
  std::size_t samples_ = 0;  // kernel threads are looked at again every so many samples
  std::size_t keptFiles_ = 0;
  std::size_t keptFilesCap_ = 0;
};

}  // namespace companion
