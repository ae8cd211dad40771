// SPDX-License-Identifier: MIT
#pragma once
// Not installed: lets our own host programs and tests put a simulated clock in place of the
// system clock that currentDate() reads.
#include <functional>

#include "PelloraShared/Clock.hpp"

namespace pellora {

using ClockSource = std::function<Date()>;

// Puts `source` in place of the system clock; an empty function restores the system clock.
void setClockSource(ClockSource source);

}  // namespace pellora
