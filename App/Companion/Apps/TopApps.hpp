// SPDX-License-Identifier: MIT
#pragma once
// The applications drawing the most power: each given the watts of its own CPU time (see
// PowerModel), the five largest, named and pictured by their desktop entries.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/Apps/DesktopEntries.hpp"
#include "App/Companion/Apps/PowerModel.hpp"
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

// `groups` busiest first, with their CPU seconds over the last `seconds`; `watts` the draw.
// Applications given less than 0.005 W are left out.
std::vector<TopApp> topApplications(const std::vector<GroupUsage>& groups, double seconds, double watts,
                                    const PowerModel& model, DesktopCatalog& catalog);

}  // namespace companion
