// SPDX-License-Identifier: MIT
#pragma once
// How a laptop battery charges: at constant current (a steady rate) up to the knee, then at
// constant voltage, where the rate falls in step with the charge still missing, down to the
// charger's cut-off at a twentieth of the constant-current rate.
namespace companion {

inline constexpr double chargeKnee = 0.8;     // of the full energy
inline constexpr double cutOffShare = 0.05;   // of the constant-current rate

// The share of the constant-current rate that the battery takes at `energy` of `full`.
double chargeTaper(double energy, double full);

// Hours from `energy` to `target` (both of `full`, in Wh) at the constant-current rate `rate`
// (W); 0 when the target is reached.
double hoursToCharge(double energy, double target, double full, double rate);

}  // namespace companion
