// SPDX-License-Identifier: MIT
#pragma once
// The applications drawing the most power: the battery's present draw shared out by CPU time,
// the five largest, named and pictured by their desktop entries.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/Apps/DesktopEntries.hpp"
#include "App/Companion/Apps/ProcessTimes.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace companion {

inline constexpr std::size_t topAppCount = 5;
// On AC the battery cannot see the system's draw: the last figures on battery stay this long.
inline constexpr double topAppsKeptSeconds = 3600;

struct TopApp {
  pellora::WidgetSnapshot::App app;  // icon: the file name it gets in icons/, when it has one
  std::optional<std::filesystem::path> iconSource;
};

// `groups` busiest first; `watts` the draw to share out.
std::vector<TopApp> topApplications(const std::vector<GroupUsage>& groups, double watts,
                                    DesktopCatalog& catalog);

}  // namespace companion
