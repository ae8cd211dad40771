// SPDX-License-Identifier: MIT
#include "App/Companion/Program/CompanionState.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <sstream>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// The whole text must be one finite number: "12x", "inf" and "nan" all give nothing.
std::optional<double> parseDouble(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// std::to_chars without a format gives the shortest text that reads back as the same double, e.g.
// 1.5 becomes "1.5".
std::string number(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// An absent date writes no line, so loadState leaves it absent.
void putDate(std::ostringstream& out, const char* key, const std::optional<pellora::Date>& d) {
  if (d) out << key << ' ' << number(pellora::secondsSince1970(*d)) << '\n';
}

// Splits on any whitespace; an empty value gives an empty list.
std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

void putInt(std::ostringstream& out, const char* key, const std::optional<std::int64_t>& v) {
  if (v) out << key << ' ' << *v << '\n';
}

}  // namespace

// Creates the folder if needed and opens STATE/lock readable only by the owner. It then blocks
// until it holds the exclusive flock, retrying when a signal interrupts the wait. If open fails,
// fd_ stays -1 and nothing is held. Any other flock failure also ends the loop without the lock.
StateLock::StateLock(const std::filesystem::path& stateFolder) {
  std::error_code ec;
  std::filesystem::create_directories(stateFolder, ec);
  fd_ = ::open((stateFolder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

StateLock::~StateLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

std::filesystem::path stateFile(const std::filesystem::path& stateFolder) {
  return stateFolder / "state";
}

// The key is the text before the first space; the rest, trimmed, is the value. Every value is
// tried as an integer and as seconds, and each key takes only the form and range it accepts. A
// rejected line keeps the default, e.g. "limit 120" leaves 80. Unknown keys are ignored, and a
// repeated key's last valid line wins.
CompanionState loadState(const std::filesystem::path& stateFolder) {
  CompanionState state;
  const auto bytes = readSmallFile(stateFile(stateFolder));
  if (!bytes) return state;
  std::istringstream in(*bytes);
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string key = line.substr(0, space);
    const std::string_view value = trimmed(std::string_view(line).substr(space + 1));
    const auto integer = parseInteger(value);
    const auto real = parseDouble(value);
    const auto date = real ? std::optional(pellora::dateFromSeconds(*real)) : std::nullopt;
    if (key == "limit" && integer && *integer >= 50 && *integer <= 100) state.wantedLimit = *integer;
    else if (key == "limit-on" && (value == "yes" || value == "no")) state.limitOn = value == "yes";
    else if (key == "full-until" && date) state.fullUntil = date;
    else if (key == "limit-off-since" && date) state.limitOffSince = date;
    else if (key == "threshold-written-at" && date) state.lastThresholdWrite = date;
    else if (key == "written-end" && integer) state.writtenEnd = integer;
    else if (key == "kept-end" && integer) state.keptEnd = integer;
    else if (key == "driver-resets" && integer && *integer >= 0) state.driverResets = *integer;
    else if (key == "apps-measured-at" && date) state.appsMeasuredAt = date;
    else if (key == "held") state.heldBatteries = words(value);
    else if (key == "restore-type" && words(value).size() == 1) state.restoreType = words(value)[0];
    else if (key == "firmware-level" && integer && *integer >= 1 && *integer <= 100) {
      state.firmwareLevel = integer;
    }
  }
  return state;
}

// limit and driver-resets are always written; every other key is written only when set, under the
// same names loadState reads.
void saveState(const CompanionState& state, const std::filesystem::path& stateFolder) {
  std::ostringstream out;
  out << "limit " << state.wantedLimit << '\n';
  if (state.limitOn) out << "limit-on " << (*state.limitOn ? "yes" : "no") << '\n';
  putDate(out, "full-until", state.fullUntil);
  putDate(out, "limit-off-since", state.limitOffSince);
  putDate(out, "threshold-written-at", state.lastThresholdWrite);
  putInt(out, "written-end", state.writtenEnd);
  putInt(out, "kept-end", state.keptEnd);
  out << "driver-resets " << state.driverResets << '\n';
  putDate(out, "apps-measured-at", state.appsMeasuredAt);
  if (!state.heldBatteries.empty()) {
    out << "held";
    for (const std::string& battery : state.heldBatteries) out << ' ' << battery;
    out << '\n';
  }
  if (state.restoreType) out << "restore-type " << *state.restoreType << '\n';
  putInt(out, "firmware-level", state.firmwareLevel);
  writeFileAtomically(stateFile(stateFolder), out.str());
}

}  // namespace companion
