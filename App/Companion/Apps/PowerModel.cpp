// SPDX-License-Identifier: MIT
#include "App/Companion/Apps/PowerModel.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace companion {
namespace {

constexpr double fadeSeconds = 24 * 3600;      // of battery time
constexpr double fittedAfter = 3600;           // seconds of samples
constexpr double leastCPUSpread = 0.1;         // CPUs: standard deviation of the use
// A fit outside these is no fit (noise, or a draw that does not follow the CPU at all).
constexpr double fewestWattsPerCPU = 0.3, mostWattsPerCPU = 40;

}  // namespace

void learnPower(PowerModelState& s, double watts, double busy, double seconds) {
  // The negated test also rejects a NaN `seconds`.
  if (!(seconds > 0) || !std::isfinite(watts) || !std::isfinite(busy) || watts < 0 || busy < 0) return;
  // Over a day of battery time the fading multiplies to e^-1, so samples from a day ago count
  // about 0.37 as much as new ones.
  const double fade = std::exp(-seconds / fadeSeconds);
  s.weight = s.weight * fade + seconds;
  s.cpu = s.cpu * fade + seconds * busy;
  s.draw = s.draw * fade + seconds * watts;
  s.cpuSquared = s.cpuSquared * fade + seconds * busy * busy;
  s.cpuDraw = s.cpuDraw * fade + seconds * busy * watts;
}

PowerModel powerModel(const PowerModelState& s, double watts, double busy) {
  // With 10 W drawn and 1 CPU busy the usual model gives a floor of 10 − 4 = 6 W.
  const PowerModel usual{std::max(0.0, watts - defaultWattsPerCPU * busy), defaultWattsPerCPU, false};
  if (s.weight < fittedAfter) return usual;
  const double cpu = s.cpu / s.weight, draw = s.draw / s.weight;
  const double variance = s.cpuSquared / s.weight - cpu * cpu;
  // A spread below 0.1 CPU, or a NaN, leaves too little to fit a line.
  if (!(variance >= leastCPUSpread * leastCPUSpread)) return usual;
  // Equal time at 0 CPUs and 5 W and at 1 CPU and 9 W: cpu 0.5, draw 7, variance 0.25, covariance
  // 4.5 − 3.5 = 1, so the slope is 4 and the floor 7 − 2 = 5.
  const double slope = (s.cpuDraw / s.weight - cpu * draw) / variance;
  const double floor = draw - slope * cpu;
  if (!(slope >= fewestWattsPerCPU && slope <= mostWattsPerCPU) || !(floor >= 0)) return usual;
  return {floor, slope, true};
}

std::vector<double> applicationWatts(const PowerModel& model, double watts, const std::vector<double>& cpus) {
  std::vector<double> out;
  out.reserve(cpus.size());
  for (const double c : cpus) out.push_back(model.wattsPerCPU * std::max(0.0, c));
  const double attributed = std::max(0.0, watts - model.floor);
  const double total = std::accumulate(out.begin(), out.end(), 0.0);
  // At 4 W per CPU, two applications of 1 CPU ask for 8 W; with 10 W drawn and a 5 W floor only 5
  // W are left, so each gets 2.5 W.
  if (total > attributed && total > 0) {
    for (double& w : out) w *= attributed / total;
  }
  return out;
}

}  // namespace companion
