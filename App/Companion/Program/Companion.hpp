// SPDX-License-Identifier: MIT
#pragma once
// The companion's work: each tick reads the batteries and the processes, keeps the driver's
// thresholds as wanted, builds the snapshot and writes it when it is due; commands change the
// charge limit and write a snapshot at once.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/Readings/BatteryReading.hpp"
#include "App/Companion/Program/CommandURL.hpp"
#include "App/Companion/Program/CompanionState.hpp"
#include "App/Companion/Program/EstimateFile.hpp"
#include "App/Companion/Apps/DesktopEntries.hpp"
#include "App/Companion/Apps/IconExport.hpp"
#include "App/Companion/Readings/History.hpp"
#include "App/Companion/Apps/ProcessTimes.hpp"
#include "App/Companion/ChargeLimit/ChargeControl.hpp"
#include "App/Companion/ChargeLimit/LimitWriter.hpp"
#include "App/Companion/Apps/TopApps.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace companion {

// A snapshot is written at least this often, so the widget never dims a live battery as stale.
inline constexpr double refreshSeconds = 10 * 60;

struct CompanionPaths {
  std::filesystem::path sysfs = "/sys";
  std::filesystem::path proc = "/proc";
  std::filesystem::path state;  // the folder of the state file
  std::filesystem::path store;  // the folder of snapshot.json and icons/

  std::filesystem::path snapshotFile() const { return store / "snapshot.json"; }
  std::filesystem::path iconsFolder() const { return store / "icons"; }
};

struct TickOutcome {
  std::optional<BatteryReading> reading;            // absent: no battery
  std::vector<FoundLimit> limits;                   // each battery's charge-limit interface
  std::optional<pellora::WidgetSnapshot> snapshot;  // the one built this tick
  bool written = false;
  bool saveFailed = false;                          // it was due and could not be saved
  std::string why;                                  // why it was written, or not
  std::optional<std::string> error;                 // a threshold, state or icon problem
};

struct CommandOutcome {
  bool done = false;
  std::string message;  // one line: what was done, or why it could not be
  std::optional<std::string> note;  // `limit N`: what the drivers make of N, when not N itself
  TickOutcome tick;
};

class Companion {
 public:
  Companion(CompanionPaths paths, LimitWriter writer, DesktopLookup lookup);

  // One tick at `now`. `afterCommand` writes the snapshot whatever changed.
  TickOutcome tick(pellora::Date now, bool afterCommand = false);

  // Carries out a charge-limit command (limit/on, limit/off, full) and writes a snapshot.
  // "open" only writes the snapshot: opening a window is the caller's.
  CommandOutcome carryOut(Command command, pellora::Date now);

  // The daemon's part of the charge limit: it alone holds a limit through charge_behaviour.
  // Starting gives every battery it may have held back `auto` before anything else and has the
  // next tick write the limit again to drivers that forget it; stopping lets every battery charge.
  // Both return a problem to log, if any.
  std::optional<std::string> startHolding();
  std::optional<std::string> stopHolding();
  // After a resume: drivers that forget or cache their limit are given it again at the next tick.
  void rewriteForgetfulDrivers() { rewriteForgetful_ = true; }

  // Sets the wanted limit (50–100) and keeps it in the state file. When the limit is on and no
  // full charge runs, the driver gets it at once and a snapshot is written; otherwise it waits
  // for limit/on or the end of the full charge, as the message says. Nothing changes when the
  // state or the driver cannot take it.
  CommandOutcome setWantedLimit(std::int64_t limit, pellora::Date now);

  // Reads the state file again (after someone else changed it).
  void reloadState();
  // Reads it again when another process (a command, `pellora limit`) replaced it.
  void reloadStateIfReplaced();

  const CompanionState& state() const { return state_; }
  const Estimates& estimates() const { return estimates_; }
  const CompanionPaths& paths() const { return paths_; }
  std::size_t processCount() const { return sampler_.processCount(); }
  const IconExporter& icons() const { return icons_; }

 private:
  // Reads the batteries and their charge-limit interfaces into `outcome`; no reading: `why` says.
  void read(TickOutcome& outcome, pellora::Date now) const;
  void keepLimit(TickOutcome& outcome, pellora::Date now);
  bool saveStateNow();
  // Saves the changed state, then gives the drivers the changed limit; when either cannot be
  // done, puts back what changed and says why.
  std::optional<std::string> changeLimit(const TickOutcome& found, const CompanionState& before,
                                         pellora::Date now);
  RateEstimate estimateRate(const BatteryReading& r, pellora::Date now);
  std::vector<GroupUsage> sampleProcesses(pellora::Date now);
  std::vector<pellora::WidgetSnapshot::App> applications(const BatteryReading& r,
                                                         const RateEstimate& rate, pellora::Date now);
  void writeIcons(std::vector<pellora::WidgetSnapshot::App>& apps);
  std::string dueReason(const pellora::WidgetSnapshot& s, pellora::Date now, bool afterCommand) const;
  void persistState(TickOutcome& outcome);
  void reloadEstimates();

  CompanionPaths paths_;
  LimitWriter writer_;
  DesktopCatalog catalog_;
  ProcessSampler sampler_;
  CompanionState state_;
  CompanionState savedState_;
  std::string stateStamp_;  // the state file's inode, size and time when last read or written
  Estimates estimates_;
  Estimates savedEstimates_;
  std::string estimatesStamp_;
  std::optional<std::string> estimatesProblem_;  // a damaged file set aside, told once
  std::optional<pellora::Date> sampledAt_;       // when the processes were last read
  std::optional<pellora::WidgetSnapshot> lastWritten_;
  HistoryPoints history_;
  std::vector<TopApp> lastApps_;
  bool holding_ = false;           // the daemon: may hold a limit through charge_behaviour
  bool rewriteForgetful_ = false;  // write the limit again to drivers that forget it
  bool wasCharging_ = false;       // at the last tick
  IconExporter icons_;
};

}  // namespace companion
