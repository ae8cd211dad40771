// SPDX-License-Identifier: MIT
#include "App/Companion/Readings/ChargeTime.hpp"

#include <algorithm>
#include <cmath>

namespace companion {

double chargeTaper(double energy, double full) {
  const double knee = full * chargeKnee;
  if (energy <= knee) return 1;
  return std::max((full - energy) / (full - knee), cutOffShare);
}

double hoursToCharge(double energy, double target, double full, double rate) {
  if (target <= energy) return 0;
  const double knee = full * chargeKnee;
  const double cutOff = full - cutOffShare * (full - knee);  // from here the rate stays at its least
  double hours = 0;
  // Constant current, up to the knee.
  if (energy < knee) hours += (std::min(target, knee) - energy) / rate;
  // Constant voltage: the rate is rate × (full − e) / (full − knee), so the time from e1 to e2
  // is (full − knee) / rate × ln((full − e1) / (full − e2)).
  const double from = std::max(energy, knee);
  const double to = std::min(target, cutOff);
  if (to > from) hours += (full - knee) / rate * std::log((full - from) / (full - to));
  // At the cut-off rate, for what is left above it.
  const double last = std::max(energy, cutOff);
  if (target > last) hours += (target - last) / (rate * cutOffShare);
  return hours;
}

}  // namespace companion
