// SPDX-License-Identifier: MIT
#pragma once
// Running other programs directly, never through a shell.
#include <string>
#include <vector>

namespace companion {

struct ChildResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Runs argv[0] (looked up in PATH) with stdin from /dev/null and waits; stdout and stderr
// collected. A program that cannot be started exits 127 with a line on stderr.
ChildResult runProgram(const std::vector<std::string>& argv);

// Starts argv[0] in a session of its own and does not wait for it.
void startDetached(const std::vector<std::string>& argv);

}  // namespace companion
