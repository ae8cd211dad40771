// SPDX-License-Identifier: MIT
#pragma once
// The options that every command shares, and what they resolve to: the folders, the clock and
// the way thresholds get written.
#include <functional>
#include <optional>
#include <string>

#include "App/Companion/Program/Companion.hpp"

namespace CLI {
class App;
}

namespace companion {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CompanionOptions {
  std::optional<std::string> home;  // absent: the real home
  std::string sysfs = "/sys";
  std::string proc = "/proc";
  std::optional<std::string> state;
  std::optional<pellora::Date> now;  // absent: the system clock
  bool json = false;
};

void addCompanionOptions(CLI::App& program, CompanionOptions& options);

// The snapshot's folder, the state folder ($XDG_STATE_HOME/pellora, else
// ~/.local/state/pellora), /sys and /proc as the options say.
CompanionPaths resolvePaths(const CompanionOptions& options);

// Whether `sysfs` is the machine's own /sys (its files are root's: the helper writes them).
bool isRealSysfs(const std::string& sysfs);

// Straight into a test tree; through pkexec and the helper for the real /sys.
LimitWriter limitWriter(const CompanionOptions& options);

// The clock: --now and then real time passing from it, or the system clock.
std::function<pellora::Date()> clock(const CompanionOptions& options);

// The process's home: HOME, else the user database's.
std::string realHome();

}  // namespace companion

namespace companion {
// The moment of a one-shot command: --now exactly, or the system clock.
pellora::Date commandTime(const CompanionOptions& options);
}  // namespace companion
