// SPDX-License-Identifier: MIT
#pragma once
// Fake sysfs, proc, home and state trees in a temporary folder, and a companion working on them
// with a clock that the test gives.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "App/Companion/Program/Companion.hpp"
#include "App/Companion/System/TextFiles.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace companiontest {

namespace fs = std::filesystem;

using Attributes = std::map<std::string, std::string>;

// One power supply: its folder name and attribute files.
struct Supply {
  // Folder name below class/power_supply in the fake sysfs, as supplyFolder builds it.
  std::string name;
  // Attribute file name to its content; addSupply appends a newline to each value before writing
  // it.
  Attributes attributes;
};

// mkdtemp replaces the six trailing X characters in the string's own buffer, so the same string is
// returned as the new, unique folder; a failure throws instead of returning a path that does not
// exist.
inline fs::path makeTempDir(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

inline void writeText(const fs::path& file, const std::string& text) {
  // Parent folders are made first, so one call can write a deep attribute path below a supply
  // folder that does not exist yet.
  fs::create_directories(file.parent_path());
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before anyone reads it.
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string readText(const fs::path& file) {
  // A missing or unreadable file reads as an empty string, so attribute() of an absent file
  // compares equal to "".
  return companion::readSmallFile(file).value_or("");
}

// 2025-12-09T10:00:00Z
inline constexpr double baseSeconds = 1765274400.0;
// at(0) is baseSeconds and at(24 * 60) is exactly one day later, the scale the command cases use
// for full-charge deadlines.
inline pellora::Date at(double minutesAfterBase) {
  return pellora::dateFromSeconds(baseSeconds + minutesAfterBase * 60);
}

class CompanionTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = makeTempDir("pellora-companion-"); }
  void TearDown() override {
    std::error_code ec;
    // Errors are collected rather than thrown, so a tree that cannot be fully removed does not
    // fail the test.
    fs::remove_all(root_, ec);
  }

  fs::path root() const { return root_; }
  fs::path sysfs() const { return root_ / "sys"; }
  fs::path supplyFolder(const std::string& name) const {
    return sysfs() / "class/power_supply" / name;
  }
  companion::CompanionPaths paths() const {
    companion::CompanionPaths p;
    p.sysfs = sysfs();
    p.proc = root_ / "proc";
    p.state = root_ / "state";
    p.store = root_ / "home/Library/Application Support/Pellora/Widget";
    // Only proc is created here; state and store are left for the companion or the test to make.
    fs::create_directories(p.proc);
    return p;
  }

  void addSupply(const Supply& s) const {
    for (const auto& [file, value] : s.attributes) writeText(supplyFolder(s.name) / file, value + "\n");
  }
  void setAttribute(const std::string& supply, const std::string& file, const std::string& value) const {
    writeText(supplyFolder(supply) / file, value + "\n");
  }
  std::string attribute(const std::string& supply, const std::string& file) const {
    // trimmed drops the newline that addSupply and setAttribute add, so results compare directly
    // with strings such as "80".
    return std::string(companion::trimmed(readText(supplyFolder(supply) / file)));
  }
  void writeState(const std::string& lines) const { writeText(root_ / "state/state", lines); }

  // The fake tree of a driver family (Tests/App/Companion/ChargeLimit/Fixtures/NAME) as the sysfs.
  void useFixture(const std::string& name) const {
    // The supply tree written so far is dropped, so only the fixture's files make up the sysfs.
    std::filesystem::remove_all(sysfs());
    fs::copy(fs::path(PELLORA_SOURCE_DIR) / "Tests/App/Companion/ChargeLimit/Fixtures" / name,
             sysfs(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }

  companion::Companion makeCompanion(companion::LimitWriter writer = {}) const {
    // An empty writer is replaced by one that writes straight into the fake sysfs; tests that need
    // refused writes pass their own.
    if (!writer) writer = companion::directWriter(sysfs());
    companion::DesktopLookup lookup;
    // Lookup folders all lie below root, so none of the machine's own desktop data is read.
    lookup.dataDirs = {root_ / "data"};
    lookup.iconDirs = {root_ / "data/icons"};
    lookup.themes = {"hicolor"};
    return companion::Companion(paths(), writer, lookup);
  }

  std::optional<pellora::WidgetSnapshot> snapshot() const {
    return pellora::WidgetSnapshot::load(paths().snapshotFile());
  }

  // A laptop battery on an energy-unit driver, with both thresholds, and a mains adapter.
  void addLaptop(const std::string& status, int capacity, int start, int end, bool acOnline) const {
    // energy_now is capacity times 500000, so a capacity of 60 gives 30000000, which is 60% of
    // energy_full's 50000000.
    addSupply({"BAT0",
               {{"type", "Battery"}, {"scope", "System"}, {"status", status},
                {"capacity", std::to_string(capacity)}, {"energy_now", std::to_string(capacity * 500000)},
                {"energy_full", "50000000"}, {"energy_full_design", "53000000"},
                {"power_now", "6400000"}, {"charge_control_start_threshold", std::to_string(start)},
                {"charge_control_end_threshold", std::to_string(end)}}});
    addSupply({"AC", {{"type", "Mains"}, {"online", acOnline ? "1" : "0"}}});
  }

 private:
  fs::path root_;
};

}  // namespace companiontest
