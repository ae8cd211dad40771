// SPDX-License-Identifier: MIT
#include "App/Companion/Apps/ProcessTimes.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "App/Companion/Apps/DesktopEntries.hpp"
#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

constexpr std::uint64_t kernelThreadFlag = 0x00200000;  // PF_KTHREAD

constexpr std::size_t kernelThreadRecheck = 20;

// At most this many stat files stay open, and never more than half the descriptors the
// process may have: the rest are for the snapshot, the icons and the commands' children.
constexpr std::size_t keptFilesLimit = 1024;

std::size_t keptFilesAllowed() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return keptFilesLimit;
  }
  return std::min<std::size_t>(keptFilesLimit, limit.rlim_cur / 2);
}

std::optional<std::uint64_t> number(std::string_view word) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return v;
}

// "\x2d" in a unit name stands for '-'.
std::string unescapeUnit(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      unsigned value = 0;
      const auto [end, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
      if (ec == std::errc{} && end == text.data() + i + 4) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

std::optional<ProcessStat> parseProcessStat(std::string_view text) {
  const auto open = text.find('(');
  const auto close = text.rfind(')');  // the name itself may hold ')' and spaces
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return std::nullopt;
  }
  ProcessStat s;
  const auto pid = number(trimmed(text.substr(0, open)));
  if (!pid) return std::nullopt;
  s.pid = static_cast<int>(*pid);
  s.name = std::string(text.substr(open + 1, close - open - 1));
  // Fields after the name, numbered from 3 (the state).
  std::string_view rest = text.substr(close + 1);
  int field = 2;
  std::optional<std::uint64_t> utime, stime, flags, start;
  while (!rest.empty() && field < 22) {
    const auto begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
    const auto end = std::min(rest.find(' '), rest.size());
    const std::string_view word = trimmed(rest.substr(0, end));
    rest.remove_prefix(end);
    ++field;
    if (field == 9) flags = number(word);
    if (field == 14) utime = number(word);
    if (field == 15) stime = number(word);
    if (field == 22) start = number(word);
  }
  if (!utime || !stime || !flags || !start) return std::nullopt;
  s.cpuTicks = *utime + *stime;
  s.startTime = *start;
  s.kernelThread = (*flags & kernelThreadFlag) != 0;
  return s;
}

std::vector<std::string> desktopIdsOfUnit(std::string_view unit) {
  std::string_view name = unit;
  if (name.rfind("app-", 0) != 0) return {};
  name.remove_prefix(4);
  bool scope = false;
  if (name.ends_with(".scope")) {
    name.remove_suffix(6);
    scope = true;
  } else if (name.ends_with(".service")) {
    name.remove_suffix(8);
    if (const auto at = name.find('@'); at != std::string_view::npos) name = name.substr(0, at);
  } else {
    return {};
  }
  // app[-<launcher>]-<ApplicationID>[-<RANDOM>].scope; dashes inside names are escaped.
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const auto dash = name.find('-', at);
    parts.push_back(name.substr(at, dash == std::string_view::npos ? std::string_view::npos : dash - at));
    if (dash == std::string_view::npos) break;
    at = dash + 1;
  }
  if (scope && parts.size() > 1) parts.pop_back();
  std::vector<std::string> ids;
  for (std::size_t first = 0; first < parts.size() && first < 2; ++first) {
    std::string joined;
    for (std::size_t i = first; i < parts.size(); ++i) {
      if (i > first) joined += '-';
      joined += parts[i];
    }
    // Escapes may spell any byte ("\x2f" is '/'): what cannot be a file name is no desktop id,
    // and is never joined to a folder.
    std::string id = unescapeUnit(joined);
    if (isDesktopId(id)) ids.push_back(std::move(id));
  }
  return ids;
}

std::optional<ApplicationCgroup> applicationCgroup(std::string_view cgroupText) {
  // cgroup v2: "0::/user.slice/…/app.slice/app-gnome-firefox-1234.scope"; v1 has one line per
  // hierarchy and the systemd one names the same path.
  while (!cgroupText.empty()) {
    const auto end = std::min(cgroupText.find('\n'), cgroupText.size());
    std::string_view line = cgroupText.substr(0, end);
    cgroupText.remove_prefix(std::min(end + 1, cgroupText.size()));
    const auto colon = line.find(':', line.find(':') + 1);
    if (colon == std::string_view::npos) continue;
    const bool unified = line.starts_with("0::");
    const std::string_view whole = line.substr(colon + 1);
    std::string_view path = whole;
    // The innermost application unit on the path.
    std::optional<ApplicationCgroup> found;
    while (!path.empty()) {
      const auto slash = path.find('/');
      const std::string_view segment = path.substr(0, slash);
      if (!desktopIdsOfUnit(segment).empty()) {
        const auto upTo = static_cast<std::size_t>(segment.data() + segment.size() - whole.data());
        found = ApplicationCgroup{std::string(segment), unified ? std::string(whole.substr(0, upTo)) : ""};
      }
      if (slash == std::string_view::npos) break;
      path.remove_prefix(slash + 1);
    }
    if (found) return found;
  }
  return std::nullopt;
}

