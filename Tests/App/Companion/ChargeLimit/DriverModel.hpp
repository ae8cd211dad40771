// SPDX-License-Identifier: MIT
#pragma once
// Drivers that behave like drivers, behind the companion's writer: each family's model takes a
// write as its kernel driver does — range checks that answer EINVAL, clamping, rounding, values
// linked in one register, a read-back that is a cached copy, nothing to read before the first
// write, a firmware that forgets at "resume" — and shows the result in the fixture's files.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/ChargeLimit/AttributeWriting.hpp"

namespace companiontest {

class DriverModel {
 public:
  // `family`: the fixture's name (thinkpad_acpi, msi-ec, …).
  explicit DriverModel(std::string family) : family_(std::move(family)) {}
  ~DriverModel();
  DriverModel(const DriverModel&) = delete;
  DriverModel& operator=(const DriverModel&) = delete;

  // What the writer calls in place of writing a file.
  companion::AttributeStore store();

  // The firmware forgets the limit, as some do at boot and resume; a driver that caches its
  // read-back still shows the old value.
  void resume();
  // What the firmware holds, where that is not what the file shows (asus-wmi).
  std::optional<std::string> firmware(const std::string& file) const;
  // Every write the driver took or refused, "file=value".
  const std::vector<std::string>& writes() const { return writes_; }
  // Answers every write to FILE with `error`: EIO as a driver whose firmware call fails, ENOENT
  // as one whose module was unloaded.
  void failWritesTo(const std::string& file, int error) { failing_[file] = error; }

 private:
  int take(int folder, const std::string& file, const std::string& value);
  void remember(int folder, const std::string& file);

  std::string family_;
  std::vector<std::string> writes_;
  std::map<std::string, int> failing_;
  std::map<std::string, std::string> firmware_;       // file → what the firmware holds
  std::vector<std::pair<int, std::string>> forgets_;  // files reset at resume, with their folder
};

}  // namespace companiontest
