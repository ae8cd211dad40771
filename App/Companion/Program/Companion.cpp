// SPDX-License-Identifier: MIT
#include "App/Companion/Program/Companion.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "App/Companion/Apps/IconExport.hpp"
#include "App/Companion/ChargeLimit/ChargeControl.hpp"
#include "App/Companion/ChargeLimit/LimitSummary.hpp"
#include "App/Companion/ChargeLimit/SoftwareLimit.hpp"
#include "App/Companion/Program/Insight.hpp"
#include "App/Companion/Program/StatusLine.hpp"
#include "App/Companion/System/MessageText.hpp"
#include "App/Companion/System/SleepClock.hpp"

namespace companion {
namespace {

double seconds(pellora::Date d) { return pellora::secondsSince1970(d); }

std::string fileStamp(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

std::string noChargeLimit(const BatteryReading& r) {
  return quotedIfNeeded(r.batteries.front()) +
         "'s driver has no charge limit that pellora knows (see pellora status)";
}

// Saves `value` into `file` with `save` when it differs from what was saved last, and notes
// the file's stamp; a failure is the tick's error.
template <class Value, class Save>
void saveChanged(const Value& value, Value& saved, std::string& stamp, const std::filesystem::path& file,
                 Save&& save, TickOutcome& outcome) {
  if (value == saved) return;
  try {
    save();
    saved = value;
    stamp = fileStamp(file);
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
}

}  // namespace

Companion::Companion(CompanionPaths paths, LimitWriter writer, DesktopLookup lookup)
    : paths_(std::move(paths)), writer_(std::move(writer)), catalog_(std::move(lookup)),
      sampler_(paths_.proc, paths_.sysfs / "fs/cgroup") {
  reloadState();
  // The last snapshot: what to compare with, and today's history to go on from.
  lastWritten_ = pellora::WidgetSnapshot::load(paths_.snapshotFile());
  if (lastWritten_) {
    if (lastWritten_->history) history_ = *lastWritten_->history;
    for (const auto& app : lastWritten_->topApps) lastApps_.push_back({app, std::nullopt});
  }
}

void Companion::reloadState() {
  state_ = loadState(paths_.state);
  savedState_ = state_;
  stateStamp_ = fileStamp(stateFile(paths_.state));
  reloadEstimates();
}

void Companion::reloadEstimates() {
  LoadedEstimates loaded = loadEstimates(paths_.state);
  estimates_ = loaded.estimates;
  savedEstimates_ = estimates_;
  if (loaded.problem) estimatesProblem_ = std::move(loaded.problem);
  estimatesStamp_ = fileStamp(estimateFile(paths_.state));
}

void Companion::reloadStateIfReplaced() {
  if (fileStamp(stateFile(paths_.state)) != stateStamp_) reloadState();
  // A command run by another process ticks too, and leaves the estimates it went on with.
  if (fileStamp(estimateFile(paths_.state)) != estimatesStamp_) reloadEstimates();
}

void Companion::read(TickOutcome& outcome, pellora::Date now) const {
  std::string failure;  // out of descriptors, say: no answer, not "no battery"
  const std::vector<PowerSupply> supplies = readPowerSupplies(paths_.sysfs, &failure);
  if (!failure.empty()) {
    outcome.why = failure;
    return;
  }
  outcome.limits = readLimits(SysfsTree(paths_.sysfs), supplies);
  outcome.reading = readBatteries(supplies, limitInForce(outcome.limits, state_, now));
  if (!outcome.reading) outcome.why = whyNoReading(supplies, powerSupplyFolder(paths_.sysfs));
}

bool Companion::saveStateNow() {
  try {
    saveState(state_, paths_.state);
  } catch (const std::exception&) {
    return false;
  }
  savedState_ = state_;
  stateStamp_ = fileStamp(stateFile(paths_.state));
  return true;
}

void Companion::persistState(TickOutcome& outcome) {
  if (estimatesProblem_) outcome.error = *std::exchange(estimatesProblem_, std::nullopt);
  saveChanged(estimates_, savedEstimates_, estimatesStamp_, estimateFile(paths_.state),
              [&] { saveEstimates(estimates_, paths_.state); }, outcome);
  saveChanged(state_, savedState_, stateStamp_, stateFile(paths_.state),
              [&] { saveState(state_, paths_.state); }, outcome);
}

void Companion::keepLimit(TickOutcome& outcome, pellora::Date now) {
  adoptDriverLimit(state_, outcome.limits, now);
  endExpiredFullCharge(state_, now);
  const EnforceOutcome e = enforceLimits(state_, SysfsTree(paths_.sysfs), outcome.limits, now,
                                         writer_, false, rewriteForgetful_);
  if (e.error) {
    outcome.error = *e.error;
  } else {
    rewriteForgetful_ = false;
  }
  if (e.wrote) read(outcome, now);
  if (!outcome.reading) return;
  const BatteryReading& r = *outcome.reading;
  const bool charging = r.mode == pellora::WidgetSnapshot::Mode::charging;
  const bool learned = learnFirmwareLevel(state_, outcome.limits, wasCharging_, charging,
                                          r.externalPower, r.percent);
  wasCharging_ = charging;
  const HoldOutcome h = holdLimits(state_, outcome.limits, now, r.percent, r.externalPower,
                                   holding_, writer_, [this] { return saveStateNow(); });
  if (h.error) outcome.error = *h.error;
  if (h.wrote || learned) read(outcome, now);
}

std::optional<std::string> Companion::startHolding() {
  holding_ = true;
  rewriteForgetful_ = true;
  const StateLock lock(paths_.state);
  reloadState();
  return releaseHolds(state_, writer_, [this] { return saveStateNow(); }).error;
}

std::optional<std::string> Companion::stopHolding() {
  holding_ = false;
  const StateLock lock(paths_.state);
  reloadState();
  return releaseHolds(state_, writer_, [this] { return saveStateNow(); }).error;
}

RateEstimate Companion::estimateRate(const BatteryReading& r, pellora::Date now) {
  return companion::estimateRate(estimates_.rate, rateInput(r, seconds(now), secondsAsleep()));
}

std::vector<GroupUsage> Companion::sampleProcesses(pellora::Date now) {
  sampledAt_ = now;
  return sampler_.sample();
}

std::vector<pellora::WidgetSnapshot::App> Companion::applications(const BatteryReading& r, const RateEstimate& rate,
                                                                  pellora::Date now) {
  const std::optional<pellora::Date> since = sampledAt_;
  const std::vector<GroupUsage> groups = sampleProcesses(now);
  const double span = since ? seconds(now) - seconds(*since) : 0;
  using Mode = pellora::WidgetSnapshot::Mode;
  // Figures measured "in the future" (a clock set back) are as old as can be told: from now.
  if (state_.appsMeasuredAt && now < *state_.appsMeasuredAt) state_.appsMeasuredAt = now;
  // On battery, over a tick that continued the estimate (no sleep, no clock set back).
  if (r.mode == Mode::onBattery && rate.watts && rate.continued && span > 0 && !groups.empty()) {
    const auto busy = sampler_.busySeconds();
    double cpus = 0;
    if (busy) {
      cpus = *busy / span;
    } else {
      for (const GroupUsage& g : groups) cpus += g.seconds / span;
    }
    const PowerModel model = powerModel(estimates_.power, *rate.watts, cpus);
    if (busy) learnPower(estimates_.power, *rate.watts, cpus, span);
    lastApps_ = topApplications(groups, span, *rate.watts, model, catalog_);
    // Saved with the state now and then, so a restart on AC knows how old the figures are.
    if (!state_.appsMeasuredAt || seconds(now) - seconds(*state_.appsMeasuredAt) >= 300) {
      state_.appsMeasuredAt = now;
    }
  } else if (!state_.appsMeasuredAt ||
             seconds(now) - seconds(*state_.appsMeasuredAt) > topAppsKeptSeconds) {
    lastApps_.clear();
  }
  std::vector<pellora::WidgetSnapshot::App> apps;
  for (const TopApp& t : lastApps_) apps.push_back(t.app);
  return apps;
}

void Companion::writeIcons(std::vector<pellora::WidgetSnapshot::App>& apps) {
  for (std::size_t i = 0; i < apps.size(); ++i) {
    auto& app = apps[i];
    if (!app.icon) continue;
    const auto target = paths_.iconsFolder() / *app.icon;
    const auto& source = lastApps_[i].iconSource;
    std::error_code ec;
    if (!source) {
      // Carried over from the last snapshot: keep the icon when its file is still there.
      if (!std::filesystem::is_regular_file(target, ec)) app.icon.reset();
      continue;
    }
    try {
      icons_.exportIcon(*source, paths_.iconsFolder(), *app.icon);
    } catch (const std::exception&) {
      app.icon.reset();  // the widget shows its dashed placeholder
    }
  }
}

std::string Companion::dueReason(const pellora::WidgetSnapshot& s, pellora::Date now,
                                 bool afterCommand) const {
  if (afterCommand) return "after a command";
  if (!lastWritten_) return "first snapshot";
  if (!s.sameContent(lastWritten_.value())) return "content changed";
  const auto& before = lastWritten_->history;
  const bool grew = s.history && !s.history->empty() &&
                    (!before || before->empty() || !(before->back() == s.history->back()));
  if (grew) return "history grew";
  if (seconds(now) - seconds(lastWritten_->updated) >= refreshSeconds) {
    return "ten minutes since the last write";
  }
  return {};
}

TickOutcome Companion::tick(pellora::Date now, bool afterCommand) {
  TickOutcome outcome;
  // A command holds the lock already for its whole step, this tick included.
  std::optional<StateLock> lock;
  if (!afterCommand) {
    lock.emplace(paths_.state);
    reloadStateIfReplaced();
  }
  read(outcome, now);
  if (outcome.reading) keepLimit(outcome, now);
  if (!outcome.reading) {
    sampleProcesses(now);  // keeps the process times current for when a battery appears
    return outcome;
  }
  const BatteryReading& r = *outcome.reading;
  // Charging or on battery, the estimator's rate and time; otherwise the battery rests, and its
  // driver's reading is all there is.
  const RateEstimate rate = estimateRate(r, now);
  using Mode = pellora::WidgetSnapshot::Mode;
  const bool moving = r.mode == Mode::charging || r.mode == Mode::onBattery;

  pellora::WidgetSnapshot s{
      .updated = now,
      .percent = r.percent,
      .mode = r.mode,
      .status = {},
      .minutesLeft = rate.minutesLeft,
      .watts = moving ? rate.watts : r.watts,
      .limit = r.limit,
      .topApps = applications(r, rate, now),
      .health = r.health,
      .cycles = r.cycles,
      .temperature = r.temperature,
      .adapterWatts = r.adapterWatts,
  };
  s.status = statusLine(s);
  recordPoint(history_, now, r.percent);
  s.history = history_;
  s.insight = insight(s, state_, !outcome.limits.empty(), now);
  persistState(outcome);

  outcome.why = dueReason(s, now, afterCommand);
  if (outcome.why.empty()) {
    outcome.why = "same content as the snapshot of " +
                  std::to_string(std::llround(seconds(now) - seconds(lastWritten_->updated))) +
                  " s ago";
    outcome.snapshot = std::move(s);
    return outcome;
  }
  writeIcons(s.topApps);
  try {
    s.save(paths_.snapshotFile());
  } catch (const std::exception& e) {
    outcome.error = std::string("cannot write the snapshot: ") + e.what();
    outcome.saveFailed = true;
    outcome.snapshot = std::move(s);
    return outcome;
  }
  std::set<std::string> keep;
  for (const auto& app : s.topApps) {
    if (app.icon) keep.insert(*app.icon);
  }
  icons_.removeStale(paths_.iconsFolder(), keep);
  outcome.written = true;
  lastWritten_ = s;
  outcome.snapshot = std::move(s);
  return outcome;
}

CommandOutcome Companion::carryOut(Command command, pellora::Date now) {
  CommandOutcome outcome;
  const StateLock lock(paths_.state);
  reloadState();
  TickOutcome found;
  read(found, now);
  if (!found.reading && command == Command::open) {
    outcome.done = true;  // the window opens without a battery too
    return outcome;
  }
  if (!found.reading) {
    outcome.message = found.why;
    return outcome;
  }
  adoptDriverLimit(state_, found.limits, now);
  if (command != Command::open && found.limits.empty()) {
    outcome.message = noChargeLimit(*found.reading);
    return outcome;
  }
  const CompanionState before = state_;
  switch (command) {
    case Command::limitOn:
      state_.limitOn = true;
      state_.fullUntil.reset();
      state_.limitOffSince.reset();
      outcome.message = "charge limit on at " + std::to_string(state_.wantedLimit) + "%";
      break;
    case Command::limitOff:
      if (state_.limitOn != false) state_.limitOffSince = now;
      state_.limitOn = false;
      state_.fullUntil.reset();
      outcome.message = "charge limit off";
      break;
    case Command::full:
      if (fullChargeRunning(state_, now)) {
        state_.fullUntil.reset();
        outcome.message = "full charge cancelled";
      } else {
        state_.fullUntil = now + pellora::Seconds(fullChargeSeconds);
        outcome.message = "charging to 100% for the next 24 hours";
      }
      break;
    case Command::open:
      outcome.message = "opened";
      break;
  }
  if (command != Command::open) {
    if (auto failed = changeLimit(found, before, now)) {
      outcome.message = *failed;
      return outcome;
    }
  }
  outcome.tick = tick(now, true);
  persistState(outcome.tick);
  if (outcome.tick.saveFailed) {
    outcome.message = *outcome.tick.error;
    return outcome;
  }
  outcome.done = true;
  return outcome;
}

std::optional<std::string> Companion::changeLimit(const TickOutcome& found,
                                                 const CompanionState& before, pellora::Date now) {
  // The state holds the change before any driver is touched: a change it could not keep would
  // be put back by the next tick (and a second `full` would start another full charge).
  try {
    saveState(state_, paths_.state);
  } catch (const std::exception& e) {
    state_ = before;
    return e.what();
  }
  savedState_ = state_;
  stateStamp_ = fileStamp(stateFile(paths_.state));
  const auto undo = [&](const std::string& why) {
    state_ = before;
    saveStateNow();
    return std::optional<std::string>(why);
  };
  const StateSaver save = [this] { return saveStateNow(); };
  if (wantedLimit(state_, now) >= 100) {
    // No limit now: every battery the daemon held may charge again at once.
    if (const auto error = releaseHolds(state_, writer_, save).error) return undo(*error);
  }
  const SysfsTree tree(paths_.sysfs);
  const EnforceOutcome e = enforceLimits(state_, tree, found.limits, now, writer_, true);
  if (!e.error) return std::nullopt;
  // The battery that refused has its files as they were; the others are given back what they
  // held before.
  if (found.limits.size() > 1) {
    state_ = before;
    TickOutcome again;
    read(again, now);
    enforceLimits(state_, tree, again.limits, now, writer_, true);
  }
  return undo(*e.error);
}

CommandOutcome Companion::setWantedLimit(std::int64_t limit, pellora::Date now) {
  CommandOutcome outcome;
  const StateLock lock(paths_.state);
  reloadState();
  TickOutcome found;
  read(found, now);
  if (found.reading) adoptDriverLimit(state_, found.limits, now);  // on or off as the driver has it
  const CompanionState before = state_;
  state_.wantedLimit = limit;
  // What the drivers make of it; a limit none of them can keep, and that no daemon can hold,
  // is refused with nothing saved.
  try {
    outcome.note = limitNote(found.limits, limit, state_);
  } catch (const std::exception& e) {
    state_ = before;
    outcome.message = e.what();
    return outcome;
  }
  const bool hasLimit = found.reading && !found.limits.empty();
  const bool applies = hasLimit && state_.limitOn.value_or(false) && !fullChargeRunning(state_, now);
  if (applies) {
    // The state first, then the drivers; either failing leaves both as they were.
    if (auto failed = changeLimit(found, before, now)) {
      outcome.message = *failed;
      return outcome;
    }
    outcome.tick = tick(now, true);
    persistState(outcome.tick);
  } else {
    try {
      saveState(state_, paths_.state);
    } catch (const std::exception& e) {
      state_ = before;
      outcome.message = e.what();
      return outcome;
    }
    savedState_ = state_;
    stateStamp_ = fileStamp(stateFile(paths_.state));
  }
  outcome.done = true;
  const std::string wanted = std::to_string(limit) + "%";
  if (applies) {
    outcome.message = limit == 100 ? "charge limit on at 100%: no limit" : "charge limit on at " + wanted;
  } else if (!hasLimit) {
    outcome.message = "wanted limit " + wanted + " (applied when a battery with a charge limit is found)";
  } else if (!state_.limitOn.value_or(false)) {
    outcome.message = "wanted limit " + wanted + " (the limit is off: pellora://limit/on applies it)";
  } else {
    outcome.message = "wanted limit " + wanted + " (applied when the running full charge ends)";
  }
  return outcome;
}

}  // namespace companion
