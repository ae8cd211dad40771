// SPDX-License-Identifier: MIT
// How well the companion tells the time left, replayed against recorded discharges of real
// laptops: each recording becomes a fake battery, tick by tick, read by the companion's own
// code, and its time left is compared with the true time of use left.
//
//   pellora-bench-estimator [--traces FOLDER] [--synthetic]
//
// A recording is one JSON object a line with `t` (RFC 3339), `pct` and `watts` (the battery's
// draw). The fake battery's energy at each sample is the draw integrated to the recording's end,
// so that it ends at 0; a gap of more than 150 s between samples is the machine asleep: no draw
// and no time of use. Every tick after the first 5 minutes with at least 10 minutes of use left
// is scored:
//   error     the mean absolute difference from the true time of use left, in minutes;
//   jitter    the mean change of the estimate beyond the time of use that passed, per tick;
//   coverage  the share of the ticks that have a time at all.
// Both the estimator and the bare estimate (the energy over the present draw, as one reading
// gives it) are scored, with the driver's rate (energy_now and power_now) and without it
// (energy_now alone); and, for information, from the capacity's whole percents alone. The
// battery gives energy_full in each case (the energy when the recording starts).
#include <simdjson.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "App/Companion/Program/Companion.hpp"
#include "App/Companion/Readings/BatteryReading.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"

#ifndef PELLORA_SOURCE_DIR
#define PELLORA_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

constexpr double asleepGap = 150;
constexpr double scoredAfter = 5 * 60;
constexpr double scoredLeft = 10;  // minutes

struct Sample {
  double t;      // seconds since 1970
  double watts;
};

// "2025-09-12T05:43:15.619660339Z" in seconds since 1970.
std::optional<double> rfc3339(std::string_view text) {
  std::tm tm{};
  int consumed = 0;
  const std::string s(text);
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &consumed) != 6) {
    return std::nullopt;
  }
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  double fraction = 0;
  std::size_t at = static_cast<std::size_t>(consumed);
  if (at < s.size() && s[at] == '.') {
    double scale = 0.1;
    for (++at; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at, scale /= 10) fraction += (s[at] - '0') * scale;
  }
  if (at >= s.size() || s[at] != 'Z') return std::nullopt;
  return static_cast<double>(::timegm(&tm)) + fraction;
}

// The samples of a recording; no value (and a line on stderr) when a line is not one.
std::optional<std::vector<Sample>> loadRecording(const fs::path& file) {
  std::ifstream in(file);
  simdjson::dom::parser parser;
  std::vector<Sample> samples;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    simdjson::dom::element row;
    std::string_view t;
    double watts = 0;
    if (parser.parse(line).get(row) || row["t"].get(t) || row["watts"].get(watts)) {
      std::cerr << file.filename().string() << ": line " << number << " is not a sample: skipped\n";
      return std::nullopt;
    }
    const auto when = rfc3339(t);
    if (!when || !std::isfinite(watts) || watts < 0) {
      std::cerr << file.filename().string() << ": line " << number << " has a bad time or draw: skipped\n";
      return std::nullopt;
    }
    samples.push_back({*when, watts});
  }
  if (samples.size() < 2) return std::nullopt;
  return samples;
}

// The fake battery: the energy left at each sample (Wh) and the true time of use left (min).
struct Truth {
  std::vector<double> energy, useLeft;
};

Truth truthOf(const std::vector<Sample>& samples) {
  const std::size_t n = samples.size();
  Truth truth{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
  for (std::size_t i = n - 1; i-- > 0;) {
    const double dt = samples[i + 1].t - samples[i].t;
    const bool awake = dt > 0 && dt <= asleepGap;
    truth.energy[i] = truth.energy[i + 1] + (awake ? (samples[i].watts + samples[i + 1].watts) / 2 * dt / 3600 : 0);
    truth.useLeft[i] = truth.useLeft[i + 1] + (awake ? dt / 60 : 0);
  }
  return truth;
}

enum class Source { driverRate, energyAlone, capacityAlone };

struct Replay {
  std::vector<std::optional<std::int64_t>> estimator, bare;
};

std::string micro(double value) { return std::to_string(std::llround(value * 1e6)); }

void writeFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::trunc) << text << '\n';
}