std::optional<std::string> applicationUnit(std::string_view cgroupText) {
  if (auto found = applicationCgroup(cgroupText)) return std::move(found->unit);
  return std::nullopt;
}

std::optional<std::uint64_t> cgroupUsage(std::string_view cpuStatText) {
  constexpr std::string_view key = "usage_usec ";
  while (!cpuStatText.empty()) {
    const auto end = std::min(cpuStatText.find('\n'), cpuStatText.size());
    const std::string_view line = cpuStatText.substr(0, end);
    cpuStatText.remove_prefix(std::min(end + 1, cpuStatText.size()));
    if (line.starts_with(key)) return number(trimmed(line.substr(key.size())));
  }
  return std::nullopt;
}

std::optional<std::uint64_t> busyTicks(std::string_view procStatText) {
  // "cpu  user nice system idle iowait irq softirq steal guest guest_nice"; guest time is
  // counted in user time already.
  if (!procStatText.starts_with("cpu ")) return std::nullopt;
  std::string_view rest = procStatText.substr(4, procStatText.find('\n') - 4);
  std::uint64_t busy = 0;
  for (int field = 1; field <= 8; ++field) {
    const auto begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(begin);
    const auto end = std::min(rest.find(' '), rest.size());
    const auto value = number(rest.substr(0, end));
    if (!value) return std::nullopt;
    if (field != 4 && field != 5) busy += *value;  // not idle, not iowait
    rest.remove_prefix(end);
  }
  return busy;
}

