// SPDX-License-Identifier: MIT
#pragma once
// Which monitor the window goes to: the one --monitor names (by its number, counted from 0 in
// the display's order, or by its name, such as "eDP-1" or "HDMI-1"), else the one it was last
// on while that is still there, else the display's primary one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::window {

// The monitor that --monitor `wanted` names among `monitors` (their names, in the display's
// order). Throws UsageError naming the monitors there are when none is that one.
std::size_t monitorNamed(std::string_view wanted, const std::vector<std::string>& monitors);

// The monitor to use: `wanted` (--monitor) when given, else `last` when a monitor of that name is
// there, else `primary`.
std::size_t chooseMonitor(const std::optional<std::string>& wanted,
                          const std::optional<std::string>& last,
                          const std::vector<std::string>& monitors, std::size_t primary);

}  // namespace host::window