// Every sample through the companion's tick, on a fake battery in a temporary folder.
Replay replay(const std::vector<Sample>& samples, const Truth& truth, Source source) {
  std::string pattern = (fs::temp_directory_path() / "pellora-accuracy-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const fs::path root = pattern;
  companion::CompanionPaths paths;
  paths.sysfs = root / "sys";
  paths.proc = root / "proc";
  paths.state = root / "state";
  paths.store = root / "home/Library/Application Support/Pellora/Widget";
  const fs::path battery = companion::powerSupplyFolder(paths.sysfs) / "BAT0";
  const fs::path adapter = companion::powerSupplyFolder(paths.sysfs) / "AC";
  fs::create_directories(battery);
  fs::create_directories(adapter);
  fs::create_directories(paths.proc);
  writeFile(battery / "type", "Battery");
  writeFile(battery / "status", "Discharging");
  writeFile(adapter / "type", "Mains");
  writeFile(adapter / "online", "0");
  const double full = truth.energy.front();
  writeFile(battery / "energy_full", micro(full));

  Replay r;
  {
    companion::Companion c(paths, companion::directWriter(paths.sysfs), companion::DesktopLookup{});
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double e = truth.energy[i];
      if (source == Source::capacityAlone) {
        writeFile(battery / "capacity", std::to_string(std::llround(e / full * 100)));
      } else {
        writeFile(battery / "energy_now", micro(e));
      }
      if (source == Source::driverRate) writeFile(battery / "power_now", micro(samples[i].watts));
      const auto reading = companion::readBatteries(companion::readPowerSupplies(paths.sysfs));
      r.bare.push_back(reading ? reading->minutesLeft : std::nullopt);
      const auto tick = c.tick(pellora::dateFromSeconds(samples[i].t));
      r.estimator.push_back(tick.snapshot ? tick.snapshot->minutesLeft : std::nullopt);
    }
  }
  fs::remove_all(root);
  return r;
}

struct Score {
  double error = NAN, jitter = NAN, coverage = 0;
};

Score score(const std::vector<Sample>& samples, const Truth& truth,
            const std::vector<std::optional<std::int64_t>>& estimates) {
  std::vector<std::size_t> scored;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].t - samples.front().t >= scoredAfter && truth.useLeft[i] >= scoredLeft) scored.push_back(i);
  }
  Score s;
  double errors = 0, jumps = 0;
  std::size_t timed = 0, pairs = 0;
  for (std::size_t k = 0; k < scored.size(); ++k) {
    const std::size_t i = scored[k];
    if (!estimates[i]) continue;
    ++timed;
    errors += std::abs(static_cast<double>(*estimates[i]) - truth.useLeft[i]);
    if (k > 0 && scored[k - 1] == i - 1 && estimates[i - 1]) {
      const double passed = truth.useLeft[i - 1] - truth.useLeft[i];
      jumps += std::abs(static_cast<double>(*estimates[i] - *estimates[i - 1]) + passed);
      ++pairs;
    }
  }
  if (timed > 0) s.error = errors / static_cast<double>(timed);
  if (pairs > 0) s.jitter = jumps / static_cast<double>(pairs);
  if (!scored.empty()) s.coverage = static_cast<double>(timed) / static_cast<double>(scored.size());
  return s;
}

