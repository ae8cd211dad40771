// SPDX-License-Identifier: MIT
#include "App/Companion/Program/CompanionOptions.hpp"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>

#include "App/Companion/Program/TimeArgument.hpp"
#include "PelloraShared/UserDatabase.hpp"

#ifndef PELLORA_CHARGE_LIMIT_HELPER
// The helper's path can be set when building by defining PELLORA_CHARGE_LIMIT_HELPER; otherwise
// this default is used.
#define PELLORA_CHARGE_LIMIT_HELPER "/usr/local/libexec/pellora-charge-limit"
#endif

namespace companion {
namespace {

// Accepts only an existing directory: an empty string from the lambda means valid, any other text
// is the error shown. The error_code overload makes an unreadable path count as "not a directory"
// instead of throwing.
CLI::Validator directory() {
  return CLI::Validator(
      [](std::string& dir) -> std::string {
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) return {};
        return "\"" + dir + "\" is not a directory";
      },
      "", "");
}

// Makes an option's folder absolute against the working directory and folds "." and ".." away as
// text only, e.g. "tree/../sys" given from /tmp becomes "/tmp/sys".
std::string absolute(const std::string& dir) {
  return std::filesystem::absolute(dir).lexically_normal().string();
}

}  // namespace

// An empty HOME counts as unset, so the user database's home is used instead.
std::string realHome() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  return pellora::homeDirectory();
}

// Each folder option is stored absolute by its callback. --state has no directory check, because
// StateLock creates the state folder when it is missing.
void addCompanionOptions(CLI::App& program, CompanionOptions& options) {
  program
      .add_option_function<std::string>(
          "--home", [&options](const std::string& d) { options.home = absolute(d); },
          "The home whose Library/Application Support/Pellora/Widget/ gets the snapshot "
          "(default: the real one)")
      ->type_name("DIR")
      ->check(directory());
  program
      .add_option_function<std::string>(
          "--sysfs", [&options](const std::string& d) { options.sysfs = absolute(d); },
          "The sysfs root to read the power supplies from (default: /sys); thresholds under any "
          "other root are written directly, without the privileged helper")
      ->type_name("DIR")
      ->check(directory());
  program
      .add_option_function<std::string>(
          "--proc", [&options](const std::string& d) { options.proc = absolute(d); },
          "The procfs root to read the processes from (default: /proc)")
      ->type_name("DIR")
      ->check(directory());
  program
      .add_option_function<std::string>(
          "--state", [&options](const std::string& d) { options.state = absolute(d); },
          "The folder of the state file (default: $XDG_STATE_HOME/pellora, else "
          "~/.local/state/pellora)")
      ->type_name("DIR");
  // The validator rejects text that parseTimeArgument cannot read, so the error names both
  // accepted forms.
  program
      .add_option_function<std::string>(
          "--now", [&options](const std::string& text) { options.now = parseTimeArgument(text); },
          "The clock: seconds since 1970, or ISO 8601 with a zone such as 2025-12-09T10:00:00Z "
          "(default: the system clock)")
      ->type_name("TIME")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            if (parseTimeArgument(text)) return {};
            return "\"" + text +
                   "\" is neither seconds since 1970 nor an ISO 8601 time with a zone "
                   "(e.g. 2025-12-09T10:00:00Z)";
          },
          "", ""));
  program.add_flag("--json", options.json, "Print JSON instead of text");
}

// An XDG_STATE_HOME that is empty or relative (not starting with '/') is ignored, e.g.
// XDG_STATE_HOME=state gives ~/.local/state/pellora.
CompanionPaths resolvePaths(const CompanionOptions& options) {
  CompanionPaths paths;
  paths.sysfs = options.sysfs;
  paths.proc = options.proc;
  paths.store = options.home
                    ? std::filesystem::path(*options.home) / "Library/Application Support/Pellora/Widget"
                    : pellora::WidgetSnapshot::folder();
  if (options.state) {
    paths.state = *options.state;
  } else if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x == '/') {
    paths.state = std::filesystem::path(x) / "pellora";
  } else {
    paths.state = std::filesystem::path(realHome()) / ".local/state/pellora";
  }
  return paths;
}

// weakly_canonical resolves symlinks and "..", so "/sys/class/.." counts as the real /sys; if it
// fails, the text as given is compared.
bool isRealSysfs(const std::string& sysfs) {
  std::error_code ec;
  const auto canonical = std::filesystem::weakly_canonical(sysfs, ec);
  return (ec ? std::filesystem::path(sysfs) : canonical) == "/sys";
}

// Only the real /sys goes through the helper; any other root is a tree written directly.
LimitWriter limitWriter(const CompanionOptions& options) {
  if (isRealSysfs(options.sysfs)) return helperWriter(PELLORA_CHARGE_LIMIT_HELPER);
  return directWriter(options.sysfs);
}

// With --now the clock starts at the given time and advances by steady-clock time, e.g. --now 1000
// reads 1600 ten minutes later. Wall-clock jumps do not move it.
std::function<pellora::Date()> clock(const CompanionOptions& options) {
  if (!options.now) {
    return [] { return pellora::Date(std::chrono::system_clock::now()); };
  }
  const auto start = std::chrono::steady_clock::now();
  return [given = *options.now, start] {
    return given + std::chrono::duration_cast<pellora::Seconds>(std::chrono::steady_clock::now() - start);
  };
}

}  // namespace companion

namespace companion {
// Unlike clock(), this does not advance: a one-shot command sees --now exactly.
pellora::Date commandTime(const CompanionOptions& options) {
  return options.now ? *options.now : pellora::Date(std::chrono::system_clock::now());
}
}  // namespace companion
