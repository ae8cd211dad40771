// SPDX-License-Identifier: MIT
#pragma once
// The tray item's own words. The percent, mode and time come from the widget's status texts
// (EntrySummary), the two controls' menu items from the controls' names.
namespace host::tray::texts {

inline constexpr const char* title = "Pellora";
inline constexpr const char* showWidget = "Show Widget";
inline constexpr const char* quit = "Quit";

}  // namespace host::tray::texts
