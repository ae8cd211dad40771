// SPDX-License-Identifier: MIT
#include "App/Companion/Readings/PowerSupplies.hpp"

#include <algorithm>
#include <cerrno>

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

// Reads a supply's attributes and notes when one did not open because the process had no file
// descriptor left: then an absent value is no fact about the battery, and the whole reading is
// refused rather than shown as "no battery".
class AttributeReader {
 public:
  std::optional<std::string> line(const std::filesystem::path& path) {
    int error = 0;
    auto value = readLine(path, &error);
    note(error);
    return value;
  }
  std::optional<std::int64_t> integer(const std::filesystem::path& path) {
    int error = 0;
    const auto value = readInteger(path, &error);
    note(error);
    return value;
  }
  // A percentage attribute (capacity, the thresholds): a number outside `lowest`–100 is garbage
  // (an end threshold of 0 would stop all charging; the kernel's range for it starts at 1).
  std::optional<std::int64_t> percent(const std::filesystem::path& path, std::int64_t lowest = 0) {
    const auto value = integer(path);
    if (!value || *value < lowest || *value > 100) return std::nullopt;
    return value;
  }
  int exhausted = 0;  // the errno when descriptors ran out, else 0

 private:
  void note(int error) {
    if (outOfDescriptors(error)) exhausted = error;
  }
};

std::string cannotRead(const std::filesystem::path& folder, int error) {
  return "cannot read the power supplies under " + folder.string() + ": " + errorWords(error);
}

}  // namespace

bool PowerSupply::isExternalPower() const {
  return type == "Mains" || (type && type->rfind("USB", 0) == 0);
}

std::filesystem::path powerSupplyFolder(const std::filesystem::path& sysfsRoot) {
  return sysfsRoot / "class" / "power_supply";
}

std::vector<PowerSupply> readPowerSupplies(const std::filesystem::path& sysfsRoot, std::string* failure) {
  std::vector<PowerSupply> supplies;
  const std::filesystem::path folder = powerSupplyFolder(sysfsRoot);
  const auto fail = [&](int error) {
    if (failure) *failure = cannotRead(folder, error);
    return std::vector<PowerSupply>{};
  };
  std::error_code ec;  // an errno of the system category
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    // No class folder is a machine without power supplies; anything else is no answer at all.
    if (ec.value() == ENOENT || ec.value() == ENOTDIR) return supplies;
    return fail(ec.value());
  }
  AttributeReader read;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    PowerSupply s;
    s.name = it->path().filename().string();
    s.folder = it->path();
    const auto& f = s.folder;
    s.type = read.line(f / "type");
    if (!s.type) continue;  // not a power supply at all
    s.scope = read.line(f / "scope");
    s.online = read.integer(f / "online");
    if (s.isBattery()) {
      s.status = read.line(f / "status");
      s.capacity = read.percent(f / "capacity");
      s.energyNow = read.integer(f / "energy_now");
      s.energyFull = read.integer(f / "energy_full");
      s.energyFullDesign = read.integer(f / "energy_full_design");
      s.powerNow = read.integer(f / "power_now");
      s.chargeNow = read.integer(f / "charge_now");
      s.chargeFull = read.integer(f / "charge_full");
      s.chargeFullDesign = read.integer(f / "charge_full_design");
      s.currentNow = read.integer(f / "current_now");
      s.voltageNow = read.integer(f / "voltage_now");
      s.voltageMinDesign = read.integer(f / "voltage_min_design");
      s.voltageMaxDesign = read.integer(f / "voltage_max_design");
      s.cycleCount = read.integer(f / "cycle_count");
      s.temp = read.integer(f / "temp");
      s.startThreshold = read.percent(f / "charge_control_start_threshold");
      s.endThreshold = read.percent(f / "charge_control_end_threshold", 1);
      s.chargeBehaviour = selectedWord(read.line(f / "charge_behaviour"));
    } else {
      s.voltageMax = read.integer(f / "voltage_max");
      s.currentMax = read.integer(f / "current_max");
    }
    supplies.push_back(std::move(s));
  }
  if (ec) return fail(ec.value());
  if (read.exhausted != 0) return fail(read.exhausted);
  std::sort(supplies.begin(), supplies.end(),
            [](const PowerSupply& a, const PowerSupply& b) { return a.name < b.name; });
  return supplies;
}

}  // namespace companion
