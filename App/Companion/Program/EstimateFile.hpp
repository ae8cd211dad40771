// SPDX-License-Identifier: MIT
#pragma once
// The estimators' state between runs, in STATE/estimate as "key value" lines: the rate
// estimator's averages and the power model's sums. It changes every tick, so it lives beside
// the state file rather than in it: a damaged one is set aside without touching the charge
// limit's state, and estimation starts afresh.
#include <filesystem>
#include <optional>
#include <string>

#include "App/Companion/Apps/PowerModel.hpp"
#include "App/Companion/Readings/RateEstimator.hpp"

namespace companion {

struct Estimates {
  RateState rate;
  PowerModelState power;

  bool operator==(const Estimates&) const = default;
};

// STATE/estimate
std::filesystem::path estimateFile(const std::filesystem::path& stateFolder);

struct LoadedEstimates {
  Estimates estimates;
  std::optional<std::string> problem;  // one line, when a damaged file was set aside
};

// The estimates in the folder, when there is a sound file; nothing is changed.
std::optional<Estimates> readEstimates(const std::filesystem::path& stateFolder);

// The estimates in the folder; fresh ones when there is none. A file that is not one (a line
// that is not "key value", a number that is not one, a value out of its range) is renamed to
// estimate.bad, and `problem` says so.
LoadedEstimates loadEstimates(const std::filesystem::path& stateFolder);

// The file's text, and writing it atomically (std::system_error when it cannot).
std::string estimatesText(const Estimates& estimates);
void saveEstimates(const Estimates& estimates, const std::filesystem::path& stateFolder);

}  // namespace companion
