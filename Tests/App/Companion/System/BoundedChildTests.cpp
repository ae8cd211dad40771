// SPDX-License-Identifier: MIT
// Work in a bounded child: whatever it does (finish, fail, spin, sleep, eat memory, write
// without end), the caller gets its answer within the limits.
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "App/Companion/System/BoundedChild.hpp"

namespace companiontest {
namespace {

// Each case runs its work in a child under the same limits and must come back as the expected
// success or failure within ten seconds.
TEST(BoundedChild, EndsWithinItsLimits) {
  struct Case {
    const char* name;
    std::function<int(int)> work;
    bool ok;
    const char* output;   // when ok, exactly; else a part of the failure
    bool needsMemoryLimit = false;
  };
  // Makes work that writes text and exits 0, or 9 if the write fails.
  const auto say = [](const char* text) {
    return [text](int fd) { return companion::writeAll(fd, text, std::strlen(text)) ? 0 : 9; };
  };
  const Case cases[] = {
      {"finishes", say("done"), true, "done"},
      {"fails with a reason", [](int fd) { return companion::writeAll(fd, "no SVG", 6) ? 1 : 9; }, false, "no SVG"},
      {"spins past its CPU time", [](int) {
         // volatile makes every increment a real memory access, so the loop keeps using CPU until
         // the 1 s CPU limit stops it.
         volatile unsigned spins = 0;
         for (;;) spins = spins + 1;
         return 0;
       }, false,
       "stopped after"},
      {"sleeps past the deadline", [](int) { std::this_thread::sleep_for(std::chrono::seconds(30)); return 0; },
       false, "stopped after"},
      {"wants more memory than it may have",
       [](int) {
         // A 1 GiB vector filled with ones, far above the 64 MiB limit; reading one element back
         // makes the allocation used.
         std::vector<char> big(1u << 30, 1);
         return big[12345] == 1 ? 0 : 9;
       },
       false, "memory", true},
      {"writes without end",
       [](int fd) {
         // Writes 64 KiB blocks until a write fails, running past the 1 MiB output limit.
         const std::vector<char> block(65536, 'x');
         while (companion::writeAll(fd, block.data(), block.size())) {
         }
         return 0;
       },
       false, "more than"},
  };
  companion::ChildLimits limits;
  limits.cpuSeconds = 1;
  limits.wallSeconds = 1.5;
  limits.memoryBytes = 64u << 20;
  limits.outputBytes = 1u << 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsMemoryLimit && !companion::boundedChildLimitsMemory()) continue;  // sanitizer build
    const auto started = std::chrono::steady_clock::now();
    const companion::ChildOutcome outcome = companion::runBounded(c.work, limits);
    // Ten seconds leaves room over the 1.5 s wall limit while still catching a child that is never
    // stopped.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(outcome.ok, c.ok) << outcome.failure;
    if (c.ok) {
      EXPECT_EQ(outcome.output, c.output);
    } else {
      EXPECT_NE(outcome.failure.find(c.output), std::string::npos) << outcome.failure;
    }
  }
}

}  // namespace
}  // namespace companiontest
