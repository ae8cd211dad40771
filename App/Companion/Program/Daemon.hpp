// SPDX-License-Identifier: MIT
#pragma once
// `pellora run`: a tick every interval; between ticks the process sleeps in one wait for the
// next tick or a signal. SIGTERM and SIGINT end it cleanly; SIGHUP re-reads the state file.
#include <functional>
#include <iosfwd>

#include "App/Companion/Program/Companion.hpp"

namespace companion {

// Runs until SIGTERM or SIGINT; returns the exit status (0). Problems are logged to `log`, one
// line each, when they first appear.
int runDaemon(Companion& companion, const std::function<pellora::Date()>& clock,
              double intervalSeconds, std::ostream& log);

}  // namespace companion
