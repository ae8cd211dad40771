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

// The application unit named in the content of /proc/PID/cgroup, if any.
std::optional<std::string> applicationUnit(std::string_view cgroupText);

struct GroupUsage {
  std::string key;                        // the unit, or "process:NAME"
  std::vector<std::string> desktopIds;    // candidates from the unit; empty for a bare process
  std::string processName;                // the name of its busiest process this tick
  std::uint64_t ticks = 0;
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
  explicit ProcessSampler(std::filesystem::path procRoot);

  // Reads every process; returns the groups' CPU ticks since the previous call, busiest first,
  // and the count of processes read. The first call has no previous reading: no groups.
  std::vector<GroupUsage> sample();
  bool hasPrevious() const { return hasPrevious_; }
  std::size_t processCount() const { return processCount_; }
  // How many processes' stat files are open between samples (at most `keptFilesCap()`).
  std::size_t keptFiles() const { return keptFiles_; }
  std::size_t keptFilesCap() const { return keptFilesCap_; }

 private:
  struct Known {
    std::uint64_t startTime = 0;
    std::uint64_t ticks = 0;
    bool kernelThread = false;
    std::optional<std::optional<std::string>> unit;  // looked up once, when first busy
    StatFile stat;
    std::size_t seenIn = 0;  // the sample that last found the process
  };
  std::filesystem::path proc_;
  std::unordered_map<int, Known> known_;
  bool hasPrevious_ = false;
  std::size_t processCount_ = 0;
  std::size_t samples_ = 0;  // kernel threads are looked at again every so many samples
  std::size_t keptFiles_ = 0;
  std::size_t keptFilesCap_ = 0;
};

}  // namespace companion
