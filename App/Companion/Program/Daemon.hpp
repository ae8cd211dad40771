// SPDX-License-Identifier: MIT
#pragma once
// `pellora run`: a tick every interval; between ticks the process sleeps in one wait for the
// next tick or a signal. SIGTERM and SIGINT end it cleanly; SIGHUP re-reads the state file. It
// alone holds a charge limit through charge_behaviour: before its first tick it lets every
// battery it may have held charge again, and so it does however it stops; after a resume it
// writes the limit again to drivers that forget it.
#include <functional>
#include <iosfwd>

#include "App/Companion/Program/Companion.hpp"

namespace companion {

// Runs until SIGTERM or SIGINT; returns the exit status (0). Problems are logged to `log`, one
// line each, when they first appear.
int runDaemon(Companion& companion, const std::function<pellora::Date()>& clock,
              double intervalSeconds, std::ostream& log);

}  // namespace companion
