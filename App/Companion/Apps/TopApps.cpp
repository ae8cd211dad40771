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

std::vector<TopApp> topApplications(const std::vector<GroupUsage>& groups, double seconds, double watts,
                                    const PowerModel& model, DesktopCatalog& catalog) {
  std::vector<TopApp> apps;
  if (!(seconds > 0) || !(watts > 0)) return apps;
  std::vector<double> cpus;
  for (const GroupUsage& g : groups) cpus.push_back(g.seconds / seconds);
  const std::vector<double> shares = applicationWatts(model, watts, cpus);
  for (std::size_t i = 0; i < groups.size() && apps.size() < topAppCount; ++i) {
    const GroupUsage& g = groups[i];
    const double share = std::round(shares[i] * 100.0) / 100.0;
    if (!(share > 0)) break;  // busiest first: the rest use less still
    TopApp t;
    t.app.watts = share;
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
