// SPDX-License-Identifier: MIT
#pragma once
// The status-bar line of an entry: plain text for polybar, i3blocks and the like, or the JSON
// object of waybar's custom module.
#include <string>

#include "Host/EntrySummary.hpp"

namespace host::panel {

enum class PanelFormat { text, waybar };

// "71% · 5h 15m left", or
// {"text":"71% · 5h 15m left","tooltip":"71% · On battery · 5h 15m left","class":"onBattery",
//  "percentage":71}; without a snapshot the empty state's words, class "empty", no percentage.
// Without the line break.
std::string panelLine(const EntrySummary& summary, PanelFormat format);

}  // namespace host::panel
