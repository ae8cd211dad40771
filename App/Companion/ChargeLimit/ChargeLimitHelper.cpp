// SPDX-License-Identifier: MIT
// pellora-charge-limit: the privileged helper that writes a battery's charge limit. It runs as
// root through pkexec, which lets any active local user run it without a password, so it trusts
// nothing it is given:
//
//   pellora-charge-limit BATTERY START END [TYPE]   the limit, as the battery's driver keeps it
//   pellora-charge-limit BATTERY behaviour WORD      charge_behaviour: auto or inhibit-charge
//
// BATTERY must be a supply of type Battery, not of Device scope, under the power-supply class of
// the sysfs root fixed at build time; START and END whole numbers as the companion asks for them
// (START 0–99 below END, END 50–100); TYPE a charge type the battery offers, given back when the
// limit is off. The driver is found with the companion's own code, and only the files it names
// are written, with the values it keeps, through folders opened once and checked as they are
// open. It prints what the driver holds: "START END" ("-" for none), or the behaviour.
// Exit status: 0 written, 2 refused (nothing written), 3 the battery or one of its driver's files
// is gone, 1 the write failed (nothing changed).
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>

#include "App/Companion/ChargeLimit/Drivers.hpp"
#include "App/Companion/ChargeLimit/LimitWriter.hpp"
#include "App/Companion/System/TextFiles.hpp"

#ifndef PELLORA_HELPER_SYSFS_ROOT
#define PELLORA_HELPER_SYSFS_ROOT "/sys"
#endif

namespace {

constexpr int exitRefused = 2;
constexpr int exitGone = 3;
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

// Digits only, from LOWEST to HIGHEST.
std::optional<std::int64_t> percentage(const std::string& text, std::int64_t lowest,
                                       std::int64_t highest) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  const auto value = companion::parseInteger(text);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

// A charge type as the kernel spells them: letters and underscores.
bool plainWord(const std::string& word) {
  if (word.empty() || word.size() > 32) return false;
  for (unsigned char c : word) {
    if (!std::isalpha(c) && c != '_') return false;
  }
  return true;
}

std::string field(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "-"; }

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "usage: pellora-charge-limit BATTERY START END [TYPE] | BATTERY behaviour "
      "auto|inhibit-charge";
  if (argc != 4 && argc != 5) return refuse(usage);
  companion::LimitOrder order;
  order.battery = argv[1];
  if (!plainName(order.battery))
    return refuse("not a power supply name: \"" + order.battery + "\"");
  if (std::string(argv[2]) == "behaviour") {
    if (argc != 4) return refuse(usage);
    const std::string word = argv[3];
    if (word != "auto" && word != "inhibit-charge") {
      return refuse("the charge behaviour must be auto or inhibit-charge, got \"" + word + "\"");
    }
    order.behaviour = word;
  } else {
    const auto start = percentage(argv[2], 0, 99);
    const auto end = percentage(argv[3], 50, 100);
    if (!start)
      return refuse(std::string("the start threshold must be a whole number from 0 to 99, got \"") +
                    argv[2] + "\"");
    if (!end)
      return refuse(std::string("the end threshold must be a whole number from 50 to 100, got \"") +
                    argv[3] + "\"");
    if (*start >= *end) return refuse("the start threshold must be below the end threshold");
    companion::LimitRequest request{*start, *end, std::nullopt};
    if (argc == 5) {
      if (!plainWord(argv[4])) return refuse(std::string("not a charge type: \"") + argv[4] + "\"");
      request.restoreType = argv[4];
    }
    order.limit = request;
  }

  const std::filesystem::path root = PELLORA_HELPER_SYSFS_ROOT;
  try {
    companion::carryOutOrder(root, order);
  } catch (const companion::LimitError& e) {
    std::cerr << "pellora-charge-limit: " << e.what() << '\n';
    switch (e.kind) {
      case companion::LimitError::Kind::refused: return exitRefused;
      case companion::LimitError::Kind::missing: return exitGone;
      default: return exitFailed;
    }
  }
  // What the driver holds now.
  const companion::SysfsTree tree(root);
  for (const companion::PowerSupply& s : companion::readPowerSupplies(root)) {
    if (s.name != order.battery) continue;
    const auto limit = companion::findLimitInterface(tree, s);
    if (!limit) break;
    const companion::DriverHolds holds = limit->read(tree);
    if (order.behaviour)
      std::cout << holds.behaviour.value_or("-") << '\n';
    else
      std::cout << field(holds.start) << ' ' << field(holds.end) << '\n';
  }
  return 0;
}
