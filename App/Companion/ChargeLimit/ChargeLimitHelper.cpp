// SPDX-License-Identifier: MIT
// pellora-charge-limit BATTERY START END: the privileged helper that writes a battery's charge
// thresholds. It runs as root through pkexec and trusts nothing it is given: the battery must be
// a supply of type Battery directly under the power-supply class of the sysfs root fixed at
// build time, the numbers whole, in 1–100, and start below end. It writes only the two threshold
// files of that battery and prints what the driver kept: "START END" ("-" for a missing file).
// Exit status: 0 written, 2 refused (nothing written), 1 the write failed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "App/Companion/System/TextFiles.hpp"
#include "App/Companion/ChargeLimit/ThresholdFiles.hpp"

#ifndef PELLORA_HELPER_SYSFS_ROOT
#define PELLORA_HELPER_SYSFS_ROOT "/sys"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int exitRefused = 2;
constexpr int exitFailed = 1;

int refuse(const std::string& why) {
  std::cerr << "pellora-charge-limit: " << why << '\n';
  return exitRefused;
}

// A supply's name as the kernel gives them: letters, digits and a few marks; no path.
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name == "." || name == ".." || name.front() == '-') {
    return false;
  }
  for (unsigned char c : name) {
    const bool ok = std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// Digits only, 1 to 100.
std::optional<std::int64_t> percentage(const std::string& text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const auto value = companion::parseInteger(text);
  if (!value || *value < 1 || *value > 100) return std::nullopt;
  return value;
}

bool inside(const fs::path& path, const fs::path& root) {
  const auto rel = path.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

std::string field(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "-"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return refuse("usage: pellora-charge-limit BATTERY START END");
  const std::string name = argv[1];
  if (!plainName(name)) return refuse("not a power supply name: \"" + name + "\"");
  const auto start = percentage(argv[2]);
  const auto end = percentage(argv[3]);
  if (!start) return refuse(std::string("the start threshold must be a whole number from 1 to 100, got \"") + argv[2] + "\"");
  if (!end) return refuse(std::string("the end threshold must be a whole number from 1 to 100, got \"") + argv[3] + "\"");
  if (*start >= *end) return refuse("the start threshold must be below the end threshold");

  std::error_code ec;
  const fs::path root = fs::canonical(PELLORA_HELPER_SYSFS_ROOT, ec);
  if (ec) return refuse(std::string("no sysfs at ") + PELLORA_HELPER_SYSFS_ROOT);
  const fs::path entry = root / "class" / "power_supply" / name;
  // In sysfs the class entry is a link into devices/; wherever it leads must stay inside.
  const fs::path battery = fs::canonical(entry, ec);
  if (ec) return refuse("no power supply \"" + name + "\"");
  if (!inside(battery, root)) return refuse("\"" + name + "\" leads outside " + root.string());
  if (companion::readLine(battery / "type") != "Battery") {
    return refuse("\"" + name + "\" is not a battery");
  }
  if (!fs::exists(battery / "charge_control_end_threshold", ec)) {
    return refuse("the driver of \"" + name + "\" has no charge limit");
  }
  try {
    const companion::Thresholds kept = companion::writeThresholds(battery, *start, *end);
    std::cout << field(kept.start) << ' ' << field(kept.end) << '\n';
    return 0;
  } catch (const companion::ThresholdError& e) {
    std::cerr << "pellora-charge-limit: " << e.what() << '\n';
    return exitFailed;
  }
}
