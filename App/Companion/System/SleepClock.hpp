// SPDX-License-Identifier: MIT
#pragma once
// How long the machine has slept since it booted: the boot-time clock counts the time asleep,
// the monotonic one does not. A change of it between two ticks means the machine slept.
#include <optional>

namespace companion {

std::optional<double> secondsAsleep();

}  // namespace companion
