// SPDX-License-Identifier: MIT
#include "App/Companion/Apps/TopApps.hpp"

#include <algorithm>
#include <cmath>

#include "App/Companion/Apps/IconExport.hpp"
#include "PelloraShared/ValidUTF8.hpp"

namespace companion {
namespace {

// U+061C, U+200E, U+200F, U+202A–U+202E and U+2066–U+2069, the characters that change the
// direction of the text around them, as UTF-8 at `at`: their length in bytes, else 0.
std::size_t bidiControlAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  if (byte(0) == 0xD8 && byte(1) == 0x9C) return 2;  // U+061C
  if (byte(0) != 0xE2) return 0;
  const unsigned second = byte(1), third = byte(2);
  if (second == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE))) return 3;
  if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;
  return 0;
}

// A name fit for the widget's row: a process may call itself any fifteen bytes and a desktop
// entry's Name may be in any encoding, but the snapshot takes UTF-8 only (one bad byte would
// refuse the whole write); control characters become spaces, and direction controls go, so
// that no name turns the row (or a reader's terminal) around.
std::string displayName(std::string_view raw) {
  const std::string text = pellora::validUTF8(raw);
  std::string name;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = bidiControlAt(text, i)) {
      i += n;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[i++]);
    name.push_back(byte < 0x20 || byte == 0x7F ? ' ' : static_cast<char>(byte));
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
    const auto entry = catalog.find(g.desktopIds);
    if (entry) t.app.name = displayName(entry->name);
    if (t.app.name.empty()) t.app.name = displayName(g.processName);
    if (t.app.name.empty()) continue;  // a row without a name would say nothing of its share
    if (entry && entry->icon) {
      t.iconSource = catalog.iconFile(*entry->icon);
      if (t.iconSource) t.app.icon = iconFileName(entry->id);
    }
    apps.push_back(std::move(t));
  }
  return apps;
}

}  // namespace companion
