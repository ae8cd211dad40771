// SPDX-License-Identifier: MIT
#include "App/Companion/Program/Companion.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "App/Companion/ChargeLimit/ChargeControl.hpp"
#include "App/Companion/Program/Insight.hpp"
#include "App/Companion/Program/StatusLine.hpp"
#include "App/Companion/System/MessageText.hpp"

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
         "'s driver has no charge limit (no charge_control_end_threshold)";
}

}  // namespace

Companion::Companion(CompanionPaths paths, ThresholdWriter writer, DesktopLookup lookup)
    : paths_(std::move(paths)), writer_(std::move(writer)), catalog_(std::move(lookup)),
      sampler_(paths_.proc) {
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
}

void Companion::reloadStateIfReplaced() {
  if (fileStamp(stateFile(paths_.state)) != stateStamp_) reloadState();
}

std::optional<BatteryReading> Companion::read(std::string* whyNot) const {
  std::string failure;  // out of descriptors, say: no answer, not "no battery"
  const std::vector<PowerSupply> supplies = readPowerSupplies(paths_.sysfs, &failure);
  if (!failure.empty()) {
    if (whyNot) *whyNot = failure;
    return std::nullopt;
  }
  auto reading = readBatteries(supplies);
  if (!reading && whyNot) *whyNot = whyNoReading(supplies, powerSupplyFolder(paths_.sysfs));
  return reading;
}

void Companion::persistState(TickOutcome& outcome) {
  if (state_ == savedState_) return;
  try {
    saveState(state_, paths_.state);
    savedState_ = state_;
    stateStamp_ = fileStamp(stateFile(paths_.state));
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
}

void Companion::keepThresholds(TickOutcome& outcome, pellora::Date now) {
  BatteryReading& r = *outcome.reading;
  adoptDriverLimit(state_, r, now);
  endExpiredFullCharge(state_, now);
  const EnforceOutcome e = enforceThresholds(state_, r, now, writer_, false);
  if (e.error) outcome.error = *e.error;
  if (e.wrote) {
    if (auto again = read()) r = std::move(*again);
  }
}

std::vector<pellora::WidgetSnapshot::App> Companion::applications(const BatteryReading& r,
                                                                  pellora::Date now) {
  const std::vector<GroupUsage> groups = sampler_.sample();
  using Mode = pellora::WidgetSnapshot::Mode;
  // Figures measured "in the future" (a clock set back) are as old as can be told: from now.
  if (state_.appsMeasuredAt && now < *state_.appsMeasuredAt) state_.appsMeasuredAt = now;
  if (r.mode == Mode::onBattery && r.watts && !groups.empty()) {
    lastApps_ = topApplications(groups, *r.watts, catalog_);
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
  outcome.reading = read(&outcome.why);
  if (!outcome.reading) {
    sampler_.sample();  // keeps the process times current for when a battery appears
    return outcome;
  }
  keepThresholds(outcome, now);
  const BatteryReading& r = *outcome.reading;

  pellora::WidgetSnapshot s{
      .updated = now,
      .percent = r.percent,
      .mode = r.mode,
      .status = {},
      .minutesLeft = r.minutesLeft,
      .watts = r.watts,
      .limit = r.limit,
      .topApps = applications(r, now),
      .health = r.health,
      .cycles = r.cycles,
      .temperature = r.temperature,
      .adapterWatts = r.adapterWatts,
  };
  s.status = statusLine(s);
  recordPoint(history_, now, r.percent);
  s.history = history_;
  s.insight = insight(s, state_, !r.limitBatteries.empty(), now);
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
  std::string whyNot;
  const std::optional<BatteryReading> r = read(&whyNot);
  if (!r && command == Command::open) {
    outcome.done = true;  // the window opens without a battery too
    return outcome;
  }
  if (!r) {
    outcome.message = whyNot;
    return outcome;
  }
  adoptDriverLimit(state_, *r, now);
  const bool hasLimit = !r->limitBatteries.empty();
  const CompanionState before = state_;
  switch (command) {
    case Command::limitOn:
      if (!hasLimit) {
        outcome.message = noChargeLimit(*r);
        return outcome;
      }
      state_.limitOn = true;
      state_.fullUntil.reset();
      state_.limitOffSince.reset();
      outcome.message = "charge limit on at " + std::to_string(state_.wantedLimit) + "%";
      break;
    case Command::limitOff:
      if (!hasLimit) {
        outcome.message = noChargeLimit(*r);
        return outcome;
      }
      if (state_.limitOn != false) state_.limitOffSince = now;
      state_.limitOn = false;
      state_.fullUntil.reset();
      outcome.message = "charge limit off";
      break;
    case Command::full:
      if (!hasLimit) {
        outcome.message = noChargeLimit(*r);
        return outcome;
      }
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
  if (command != Command::open && hasLimit) {
    const EnforceOutcome e = enforceThresholds(state_, *r, now, writer_, true);
    if (e.error) {
      state_ = before;  // nothing changed: keep what was wanted before
      outcome.message = *e.error;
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

CommandOutcome Companion::setWantedLimit(std::int64_t limit, pellora::Date now) {
  CommandOutcome outcome;
  const StateLock lock(paths_.state);
  reloadState();
  const CompanionState before = state_;
  const std::optional<BatteryReading> r = read();
  if (r) adoptDriverLimit(state_, *r, now);  // on or off as the driver has it, on a first run
  state_.wantedLimit = limit;
  const bool hasLimit = r && !r->limitBatteries.empty();
  const bool applies = hasLimit && state_.limitOn.value_or(false) && !fullChargeRunning(state_, now);
  // The state first: when it cannot be kept, the driver is not touched.
  try {
    saveState(state_, paths_.state);
  } catch (const std::exception& e) {
    state_ = before;
    outcome.message = e.what();
    return outcome;
  }
  savedState_ = state_;
  if (applies) {
    const EnforceOutcome e = enforceThresholds(state_, *r, now, writer_, true);
    if (e.error) {
      state_ = before;  // the driver did not take it: the wanted limit stays what it was
      persistState(outcome.tick);
      outcome.message = *e.error;
      return outcome;
    }
    outcome.tick = tick(now, true);
    persistState(outcome.tick);
  }
  stateStamp_ = fileStamp(stateFile(paths_.state));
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
