// SPDX-License-Identifier: MIT
#include "App/Companion/Program/StatusLine.hpp"

namespace companion {
namespace {

using Mode = pellora::WidgetSnapshot::Mode;

// Under an hour gives minutes alone. Longer spans give hours and the remaining minutes, e.g. 45 →
// "45m", 320 → "5h 20m", 60 → "1h 0m".
std::string duration(std::int64_t minutes) {
  if (minutes < 60) return std::to_string(minutes) + "m";
  return std::to_string(minutes / 60) + "h " + std::to_string(minutes % 60) + "m";
}

}  // namespace

std::string statusLine(const pellora::WidgetSnapshot& s) {
  const char* dot = " \u00B7 ";
  // A limit above 99 means no limit. Charging then reads "Full in …" and held reads "Not charging"
  // rather than "Held at 100%".
  const bool toFull = s.limit > 99;
  switch (s.mode) {
    case Mode::charging:
      // With no time estimate yet, both charging and on battery say "Estimating…" rather than a
      // time.
      if (!s.minutesLeft) return std::string("Charging") + dot + "Estimating\u2026";
      if (toFull) return std::string("Charging") + dot + "Full in " + duration(*s.minutesLeft);
      return std::string("Charging") + dot + std::to_string(s.limit) + "% in " +
             duration(*s.minutesLeft);
    case Mode::onBattery:
      if (!s.minutesLeft) return std::string("On battery") + dot + "Estimating\u2026";
      return std::string("On battery") + dot + duration(*s.minutesLeft) + " left";
    case Mode::held:
      return toFull ? "Not charging" : "Held at " + std::to_string(s.limit) + "%";
    case Mode::full:
      return "Charged";
    case Mode::sailing:
      return "Paused at limit";
  }
  // Reached only for a mode value outside the five cases.
  return "";
}

}  // namespace companion
