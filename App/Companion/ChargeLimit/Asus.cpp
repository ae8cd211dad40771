// SPDX-License-Identifier: MIT
// ASUS laptops (asus-wmi): an end threshold only. Reading it gives the kernel's cached copy, so
// a firmware that forgets the limit after a resume still reads as keeping it, and newer kernels
// answer ENODATA until it is first written: the file being there is the sign, whatever it reads,
// and the limit is written again after every resume and at start.
#include "App/Companion/ChargeLimit/Drivers.hpp"

namespace companion {

std::optional<LimitInterface> findAsus(const SysfsTree& tree, const PowerSupply& battery) {
  auto limit = endThresholdOf(tree, battery, "asus_wmi", "asus-wmi", "ASUS", {{1, 100}});
  if (limit) limit->forgetful = true;
  return limit;
}

}  // namespace companion
