// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/InterfaceShapes.hpp"

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// "LG gram (lg-laptop) keeps an end of 80 or 100, not 60"
[[noreturn]] void refuse(const LimitInterface& limit, const std::string& keeps,
                         std::int64_t value) {
  // The error is of kind refused, which the helper turns into exit status 2 with nothing written.
  throw LimitError(LimitError::Kind::refused, limit.title + " (" + limit.driver + ") keeps " +
                                                  keeps + ", not " + std::to_string(value));
}

}  // namespace

std::string batteryFolderOf(const std::string& battery) { return "class/power_supply/" + battery; }

// The text is trimmed before parsing, so "80\n" gives 80. Missing text, a non-number, or a value
// outside lowest to 100 gives nothing; for example, "0" with lowest 1 gives nothing.
std::optional<std::int64_t> percentIn(const std::optional<std::string>& text, std::int64_t lowest) {
  if (!text) return std::nullopt;
  const auto value = parseInteger(trimmed(*text));
  if (!value || *value < lowest || *value > 100) return std::nullopt;
  return value;
}

ThresholdShape endOnly(KeptValues keeps) {
  ThresholdShape shape;
  shape.keeps = std::move(keeps);
  return shape;
}

ThresholdShape startAndEnd(KeptValues startKeeps, KeptValues keeps) {
  ThresholdShape shape = endOnly(std::move(keeps));
  shape.startKeeps = std::move(startKeeps);
  return shape;
}

LimitInterface thresholdInterface(const SysfsTree& tree, const PowerSupply& battery,
                                  const ThresholdShape& shape) {
  LimitInterface limit;
  limit.battery = battery.name;
  limit.batteryFolder = batteryFolderOf(battery.name);
  limit.keeps = shape.keeps;
  limit.startKeeps = shape.startKeeps;
  const std::string folder = limit.batteryFolder;
  // Whether a start file exists is checked once, when the interface is built. A start file that is
  // only shown, with no startKeeps, is read but never listed as writable.
  const bool showsStart = tree.exists(folder + "/" + shape.startFile);
  limit.files = shape.startKeeps ? shape.startFile + ", " + shape.endFile : shape.endFile;
  limit.writable.emplace_back(folder, shape.endFile);
  if (shape.startKeeps) limit.writable.emplace_back(folder, shape.startFile);

  limit.read = [folder, shape, showsStart](const SysfsTree& t) {
    DriverHolds holds;
    // The end is read with a lowest of 1, so an end of 0 reads as none.
    holds.end = percentIn(t.line(folder + "/" + shape.endFile), 1);
    if (showsStart) holds.start = percentIn(t.line(folder + "/" + shape.startFile));
    return holds;
  };
  // For example, with the held start at 75 and the end at 80, asking for 55/60 writes start 55 and
  // then end 60. Asking for 85/90 writes end 90 and then start 85. When the held start is unknown,
  // the end goes first.
  limit.plan = [folder, shape](const LimitRequest& r, const DriverHolds& now) {
    const AttributeWrite end{folder, shape.endFile, std::to_string(r.end)};
    if (!shape.startKeeps) return std::vector<AttributeWrite>{end};
    const AttributeWrite start{folder, shape.startFile, std::to_string(r.start)};
    // Moving down, the start goes first, so it is below both the old and the new end; moving
    // up, the end goes first, so the new start never meets the old end.
    if (now.start && r.start < *now.start) return std::vector<AttributeWrite>{start, end};
    return std::vector<AttributeWrite>{end, start};
  };
  return limit;
}

// One file in a platform folder carries the whole limit. decode turns its text into an end, and
// encode turns a request into text. The plan ignores what the driver holds, and no start is read.
LimitInterface platformInterface(const PowerSupply& battery, const PlatformShape& shape) {
  LimitInterface limit;
  limit.battery = battery.name;
  limit.batteryFolder = batteryFolderOf(battery.name);
  limit.keeps = shape.keeps;
  limit.files = shape.folder + "/" + shape.file;
  limit.writable.emplace_back(shape.folder, shape.file);
  limit.read = [shape](const SysfsTree& t) {
    DriverHolds holds;
    if (const auto text = t.line(shape.folder + "/" + shape.file)) holds.end = shape.decode(*text);
    return holds;
  };
  limit.plan = [shape](const LimitRequest& r, const DriverHolds&) {
    return std::vector<AttributeWrite>{{shape.folder, shape.file, shape.encode(r)}};
  };
  return limit;
}

