// SPDX-License-Identifier: MIT
#include "App/Companion/Apps/TopApps.hpp"

#include <algorithm>
#include <cmath>

#include "App/Companion/Apps/IconExport.hpp"
#include "PelloraShared/ValidUTF8.hpp"

namespace companion {
namespace {

// A name fit for the widget's row: a process may call itself any fifteen bytes and a desktop
// entry's Name may be in any encoding, but the snapshot takes UTF-8 only (one bad byte would
// refuse the whole write); control characters become spaces.
std::string displayName(std::string_view raw) {
  std::string name = pellora::validUTF8(raw);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<TopApp> topApplications(const std::vector<GroupUsage>& groups, double watts,
                                    DesktopCatalog& catalog) {
  std::uint64_t total = 0;
  for (const GroupUsage& g : groups) total += g.ticks;
  std::vector<TopApp> apps;
  if (total == 0 || !(watts > 0)) return apps;
  for (const GroupUsage& g : groups) {
    if (apps.size() == topAppCount) break;
    if (g.ticks == 0) break;
    TopApp t;
    t.app.watts = std::round(watts * static_cast<double>(g.ticks) / total * 100.0) / 100.0;
    t.app.name = displayName(g.processName);
    if (const auto entry = catalog.find(g.desktopIds)) {
      t.app.name = displayName(entry->name);
      if (entry->icon) {
        t.iconSource = catalog.iconFile(*entry->icon);
        if (t.iconSource) t.app.icon = iconFileName(entry->id);
      }
    }
    apps.push_back(std::move(t));
  }
  return apps;
}

}  // namespace companion
