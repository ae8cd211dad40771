// SPDX-License-Identifier: MIT
#pragma once
// Work that may not be trusted to end, or to stay small (drawing a file that anyone could have
// made), done in a child process of this one under limits: its CPU time and memory as resource
// limits, its wall-clock time and its output from here. Whatever it does, the caller gets an
// answer in bounded time and its own memory stays as it was.
#include <cstddef>
#include <functional>
#include <string>

namespace companion {

struct ChildLimits {
  int cpuSeconds = 2;                        // RLIMIT_CPU: SIGXCPU, then SIGKILL a second on
  double wallSeconds = 5;                    // killed at this deadline, busy or not
  std::size_t memoryBytes = 256 << 20;       // RLIMIT_DATA: heap and private mappings
  std::size_t outputBytes = 1 << 20;         // more than this is a failure
};

struct ChildOutcome {
  bool ok = false;       // `work` returned 0 within the limits
  std::string output;    // what it wrote (when ok), or its one-line reason (when it returned 1)
  std::string failure;   // when not ok: one line why
};

// Forks; the child runs `work(fd)`, writes its result to fd and returns its exit status (0 for
// success, 1 with a reason written instead). The child shares nothing back but those bytes.
// Under AddressSanitizer the memory limit is left off: its shadow memory alone is terabytes of
// mappings.
ChildOutcome runBounded(const std::function<int(int fd)>& work, const ChildLimits& limits);

// Whether runBounded limits the child's memory in this build.
bool boundedChildLimitsMemory();

// Writes all of `bytes` to `fd`; false when it cannot.
bool writeAll(int fd, const void* bytes, std::size_t size);

}  // namespace companion