std::string figure(double value, const char* format) {
  if (!std::isfinite(value)) return "—";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

struct Recording {
  std::string name;
  std::vector<Sample> samples;
};

// The table of a set of recordings, and the goals over it.
void report(const std::vector<Recording>& recordings) {
  struct Sums {
    double estimator = 0, bare = 0;
  };
  std::map<Source, Sums> errors;
  bool jitterMet = true, coverageMet = true;
  std::printf("%-44s %-16s %-10s %9s %13s %9s\n", "recording", "rate from", "estimate", "error", "jitter", "coverage");
  const std::pair<Source, const char*> sources[] = {{Source::driverRate, "power_now"},
                                                    {Source::energyAlone, "energy_now alone"},
                                                    {Source::capacityAlone, "capacity alone"}};
  for (const Recording& recording : recordings) {
    const Truth truth = truthOf(recording.samples);
    std::string name = recording.name;
    if (name.size() > 44) name = name.substr(name.size() - 44);
    for (const auto& [source, words] : sources) {
      const Replay r = replay(recording.samples, truth, source);
      const Score ours = score(recording.samples, truth, r.estimator);
      const Score bare = score(recording.samples, truth, r.bare);
      if (std::isfinite(ours.error)) errors[source].estimator += ours.error;
      if (std::isfinite(bare.error)) errors[source].bare += bare.error;
      if (source != Source::capacityAlone) {
        jitterMet = jitterMet && ours.jitter <= 1.2;
        coverageMet = coverageMet && ours.coverage >= (source == Source::driverRate ? 0.98 : 0.90);
      }
      for (const auto& [which, s] : {std::pair{"estimator", ours}, std::pair{"bare", bare}}) {
        std::printf("%-44s %-16s %-10s %5s min %6s min/tick %7s %%\n", name.c_str(), words, which,
                    figure(s.error, "%.1f").c_str(), figure(s.jitter, "%.2f").c_str(),
                    figure(s.coverage * 100, "%.1f").c_str());
        name.clear();
      }
    }
  }
  const Sums with = errors[Source::driverRate], without = errors[Source::energyAlone];
  std::printf("\n%-68s %8s\n", "goal", "measured");
  std::printf("%-68s %7.2fx %s\n", "error with power_now, summed, estimator / bare (<= 0.75x)",
              with.estimator / with.bare, verdict(with.estimator <= 0.75 * with.bare));
  std::printf("%-68s %7.2fx %s\n", "error without power_now, summed, estimator / bare with it (<= 1x)",
              without.estimator / with.bare, verdict(without.estimator <= with.bare));
  std::printf("%-68s %8s %s\n", "jitter <= 1.2 min/tick on every recording, with and without", "",
              verdict(jitterMet));
  std::printf("%-68s %8s %s\n", "coverage >= 98 % with power_now, >= 90 % without, every recording", "",
              verdict(coverageMet));
}

// Discharges of shapes the recordings do not have, made here with a fixed seed: what the
// estimator does with loads that no one recorded. Six hours at a tick a minute, unless said.
std::vector<Recording> syntheticRecordings() {
  std::mt19937 random(7);
  const auto uniform = [&] { return (static_cast<double>(random()) + 0.5) / 4294967296.0; };
  // Box and Muller's normal deviate, the same on every library.
  const auto normal = [&] { return std::sqrt(-2 * std::log(uniform())) * std::cos(2 * std::numbers::pi * uniform()); };
  const auto make = [](const char* name, int ticks, double every, const std::function<double(int)>& watts,
                       const std::map<int, double>& sleeps = {}) {
    Recording r{name, {}};
    double t = 1765274400;
    for (int i = 0; i < ticks; ++i) {
      if (const auto sleep = sleeps.find(i); sleep != sleeps.end()) t += sleep->second;
      r.samples.push_back({t, std::max(0.3, watts(i))});
      t += every;
    }
    return r;
  };
  return {
      make("8 W, 30 % noise on each sample", 360, 60, [&](int) { return 8 * (1 + 0.3 * normal()); }),
      make("5 W and 15 W, five minutes each", 360, 60, [](int i) { return (i / 5) % 2 ? 5.0 : 15.0; }),
      make("8 W, then 20 W from the second hour on", 360, 60, [](int i) { return i < 120 ? 8.0 : 20.0; }),
      make("7 W, one sample in 20 at 40 W", 360, 60, [&](int) { return uniform() < 0.05 ? 40.0 : 7.0; }),
      make("6 W rising steadily to 12 W", 360, 60, [&](int i) { return 6 + 6.0 * i / 360 + 0.3 * normal(); }),
      make("9 W, 10 % noise, a tick every 30 s", 720, 30, [&](int) { return 9 * (1 + 0.1 * normal()); }),
      make("7 W and 10 W by turns, asleep 1 h, 10 min, 2 h", 360, 60,
           [](int i) { return (i / 40) % 2 ? 10.0 : 7.0; }, {{60, 3600}, {150, 600}, {250, 7200}}),
  };
}

}  // namespace

int main(int argc, char** argv) {
  fs::path folder = fs::path(PELLORA_SOURCE_DIR) / ".." / "shared" / "traces";
  bool synthetic = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--traces" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg.rfind("--traces=", 0) == 0) {
      folder = arg.substr(9);
    } else if (arg == "--synthetic") {
      synthetic = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "Usage: pellora-bench-estimator [--traces FOLDER] [--synthetic]\n"
                   "Replays the recorded discharges (*.jsonl) in FOLDER (default "
                << folder.lexically_normal().string()
                << ") through the companion and prints the error, jitter and coverage of its time left.\n"
                   "--synthetic: then discharges of other shapes, made up here (noise, steps, spikes, sleeps).\n";
      return 0;
    } else {
      std::cerr << "pellora-bench-estimator: unknown argument \"" << arg << "\" (see --help)\n";
      return 2;
    }
  }
  folder = folder.lexically_normal();
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Recording> recordings;
  for (const fs::path& file : files) {
    if (auto samples = loadRecording(file)) recordings.push_back({file.stem().string(), std::move(*samples)});
  }
  if (recordings.empty()) {
    std::cout << "no recordings (*.jsonl) in " << folder.string() << ": the recorded discharges are skipped\n";
  } else {
    std::printf("Recorded discharges in %s\n\n", folder.string().c_str());
    report(recordings);
    std::printf("\nThe recordings come from the batlab project (BSD 3-Clause licence, %s).\n",
                (folder / "LICENSE-batlab").string().c_str());
  }
  if (synthetic) {
    std::printf("\nDischarges made up here, of shapes the recordings do not have (for information)\n\n");
    report(syntheticRecordings());
  }
  return 0;
}
