// SPDX-License-Identifier: MIT
#pragma once
// The shared module's notion of "now": the system clock, unless the host program that links the
// module simulates time.
#include "PelloraShared/Date.hpp"

namespace pellora {

Date currentDate();

}  // namespace pellora
