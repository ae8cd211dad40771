// SPDX-License-Identifier: MIT
#pragma once
// What the companion keeps between runs, in STATE/state as "key value" lines: the wanted limit,
// whether it is on, a running full charge's deadline (a wall-clock time, so that suspend,
// reboots and restarts keep it), and what it last gave the driver.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PelloraShared/Date.hpp"

namespace companion {

inline constexpr std::int64_t defaultLimit = 80;
// The start threshold sits this many points below the end threshold.
inline constexpr std::int64_t startBelowEnd = 5;

struct CompanionState {
  std::int64_t wantedLimit = defaultLimit;   // 50–100; 100 means no limit
  std::optional<bool> limitOn;               // absent until first decided (taken from the driver)
  std::optional<pellora::Date> fullUntil;    // a full charge runs until then
  std::optional<pellora::Date> limitOffSince;
  std::optional<pellora::Date> lastThresholdWrite;
  std::optional<std::int64_t> writtenEnd;    // the end threshold last written
  std::optional<std::int64_t> keptEnd;       // what the driver reported right after
  std::int64_t driverResets = 0;             // times the driver was found not keeping it
  std::optional<pellora::Date> appsMeasuredAt;  // when the top applications were last measured
  // The charge limit's own memory: the batteries whose charge_behaviour the daemon may have set
  // to inhibit-charge (noted before it writes, so that every start gives them back `auto`); the
  // charge type a battery had before the limit made it Custom; the level at which a firmware
  // that picks its own was last seen to stop charging.
  std::vector<std::string> heldBatteries;
  std::optional<std::string> restoreType;
  std::optional<std::int64_t> firmwareLevel;

  bool operator==(const CompanionState&) const = default;
};

// Holds STATE/lock exclusively for its lifetime: the daemon's tick and a command run by another
// process each read, decide, write the thresholds and save the state as one step, so neither
// puts back what the other just changed. Without a writable state folder it holds nothing.
class StateLock {
 public:
  explicit StateLock(const std::filesystem::path& stateFolder);
  ~StateLock();
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;

 private:
  int fd_ = -1;
};

// STATE/state
std::filesystem::path stateFile(const std::filesystem::path& stateFolder);

// The state in the folder; the defaults when there is none. Lines it cannot read are skipped.
CompanionState loadState(const std::filesystem::path& stateFolder);

// Writes it atomically; throws std::system_error when it cannot.
void saveState(const CompanionState& state, const std::filesystem::path& stateFolder);

}  // namespace companion