StatFile& StatFile::operator=(StatFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void StatFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

ProcessSampler::ProcessSampler(std::filesystem::path procRoot, std::filesystem::path cgroupRoot)
    : proc_(std::move(procRoot)), cgroupRoot_(std::move(cgroupRoot)), keptFilesCap_(keptFilesAllowed()) {}

void ProcessSampler::addScopeTimes(std::unordered_map<std::string, GroupUsage>& groups) {
  for (auto it = scopes_.begin(); it != scopes_.end();) {
    Scope& scope = it->second;
    const auto folder = cgroupRoot_ / std::filesystem::path(scope.path).relative_path();
    const auto text = readSmallFile(folder / "cpu.stat", 4096);
    const auto usage = text ? cgroupUsage(*text) : std::nullopt;
    if (!usage) {
      std::error_code ec;
      if (!std::filesystem::is_directory(folder, ec)) {
        it = scopes_.erase(it);  // the unit has ended
        continue;
      }
      scope.usage.reset();
      ++it;
      continue;
    }
    if (scope.usage && *usage >= *scope.usage && hasPrevious_) {
      const double seconds = static_cast<double>(*usage - *scope.usage) / 1e6;
      auto group = groups.find(it->first);
      if (group == groups.end() && seconds > 0) {
        GroupUsage g;
        g.key = it->first;
        g.desktopIds = desktopIdsOfUnit(it->first);
        g.processName = scope.processName;
        group = groups.emplace(it->first, std::move(g)).first;
      }
      if (group != groups.end()) {
        group->second.seconds = seconds;
        if (!group->second.processName.empty()) scope.processName = group->second.processName;
      }
    }
    scope.usage = usage;
    ++it;
  }
}

std::vector<GroupUsage> ProcessSampler::sample() {
  std::unordered_map<std::string, GroupUsage> groups;
  std::unordered_map<std::string, std::uint64_t> busiest;  // the largest share of one process
  processCount_ = 0;
  DIR* dir = ::opendir(proc_.c_str());
  if (dir == nullptr) {
    known_.clear();
    scopes_.clear();
    keptFiles_ = 0;
    hasPrevious_ = false;
    lastBusy_.reset();
    busySeconds_.reset();
    return {};
  }
  const int procFd = ::dirfd(dir);
  const std::string base = proc_.string() + "/";
  const std::size_t current = ++samples_;
  // Kernel threads are nobody's application: once known, they are skipped, and looked at again
  // now and then in case their number went to a new process.
  const bool recheckKernelThreads = current % kernelThreadRecheck == 1;
  std::size_t kept = keptFiles_;  // of the last sample: some of those may go now
  std::string path;
  char buffer[1024];
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] < '0' || name[0] > '9') continue;
    int pid = 0;
    std::from_chars(name, name + std::strlen(name), pid);
    const auto [slot, added] = known_.try_emplace(pid);
    Known& known = slot->second;
    if (!added && known.kernelThread && !recheckKernelThreads) {
      known.seenIn = current;
      continue;
    }
    // The kept file first: it fails once its process has ended, whether or not its number
    // went to a new one since, and the path then finds whichever process has the number now.
    ssize_t n = -1;
    if (known.stat.isOpen()) {
      n = ::pread(known.stat.fd(), buffer, sizeof buffer, 0);
      if (n <= 0) known.stat.close();
    }
    if (n <= 0) {
      path.assign(name).append("/stat");
      // As every read of ours: never waiting on open, and only from a regular file (a FIFO in
      // a fake /proc would otherwise hang the tick, and the lock it holds).
      const int fd = ::openat(procFd, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
      if (fd < 0) continue;  // the process ended while we looked; dropped below
      struct stat st {};
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        continue;
      }
      n = ::read(fd, buffer, sizeof buffer);
      if (n > 0 && kept < keptFilesCap_) {
        known.stat = StatFile(fd);
        ++kept;
      } else {
        ::close(fd);
      }
    }
    if (n <= 0) continue;
    const auto stat = parseProcessStat(std::string_view(buffer, static_cast<std::size_t>(n)));
    if (!stat) continue;
    const bool sameProcess = !added && known.startTime == stat->startTime;
    known.seenIn = current;
    if (stat->kernelThread) {
      known.startTime = stat->startTime;
      known.kernelThread = true;
      known.stat.close();  // skipped from now on: nothing to read again
      continue;
    }
    ++processCount_;
    std::uint64_t delta = 0;
    if (sameProcess && !known.kernelThread) {
      delta = stat->cpuTicks >= known.ticks ? stat->cpuTicks - known.ticks : 0;
    } else {
      known.unit.reset();  // a new process, or a new one under a number seen before
      if (hasPrevious_) delta = stat->cpuTicks;  // started since the last reading
    }
    known.startTime = stat->startTime;
    known.ticks = stat->cpuTicks;
    known.kernelThread = false;
    if (delta > 0 && hasPrevious_) {
      if (!known.unit) {
        path.assign(base).append(name).append("/cgroup");
        const auto text = readSmallFile(path, 16 * 1024);
        known.unit = text ? applicationCgroup(*text) : std::nullopt;
        if (*known.unit && !(*known.unit)->path.empty() && !cgroupRoot_.empty()) {
          scopes_.try_emplace((*known.unit)->unit, Scope{(*known.unit)->path, stat->name, std::nullopt});
        }
      }
      const std::string key = *known.unit ? (*known.unit)->unit : "process:" + stat->name;
      GroupUsage& g = groups[key];
      if (g.key.empty()) {
        g.key = key;
        if (*known.unit) g.desktopIds = desktopIdsOfUnit((*known.unit)->unit);
      }
      if (std::uint64_t& most = busiest[key]; delta > most) {
        most = delta;
        g.processName = stat->name;
      }
      g.ticks += delta;
    }
  }
  ::closedir(dir);
  // Processes not found this time have ended: forget them and close their files.
  keptFiles_ = 0;
  for (auto it = known_.begin(); it != known_.end();) {
    if (it->second.seenIn != current) {
      it = known_.erase(it);
    } else {
      keptFiles_ += it->second.stat.isOpen();
      ++it;
    }
  }
  static const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
  for (auto& [key, g] : groups) g.seconds = static_cast<double>(g.ticks) / ticksPerSecond;
  addScopeTimes(groups);
  const auto statText = readSmallFile(proc_ / "stat", 64 * 1024);
  const auto busy = statText ? busyTicks(*statText) : std::nullopt;
  busySeconds_.reset();
  if (busy && lastBusy_ && *busy >= *lastBusy_ && hasPrevious_) {
    busySeconds_ = static_cast<double>(*busy - *lastBusy_) / ticksPerSecond;
  }
  lastBusy_ = busy;

  const bool hadPrevious = hasPrevious_;
  hasPrevious_ = true;
  if (!hadPrevious) return {};
  std::vector<GroupUsage> result;
  result.reserve(groups.size());
  for (auto& [key, g] : groups) result.push_back(std::move(g));
  std::sort(result.begin(), result.end(), [](const GroupUsage& a, const GroupUsage& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.key < b.key;
  });
  return result;
}

}  // namespace companion
