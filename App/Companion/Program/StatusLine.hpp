// SPDX-License-Identifier: MIT
#pragma once
// The snapshot's one-line status, in the words the widget itself uses for the mode and the time:
// "On battery · 5h 20m left", "Charging · 80% in 40m", "Held at 80%".
#include <string>

#include "PelloraShared/WidgetSnapshot.hpp"

namespace companion {

// From the snapshot's mode, limit and minutesLeft.
std::string statusLine(const pellora::WidgetSnapshot& s);

}  // namespace companion
