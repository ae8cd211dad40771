// SPDX-License-Identifier: MIT
#pragma once
// What the machine draws, as an idle floor (screen, radios, the idle machine) plus so many watts
// per busy CPU: draw = floor + wattsPerCPU × CPUs busy. Both are fitted to the draw and the CPU
// use on battery over the last days (a least-squares line, older samples fading with a day of
// battery time); until there is enough to fit, the watts per CPU are a laptop's usual and the
// floor is whatever they leave of the draw. An application is given the watts of its own CPU
// time, so a quiet one on an idle machine is given next to nothing; the shares together never
// take more than the draw above the floor.
#include <vector>

namespace companion {

inline constexpr double defaultWattsPerCPU = 4;

struct PowerModelState {
  // Sums over the samples, each weighted by its seconds, faded: weight, CPUs busy, draw, and
  // their squares and product.
  double weight = 0, cpu = 0, draw = 0, cpuSquared = 0, cpuDraw = 0;

  bool operator==(const PowerModelState&) const = default;
};

struct PowerModel {
  double floor;        // W
  double wattsPerCPU;  // W per CPU-second per second
  bool fitted;
};

// Adds a tick of `seconds` in which the draw was `watts` and `busy` CPU-seconds were spent.
void learnPower(PowerModelState& state, double watts, double busy, double seconds);

// The model now, for a draw of `watts` with `busy` CPUs busy on average.
PowerModel powerModel(const PowerModelState& state, double watts, double busy);

// Each application's watts for its CPU-seconds per second in `cpus`, in the same order.
std::vector<double> applicationWatts(const PowerModel& model, double watts, const std::vector<double>& cpus);

}  // namespace companion
