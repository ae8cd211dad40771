// SPDX-License-Identifier: MIT
#pragma once
// The one shape every driver family has: a driver's charge-limit interface as found for one
// battery (which driver, its files, the values it keeps), how a wanted limit is written to it,
// and how what it holds is read back. Each family's file in this folder finds its interface;
// the companion and the privileged helper both write through it, so that nothing but the files
// a driver names is ever written, and only with values that driver keeps.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "App/Companion/ChargeLimit/KeptValues.hpp"
#include "App/Companion/ChargeLimit/SysfsTree.hpp"

namespace companion {

// One write: FILE in FOLDER (relative to the sysfs root) gets VALUE.
struct AttributeWrite {
  std::string folder;
  std::string file;
  std::string value;
};

// What the driver is given: the end (a value it keeps; 100 turns its limit off), the start
// below it where it has one, and for a driver whose thresholds hang on a charge type, the type
// to go back to when its limit is off.
struct LimitRequest {
  std::int64_t start = 95;
  std::int64_t end = 100;
  std::optional<std::string> restoreType;
};

// What the driver holds, as a limit: the end in force (100 when its limit is off; absent when
// it reads nothing, as asus-wmi does before its first write), its start where it shows one, the
// selected charge type and charge behaviour where it has them.
struct DriverHolds {
  std::optional<std::int64_t> start;
  std::optional<std::int64_t> end;
  std::optional<std::string> chargeType;
  std::optional<std::string> behaviour;
};

struct LimitInterface {
  std::string driver;                    // the kernel's name for it: thinkpad_acpi, lg-laptop
  std::string title;                     // for a person: "ThinkPad", "LG gram"
  std::string battery;                   // the battery it limits
  std::string batteryFolder;             // class/power_supply/BATTERY
  std::string files;                     // for a person: which files it uses
  KeptValues keeps;                      // the end values it keeps
  std::optional<KeptValues> startKeeps;  // the start values, where a start is written
  // The firmware picks the level (conservation mode, Long_Life, Samsung's extender): the
  // driver keeps "on" (shown as 80) or off (100).
  bool firmwareChoosesLevel = false;
  // Forgets the limit at boot or resume, or reads back a cached copy: written again after
  // every resume and at start, whatever it reads back.
  bool forgetful = false;
  // charge_behaviour offers inhibit-charge: the daemon can hold any limit itself.
  bool canInhibit = false;
  // Every (folder, file) this interface may write.
  std::vector<std::pair<std::string, std::string>> writable;

  // The writes that give the driver `request` (a value it keeps), in an order it accepts from
  // what it holds now.
  std::function<std::vector<AttributeWrite>(const LimitRequest&, const DriverHolds&)> plan;
  // What it holds now.
  std::function<DriverHolds(const SysfsTree&)> read;

  // The writes for `request`, after checking it against the values the driver keeps and every
  // write against the files it names. Throws LimitError (refused).
  std::vector<AttributeWrite> writesFor(const LimitRequest& request, const DriverHolds& now) const;
  bool mayWrite(const std::string& folder, const std::string& file) const;
  // charge_behaviour set to `word` (auto or inhibit-charge).
  AttributeWrite behaviourWrite(const std::string& word) const;
};

// Why a limit could not be written, for one line to the user.
class LimitError : public std::runtime_error {
 public:
  enum class Kind { permission, refused, missing, other };
  LimitError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
  Kind kind;
};

}  // namespace companion
