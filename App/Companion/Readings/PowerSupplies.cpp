// SPDX-License-Identifier: MIT
#include "App/Companion/Readings/PowerSupplies.hpp"

#include <algorithm>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// charge_behaviour lists the choices with the selected one in brackets:
// "auto [inhibit-charge] force-discharge". A single word is the selected one.
std::optional<std::string> selectedWord(const std::optional<std::string>& line) {
  if (!line) return std::nullopt;
  const auto open = line->find('[');
  if (open == std::string::npos) {
    if (line->find(' ') != std::string::npos) return std::nullopt;
    return *line;
  }
  const auto close = line->find(']', open);
  if (close == std::string::npos) return std::nullopt;
  return line->substr(open + 1, close - open - 1);
}

// A percentage attribute (capacity, the thresholds): a number outside `lowest`–100 is garbage
// (an end threshold of 0 would stop all charging; the kernel's range for it starts at 1).
std::optional<std::int64_t> readPercent(const std::filesystem::path& path, std::int64_t lowest = 0) {
  const auto value = readInteger(path);
  if (!value || *value < lowest || *value > 100) return std::nullopt;
  return value;
}

}  // namespace

bool PowerSupply::isExternalPower() const {
  return type == "Mains" || (type && type->rfind("USB", 0) == 0);
}

std::filesystem::path powerSupplyFolder(const std::filesystem::path& sysfsRoot) {
  return sysfsRoot / "class" / "power_supply";
}

std::vector<PowerSupply> readPowerSupplies(const std::filesystem::path& sysfsRoot) {
  std::vector<PowerSupply> supplies;
  std::error_code ec;
  std::filesystem::directory_iterator it(powerSupplyFolder(sysfsRoot), ec);
  if (ec) return supplies;
  for (const auto& entry : it) {
    PowerSupply s;
    s.name = entry.path().filename().string();
    s.folder = entry.path();
    const auto& f = s.folder;
    s.type = readLine(f / "type");
    if (!s.type) continue;  // not a power supply at all
    s.scope = readLine(f / "scope");
    s.online = readInteger(f / "online");
    if (s.isBattery()) {
      s.status = readLine(f / "status");
      s.capacity = readPercent(f / "capacity");
      s.energyNow = readInteger(f / "energy_now");
      s.energyFull = readInteger(f / "energy_full");
      s.energyFullDesign = readInteger(f / "energy_full_design");
      s.powerNow = readInteger(f / "power_now");
      s.chargeNow = readInteger(f / "charge_now");
      s.chargeFull = readInteger(f / "charge_full");
      s.chargeFullDesign = readInteger(f / "charge_full_design");
      s.currentNow = readInteger(f / "current_now");
      s.voltageNow = readInteger(f / "voltage_now");
      s.voltageMinDesign = readInteger(f / "voltage_min_design");
      s.voltageMaxDesign = readInteger(f / "voltage_max_design");
      s.cycleCount = readInteger(f / "cycle_count");
      s.temp = readInteger(f / "temp");
      s.startThreshold = readPercent(f / "charge_control_start_threshold");
      s.endThreshold = readPercent(f / "charge_control_end_threshold", 1);
      s.chargeBehaviour = selectedWord(readLine(f / "charge_behaviour"));
    } else {
      s.voltageMax = readInteger(f / "voltage_max");
      s.currentMax = readInteger(f / "current_max");
    }
    supplies.push_back(std::move(s));
  }
  std::sort(supplies.begin(), supplies.end(),
            [](const PowerSupply& a, const PowerSupply& b) { return a.name < b.name; });
  return supplies;
}

}  // namespace companion
