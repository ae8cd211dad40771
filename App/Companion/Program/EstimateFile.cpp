// SPDX-License-Identifier: MIT
#include "App/Companion/Program/EstimateFile.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// The first line must be exactly this; any other first line makes parse reject the whole file.
constexpr const char* versionLine = "version 1";

// What a number may be: any, one of at least zero, or one above zero.
enum class Range { any, atLeastZero, aboveZero };

// Each number of the file with its key and range, in the order written.
template <class Numbers, class Flags>
void eachField(Estimates& e, Numbers&& number, Flags&& flag) {
  // This is the one list both directions use. parse passes setters that claim the matching key,
  // and estimatesText passes writers that emit each field in this order. So a field added here is
  // read and written alike.
  RateState& r = e.rate;
  number("at", r.at, Range::any);
  number("interval", r.interval, Range::aboveZero);
  number("asleep", r.asleep, Range::atLeastZero);
  flag("external-power", r.externalPower);
  number("weight", r.weight, Range::atLeastZero);
  number("present", r.present, Range::aboveZero);
  number("smoothing", r.smoothing, Range::aboveZero);
  number("sustained", r.sustained, Range::aboveZero);
  number("last-sample-at", r.lastSampleAt, Range::any);
  number("shift-since", r.shiftSince, Range::any);
  number("anchor-at", r.anchorAt, Range::any);
  number("anchor-energy", r.anchorEnergy, Range::atLeastZero);
  flag("anchor-at-change", r.anchorAtChange);
  flag("coarse", r.coarse);
  number("step-at", r.stepAt, Range::any);
  number("step-energy", r.stepEnergy, Range::atLeastZero);
  number("step-size", r.stepSize, Range::aboveZero);
  number("prior-discharging", r.priorDischarging, Range::aboveZero);
  number("prior-charging", r.priorCharging, Range::aboveZero);
  PowerModelState& p = e.power;
  number("power-weight", p.weight, Range::atLeastZero);
  number("power-cpu", p.cpu, Range::atLeastZero);
  number("power-draw", p.draw, Range::atLeastZero);
  number("power-cpu-squared", p.cpuSquared, Range::atLeastZero);
  number("power-cpu-draw", p.cpuDraw, Range::atLeastZero);
}

// A value outside the three cases falls back to "none".
const char* sessionWord(RateSession s) {
  switch (s) {
    case RateSession::none: return "none";
    case RateSession::discharging: return "discharging";
    case RateSession::charging: return "charging";
  }
  return "none";
}

// Checks the range after the number itself: "0" passes atLeastZero but fails aboveZero, and "-1"
// fails both. "1e400" overflows and is rejected.
std::optional<double> parseNumber(std::string_view text, Range range) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  if (range == Range::atLeastZero && value < 0) return std::nullopt;
  if (range == Range::aboveZero && !(value > 0)) return std::nullopt;
  return value;
}

// Shortest round-trip text, so a saved double loads back bit for bit.
std::string shortest(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// The estimates in `text`, or why it is not an estimate file.
std::optional<Estimates> parse(const std::string& text, std::string& why) {
  Estimates e;
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != versionLine) {
    why = "it does not start with \"" + std::string(versionLine) + "\"";
    return std::nullopt;
  }
  for (int number = 2; std::getline(in, line); ++number) {
    const auto space = line.find(' ');
    if (space == std::string::npos) {
      why = "line " + std::to_string(number) + " is not \"key value\"";
      return std::nullopt;
    }
    const std::string key = line.substr(0, space);
    const std::string_view value = std::string_view(line).substr(space + 1);
    bool known = false, valid = true;
    // session is an enum word, not a number or flag, so it is handled outside eachField.
    if (key == "session") {
      known = true;
      if (value == "discharging") e.rate.session = RateSession::discharging;
      else if (value == "charging") e.rate.session = RateSession::charging;
      else valid = value == "none";
    }
    // The first key that matches claims the line through `known`. The field changes only on a
    // valid value, and `field = *v` fits both plain and optional fields.
    const auto setNumber = [&](const char* name, auto& field, Range range) {
      if (known || key != name) return;
      known = true;
      const auto v = parseNumber(value, range);
      if (v) field = *v;
      valid = v.has_value();
    };
    // Any value other than "yes" or "no" marks the line invalid, and parse then rejects the file.
    const auto setFlag = [&](const char* name, bool& field) {
      if (known || key != name) return;
      known = true;
      valid = value == "yes" || value == "no";
      field = value == "yes";
    };
    eachField(e, setNumber, setFlag);
    // A key of a later version is left alone; a known key with a bad value is damage.
    if (known && !valid) {
      why = "line " + std::to_string(number) + " has a bad value for " + key;
      return std::nullopt;
    }
  }
  return e;
}

}  // namespace

std::filesystem::path estimateFile(const std::filesystem::path& stateFolder) {
  return stateFolder / "estimate";
}

// A missing or damaged file gives nothing here; nothing is renamed and the reason is dropped.
std::optional<Estimates> readEstimates(const std::filesystem::path& stateFolder) {
  const auto bytes = readSmallFile(estimateFile(stateFolder));
  std::string why;
  return bytes ? parse(*bytes, why) : std::nullopt;
}

// A missing file gives fresh estimates with no problem. An existing file that cannot be read or
// parsed is renamed to estimate.bad, replacing any earlier one, and estimation starts afresh.
LoadedEstimates loadEstimates(const std::filesystem::path& stateFolder) {
  LoadedEstimates loaded;
  const auto path = estimateFile(stateFolder);
  const auto bytes = readSmallFile(path);
  std::error_code ec;
  if (!bytes) {
    // If existence cannot be checked either, this counts as no file: fresh estimates and no
    // problem.
    if (!std::filesystem::exists(path, ec)) return loaded;
  } else {
    std::string why;
    if (auto e = parse(*bytes, why)) {
      loaded.estimates = *e;
      return loaded;
    }
    loaded.problem = why;
  }
  const auto aside = path.string() + ".bad";
  // The rename's error_code only chooses the message wording; in either case the caller gets fresh
  // estimates.
  std::filesystem::rename(path, aside, ec);
  loaded.problem = path.string() + " is damaged (" + loaded.problem.value_or("unreadable") + "): " +
                   (ec ? "it could not be moved aside" : "moved to " + aside) + "; estimating afresh";
  return loaded;
}

// eachField takes a non-const Estimates, so it is given a copy. Plain doubles are always written,
// while optional ones are written only when set, so an absent one loads back absent. The range is
// not used when writing.
std::string estimatesText(const Estimates& estimates) {
  Estimates e = estimates;
  std::string out = std::string(versionLine) + "\nsession " + sessionWord(e.rate.session) + "\n";
  const auto putNumber = [&](const char* key, const auto& field, Range) {
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, double>) {
      out += std::string(key) + ' ' + shortest(field) + '\n';
    } else if (field) {
      out += std::string(key) + ' ' + shortest(*field) + '\n';
    }
  };
  const auto putFlag = [&](const char* key, bool field) {
    out += std::string(key) + (field ? " yes\n" : " no\n");
  };
  eachField(e, putNumber, putFlag);
  return out;
}

// Writes the whole text atomically; a failure is left to the caller as std::system_error.
void saveEstimates(const Estimates& estimates, const std::filesystem::path& stateFolder) {
  writeFileAtomically(estimateFile(stateFolder), estimatesText(estimates));
}

}  // namespace companion
