// SPDX-License-Identifier: MIT
#include "Tests/App/Companion/ChargeLimit/DriverModel.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "App/Companion/ChargeLimit/SysfsTree.hpp"
#include "App/Companion/System/TextFiles.hpp"

namespace companiontest {
namespace {

// A sibling file of the open folder, as the driver would show it.
std::string show(int folder, const std::string& file) {
  const int fd = ::openat(folder, file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[256];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  return n > 0 ? std::string(
                     companion::trimmed(std::string_view(buffer, static_cast<std::size_t>(n))))
               : "";
}

void set(int folder, const std::string& file, const std::string& text) {
  const int fd = ::openat(folder, file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return;
  const std::string line = text + "\n";
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

// The kernel's kstrtoint: digits (an optional newline is already gone), nothing else.
std::optional<long> number(const std::string& text) {
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
    return std::nullopt;
  return std::stol(text);
}

// "auto [inhibit-charge] force-discharge" with `word` selected.
std::string select(const std::string& line, const std::string& word) {
  std::string out;
  for (const std::string& w : companion::parseChoices(line).words) {
    out += (out.empty() ? "" : " ") + (w == word ? "[" + w + "]" : w);
  }
  return out;
}

}  // namespace

companion::AttributeStore DriverModel::store() {
  return [this](int folder, const std::string& file, const std::string& value) {
    writes_.push_back(file + "=" + value);
    if (const auto it = failing_.find(file); it != failing_.end()) return it->second;
    return take(folder, file, value);
  };
}

int DriverModel::take(int folder, const std::string& file, const std::string& value) {
  const auto n = number(value);
  const auto inRange = [&](long low, long high) { return n && *n >= low && *n <= high; };
  const auto choice = [&] {
    const std::string line = show(folder, file);
    if (!companion::parseChoices(line).offers(value)) return EINVAL;
    set(folder, file, select(line, value));
    return 0;
  };
  if (file == "charge_behaviour" || file == "charge_types") return choice();
  const std::string& f = family_;

  if (f == "msi-ec") {
    // One byte of the embedded controller: the end plus 0x80, the start plus 0x8a, 0x8a–0xe4.
    const long offset = file == "charge_control_end_threshold" ? 0x80 : 0x8a;
    if (!n || *n + offset < 0x8a || *n + offset > 0xe4) return EINVAL;
    const long byte = *n + offset;
    set(folder, "charge_control_end_threshold", std::to_string(byte - 0x80));
    set(folder, "charge_control_start_threshold", std::to_string(byte - 0x8a));
    return 0;
  }
  if (f == "dell-laptop") {
    // Clamped into range, then kept at least 5 apart by moving the value written.
    const long start = std::stol(show(folder, "charge_control_start_threshold"));
    const long end = std::stol(show(folder, "charge_control_end_threshold"));
    if (!n) return EINVAL;
    if (file == "charge_control_start_threshold") {
      set(folder, file, std::to_string(std::min(std::clamp(*n, 50L, 95L), end - 5)));
    } else {
      set(folder, file, std::to_string(std::max(std::clamp(*n, 55L, 100L), start + 5)));
    }
    return 0;
  }
  if (f == "asus-wmi") {
    // The kernel keeps a copy of what it was given and shows that, whatever the firmware does.
    if (!inRange(0, 100)) return EINVAL;
    firmware_[file] = value;
    set(folder, file, value);
    return 0;
  }
  if (f == "huawei-wmi") {
    std::istringstream in(value);
    std::string start, end, more;
    in >> start >> end >> more;
    const auto s = number(start), e = number(end);
    if (!s || !e || *s > 100 || *e > 100 || !more.empty()) return EINVAL;
    remember(folder, file);
    set(folder, file, value);
    return 0;
  }
  if (f == "lg-laptop" || f == "lg-laptop-battery-care-limit" || f == "toshiba_acpi") {
    if (value != "80" && value != "100") return EINVAL;
    if (f != "toshiba_acpi") remember(folder, file);
    set(folder, file, value);
    return 0;
  }
  if (f == "macsmc_power") {
    // One flag: 95 and below turn it on (80, start 75), above it off (100, start 100); the
    // start takes any write and changes nothing.
    if (!n) return EINVAL;
    if (file == "charge_control_start_threshold") return 0;
    const bool on = *n <= 95;
    set(folder, "charge_control_end_threshold", on ? "80" : "100");
    set(folder, "charge_control_start_threshold", on ? "75" : "100");
    return 0;
  }
  if (f == "sony-laptop") {
    // Rounds up to the next level it keeps.
    if (!inRange(0, 100)) return EINVAL;
    set(folder, file, *n == 0 ? "0" : *n <= 50 ? "50" : *n <= 80 ? "80" : "100");
    return 0;
  }
  if (f == "ideapad-laptop" || f == "samsung-laptop") {
    if (value != "0" && value != "1") return EINVAL;
    set(folder, file, value);
    return 0;
  }
  if (f == "fujitsu-laptop" && !inRange(50, 100)) return EINVAL;
  // thinkpad_acpi and the standard files: start 0–99 at most the end, end 1–100 at least the start.
  const bool start = file == "charge_control_start_threshold" || file == "charge_start_threshold";
  const std::string other =
      file == "charge_control_start_threshold" ? "charge_control_end_threshold"
      : file == "charge_control_end_threshold" ? "charge_control_start_threshold"
      : file == "charge_start_threshold"       ? "charge_stop_threshold"
                                               : "charge_start_threshold";
  const std::string shown = show(folder, other);
  if (start && (!inRange(0, 99) || (!shown.empty() && *n > std::stol(shown)))) return EINVAL;
  if (!start && (!inRange(1, 100) || (!shown.empty() && *n < std::stol(shown)))) return EINVAL;
  set(folder, file, value);
  return 0;
}

DriverModel::~DriverModel() {
  for (const auto& [folder, file] : forgets_) ::close(folder);
}

void DriverModel::remember(int folder, const std::string& file) {
  const bool known = std::any_of(forgets_.begin(), forgets_.end(),
                                 [&](const auto& f) { return f.second == file; });
  if (!known) forgets_.emplace_back(::fcntl(folder, F_DUPFD_CLOEXEC, 0), file);
}

void DriverModel::resume() {
  for (auto& [file, value] : firmware_) value = "100";
  for (const auto& [folder, file] : forgets_) {
    set(folder, file, file == "charge_control_thresholds" ? "0 100" : "100");
  }
}

std::optional<std::string> DriverModel::firmware(const std::string& file) const {
  const auto it = firmware_.find(file);
  if (it == firmware_.end()) return std::nullopt;
  return it->second;
}

}  // namespace companiontest
