// SPDX-License-Identifier: MIT
#include "Host/Window/MonitorChoice.hpp"

#include <algorithm>
#include <charconv>

#include "Host/Command.hpp"

namespace host::window {
namespace {

// In quotes, on one line whatever the display calls it.
std::string quoted(std::string_view name) {
  std::string q = "\"";
  // Control characters and DEL become '?', so a name holding a newline still prints on one line;
  // bytes of 0x80 and up pass through.
  for (char c : name) q += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return q + "\"";
}

std::string theMonitors(const std::vector<std::string>& monitors) {
  if (monitors.empty()) return "the display reports no monitor";
  // With {"eDP-1", "HDMI-1"} this gives: the monitors are 0 "eDP-1", 1 "HDMI-1".
  std::string list = monitors.size() == 1 ? "the monitor is " : "the monitors are ";
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (i > 0) list += ", ";
    list += std::to_string(i) + " " + quoted(monitors[i]);
  }
  return list;
}

}  // namespace

std::size_t monitorNamed(std::string_view wanted, const std::vector<std::string>& monitors) {
  std::size_t number = 0;
  const auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
  // It is a number only when from_chars read the whole text, so "1x" and "-1" are looked up as
  // names, and an empty text is never a number.
  const bool isNumber = !wanted.empty() && ec == std::errc() && end == wanted.data() + wanted.size();
  // The index is tried before names: with two monitors, "1" picks index 1 even where another
  // monitor is named "1".
  if (isNumber && number < monitors.size()) return number;
  const auto named = std::find(monitors.begin(), monitors.end(), wanted);
  if (named != monitors.end()) return std::size_t(named - monitors.begin());
  throw UsageError("--monitor: no monitor " +
                   (isNumber ? std::string(wanted) : quoted(wanted)) + "; " +
                   theMonitors(monitors));
}

std::size_t chooseMonitor(const std::optional<std::string>& wanted,
                          const std::optional<std::string>& last,
                          const std::vector<std::string>& monitors, std::size_t primary) {
  if (wanted) return monitorNamed(*wanted, monitors);
  // A remembered name no longer present falls through to `primary` without complaint, while a bad
  // `wanted` throws.
  if (last) {
    const auto found = std::find(monitors.begin(), monitors.end(), *last);
    if (found != monitors.end()) return std::size_t(found - monitors.begin());
  }
  return primary;
}

}  // namespace host::window
