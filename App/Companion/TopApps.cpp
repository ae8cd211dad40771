// SPDX-License-Identifier: MIT
#include "App/Companion/TopApps.hpp"

#include <algorithm>
#include <cmath>

#include "App/Companion/IconExport.hpp"

namespace companion {

// Shares watts among at most topAppCount groups in proportion to their ticks. Stopping at the
// first zero-tick group assumes groups come sorted by ticks, most first.
std::vector<TopApp> topApplications(const std::vector<GroupUsage>& groups, double watts,
                                    DesktopCatalog& catalog) {
  std::uint64_t total = 0;
  for (const GroupUsage& g : groups) total += g.ticks;
  std::vector<TopApp> apps;
  // !(watts > 0) also turns away NaN.
  if (total == 0 || !(watts > 0)) return apps;
  for (const GroupUsage& g : groups) {
    if (apps.size() == topAppCount) break;
    if (g.ticks == 0) break;
    TopApp t;
    // Rounded to hundredths: 10 W with 1 tick of 3 gives 3.33.
    t.app.watts = std::round(watts * static_cast<double>(g.ticks) / total * 100.0) / 100.0;
    t.app.name = g.processName;
    if (const auto entry = catalog.find(g.desktopIds)) {
      t.app.name = entry->name;
      if (entry->icon) {
        t.iconSource = catalog.iconFile(*entry->icon);
        // The icon name is set only when the catalog found an icon file.
        if (t.iconSource) t.app.icon = iconFileName(entry->id);
      }
    }
    apps.push_back(std::move(t));
  }
  return apps;
}

}  // namespace companion
