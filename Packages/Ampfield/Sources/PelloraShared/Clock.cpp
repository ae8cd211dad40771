// SPDX-License-Identifier: MIT
#include "ClockSource.hpp"

#include "Replaceable.hpp"

namespace pellora {

namespace {
detail::Replaceable<ClockSource>& source() {
  // A function-local static is built on first use, whatever order other statics are initialized
  // in.
  static detail::Replaceable<ClockSource> s;
  return s;
}
}  // namespace

void setClockSource(ClockSource s) { source().set(std::move(s)); }

Date currentDate() {
  // A set source takes precedence; otherwise the system time is converted to double seconds.
  if (const auto s = source().get()) return (*s)();
  return std::chrono::time_point_cast<Seconds>(std::chrono::system_clock::now());
}

}  // namespace pellora
