// SPDX-License-Identifier: MIT
#pragma once
// Runs a built program with arguments and an environment of the test's choosing.
#include <signal.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace companiontest {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// The environment of this process with `changes` applied (an absent value removes the name).
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// Runs `argv` and waits; stdin from /dev/null, stdout and stderr collected through files.
ProgramRun runWith(const std::vector<std::string>& argv, const EnvironmentChanges& changes = {});

// Starts `argv` with output to files in `folder`; returns its pid.
pid_t start(const std::vector<std::string>& argv, const std::string& folder);
// Waits for a started program and returns its exit status (-1 when killed by a signal).
int finish(pid_t pid);

}  // namespace companiontest