PlatformShape switchShape(std::string folder, std::string file, std::int64_t level) {
  // With a level of 80, any end below 100 writes "1" and an end of 100 writes "0". Reading "1"
  // gives 80, "0" gives 100, and any other text gives nothing. Only the level and 100 are kept.
  return {std::move(folder), std::move(file), KeptValues::only({level, 100}),
          [](const LimitRequest& r) { return std::string(r.end < 100 ? "1" : "0"); },
          [level](const std::string& text) -> std::optional<std::int64_t> {
            if (text == "1") return level;
            if (text == "0") return 100;
            return std::nullopt;
          }};
}

// The selected choice reads as an end of 80 when it equals `on` and as 100 otherwise, whatever
// level the firmware really picks. For that reason firmwareChoosesLevel is set.
LimitInterface chargeTypeInterface(const PowerSupply& battery, std::string on, std::string off) {
  LimitInterface limit;
  limit.battery = battery.name;
  limit.batteryFolder = batteryFolderOf(battery.name);
  limit.keeps = KeptValues::only({80, 100});
  limit.firmwareChoosesLevel = true;
  limit.files = "charge_types";
  const std::string folder = limit.batteryFolder;
  limit.writable.emplace_back(folder, "charge_types");
  limit.read = [folder, on](const SysfsTree& t) {
    DriverHolds holds;
    if (const auto line = t.line(folder + "/charge_types")) {
      holds.chargeType = parseChoices(*line).selected;
      if (holds.chargeType) holds.end = *holds.chargeType == on ? 80 : 100;
    }
    return holds;
  };
  limit.plan = [folder, on, off](const LimitRequest& r, const DriverHolds&) {
    return std::vector<AttributeWrite>{{folder, "charge_types", r.end < 100 ? on : off}};
  };
  return limit;
}

// This must run after read, files and writable are set, because it wraps the current read and
// appends to both lists. Batteries whose charge_behaviour lacks inhibit-charge are left unchanged.
void addBehaviour(LimitInterface& limit, const SysfsTree& tree) {
  const auto line = tree.line(limit.batteryFolder + "/charge_behaviour");
  if (!line || !parseChoices(*line).offers("inhibit-charge")) return;
  limit.canInhibit = true;
  limit.writable.emplace_back(limit.batteryFolder, "charge_behaviour");
  limit.files += ", charge_behaviour";
  const auto read = limit.read;
  const std::string folder = limit.batteryFolder;
  limit.read = [read, folder](const SysfsTree& t) {
    DriverHolds holds = read(t);
    if (const auto line = t.line(folder + "/charge_behaviour"))
      holds.behaviour = parseChoices(*line).selected;
    return holds;
  };
}

LimitInterface named(LimitInterface limit, std::string driver, std::string title) {
  limit.driver = std::move(driver);
  limit.title = std::move(title);
  return limit;
}

// A write is allowed only when both the folder and the file match a writable pair exactly.
bool LimitInterface::mayWrite(const std::string& folder, const std::string& file) const {
  for (const auto& [f, name] : writable) {
    if (f == folder && name == file) return true;
  }
  return false;
}

std::vector<AttributeWrite> LimitInterface::writesFor(const LimitRequest& request,
                                                      const DriverHolds& now) const {
  // For example, Dell keeps starts of 50–95, so a request with a start of 40 throws here before
  // any plan is made.
  if (!keeps.keeps(request.end)) refuse(*this, "an end of " + keeps.describe(), request.end);
  if (startKeeps && (!startKeeps->keeps(request.start) || request.start >= request.end)) {
    refuse(*this, "a start of " + startKeeps->describe() + " below the end", request.start);
  }
  std::vector<AttributeWrite> writes = plan(request, now);
  // Every planned write must name a listed file, so a plan that adds a file, like Dell's
  // charge_types, also needs that file in writable. Otherwise the whole request is refused and
  // none of its writes are returned.
  for (const AttributeWrite& w : writes) {
    if (!mayWrite(w.folder, w.file)) {
      throw LimitError(LimitError::Kind::refused,
                       driver + " names no file " + w.folder + "/" + w.file);
    }
  }
  return writes;
}

AttributeWrite LimitInterface::behaviourWrite(const std::string& word) const {
  // The word is passed through as given, and this function does not check it against the battery's
  // choices.
  return {batteryFolder, "charge_behaviour", word};
}

}  // namespace companion
