// SPDX-License-Identifier: MIT
#pragma once
// pellora://open: the live desktop widget of pellora-widgets when it has a window command,
// else the widget drawn once by `pellora-widgets render` and opened with xdg-open.
#include <string>

#include "App/Companion/Program/CompanionOptions.hpp"

namespace companion {

// The pellora-widgets program: $PELLORA_WIDGETS, else the one beside this program, else PATH's.
std::string widgetsProgram();

// Opens it; returns what was opened, one line. Throws std::runtime_error when nothing could be.
std::string openWindow(const CompanionOptions& options, const CompanionPaths& paths, pellora::Date now);

}  // namespace companion
