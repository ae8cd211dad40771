// SPDX-License-Identifier: MIT
#include "Host/Panel/PanelLine.hpp"

#include "Host/Output.hpp"

namespace host::panel {

// In text format the summary's line is returned as it is; in waybar format "text", "tooltip" and
// "class" are always written, and "percentage" only when the summary has one.
std::string panelLine(const EntrySummary& summary, PanelFormat format) {
  if (format == PanelFormat::text) return summary.line;
  JSONWriter w;
  w.beginObject();
  w.key("text").string(summary.line);
  w.key("tooltip").string(summary.details);
  w.key("class").string(summary.mode);
  if (summary.percent) w.key("percentage").integer(*summary.percent);
  return w.endObject().text();
}

}  // namespace host::panel
