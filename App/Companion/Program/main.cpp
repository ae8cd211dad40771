// SPDX-License-Identifier: MIT
// pellora: the Pellora companion for Linux. Reads the batteries from the kernel's power-supply
// class and the processes from /proc, writes the snapshot that the Pellora widget shows, and
// carries out the widget's command URLs, the charge limit included.
#include <CLI/CLI.hpp>

#include <cmath>
#include <iostream>
#include <string>

#include "App/Companion/ChargeLimit/LimitSummary.hpp"
#include "App/Companion/Program/Companion.hpp"
#include "App/Companion/Program/CompanionOptions.hpp"
#include "App/Companion/Program/CompanionState.hpp"
#include "App/Companion/Program/Daemon.hpp"
#include "App/Companion/Program/OpenWindow.hpp"
#include "App/Companion/Program/StatusLine.hpp"
#include "App/Companion/Program/StatusReport.hpp"
#include "App/Companion/System/SleepClock.hpp"
#include "App/Companion/System/DesktopNotification.hpp"
#include "App/Companion/System/MessageText.hpp"
#include "PelloraShared/JSONWriting.hpp"
#include "PelloraShared/SnapshotJSON.hpp"
#include "PelloraShared/ValidUTF8.hpp"

#ifndef PELLORA_VERSION
// The version shown by --version when the build defines none.
#define PELLORA_VERSION "0"
#endif

namespace {

using namespace companion;

// 2 for anything wrong with the command line (parse errors and UsageError). 1 when the command
// could not be done or stdout could not be written.
constexpr int exitUsage = 2;
constexpr int exitFailure = 1;

// Thrown for commands that could not be done; it ends in exit 1 through the std::exception
// handler.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void printError(const std::string& message) {
  // stdout is flushed first, so on a shared terminal the error line follows anything already
  // printed.
  std::cout.flush();
  std::cerr << "pellora: " << oneLine(message) << '\n';
}

// The parser's message, except that a word where a command belongs is named as an unknown
// command rather than as a missing one.
std::string usageMessage(const CLI::App& program, const CLI::ParseError& e) {
  // A RequiredError with no subcommand parsed means require_subcommand(1) failed. The first
  // leftover word not starting with '-' is reported as an unknown command; with none left, the
  // message is "no command given".
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && program.get_subcommands().empty()) {
    for (const std::string& word : program.remaining(true)) {
      if (!word.empty() && word.front() != '-') return "unknown command \"" + word + "\"";
    }
    return "no command given";
  }
  return e.what();
}

Companion makeCompanion(const CompanionOptions& options) {
  return Companion(resolvePaths(options), limitWriter(options), DesktopLookup::fromEnvironment());
}

// Dereferences t.snapshot, so it is only for a tick that produced one. For example: "64%, On
// battery · 3h 10m left — snapshot written to … (why)".
std::string summary(const TickOutcome& t, const CompanionPaths& paths) {
  const auto& s = *t.snapshot;
  std::string line = std::to_string(s.percent) + "%, " + s.status;
  line += t.written ? " — snapshot written to " + paths.snapshotFile().string() + " (" + t.why + ")"
                    : " — not written: " + t.why;
  return line;
}

// With no reading, the command fails with the tick's reason. Other errors are printed as warnings
// and the run goes on. A failed save is reported only after the summary or JSON is printed, and
// still ends in exit 1.
void sample(const CompanionOptions& options) {
  Companion c = makeCompanion(options);
  const TickOutcome t = c.tick(commandTime(options));
  if (!t.reading) throw Failure(t.why);
  if (t.error && !t.saveFailed) printError(*t.error);
  if (options.json) {
    std::string j = std::string("{\"written\":") + (t.written ? "true" : "false") + ",\"reason\":";
    pellora::appendJSONString(j, t.why);
    if (t.written) j += ",\"snapshot\":" + pellora::encodeSnapshot(*t.snapshot);
    std::cout << j << "}\n";
  } else {
    std::cout << summary(t, c.paths()) << '\n';
  }
  if (t.saveFailed) throw Failure(*t.error);
}

// A command URL may come from a web page (after the browser asks): the user is told of every
// change of the charge limit it made, in the words of what was done.
std::string linkNotice(std::string done) {
  // Only an ASCII lowercase first letter is raised, e.g. "limit on" → "Limit on — from a link".
  if (!done.empty() && done[0] >= 'a' && done[0] <= 'z') done[0] = static_cast<char>(done[0] - 'a' + 'A');
  return done + " \u2014 from a link";
}

void handle(const CompanionOptions& options, const std::string& url) {
  // A URL that does not parse fails as a usage error (exit 2) before any Companion is built, so
  // nothing changes.
  const auto command = parseCommandURL(url);
  if (!command) {
    // Quoted as JSON quotes it, so that whatever the URL holds the error stays one line.
    std::string shown;
    pellora::appendJSONString(shown, pellora::validUTF8(url));
    throw UsageError("not a Pellora command URL: " + shown +
                     " (expected pellora://limit/on, pellora://limit/off, pellora://full or "
                     "pellora://open)");
  }
  Companion c = makeCompanion(options);
  const pellora::Date now = commandTime(options);
  // carryOut runs for every command, open included. For open, the window is opened afterwards and
  // its line replaces carryOut's message. Every other command raises a desktop notification
  // instead.
  const CommandOutcome outcome = c.carryOut(*command, now);
  if (!outcome.done) throw Failure(outcome.message);
  std::string message = outcome.message;
  if (*command == Command::open) message = openWindow(options, c.paths(), now);
  else notifyDesktop(linkNotice(message), std::string("pellora://") + std::string(commandText(*command)));
  if (options.json) {
    std::string j = "{\"command\":";
    pellora::appendJSONString(j, commandText(*command));
    j += ",\"message\":";
    pellora::appendJSONString(j, message);
    // null when the tick made no snapshot.
    j += ",\"limit\":" + (outcome.tick.snapshot ? std::to_string(outcome.tick.snapshot->limit) : "null");
    std::cout << j << "}\n";
  } else {
    std::cout << message;
    if (outcome.tick.snapshot) std::cout << " — " << outcome.tick.snapshot->status;
    std::cout << '\n';
  }
}

// No Companion is built here: the state is loaded, the report is made from it, and nothing is
// saved.
void status(const CompanionOptions& options) {
  const CompanionPaths paths = resolvePaths(options);
  StatusReport r = makeStatusReport(paths.sysfs, loadState(paths.state), commandTime(options));
  // The time as the daemon's estimate has it now, from the kept estimates (left as they are).
  if (r.reading) {
    RateState rate = readEstimates(paths.state).value_or(Estimates{}).rate;
    const double now = pellora::secondsSince1970(r.now);
    // The time left is recomputed from the kept rate estimate and the time spent asleep. The
    // stored estimates are not updated.
    r.reading->minutesLeft = estimateRate(rate, rateInput(*r.reading, now, secondsAsleep())).minutesLeft;
  }
  std::cout << (options.json ? statusJSON(r) + "\n" : statusText(r));
}

void setLimit(const CompanionOptions& options, std::int64_t limit) {
  Companion c = makeCompanion(options);
  const CommandOutcome outcome = c.setWantedLimit(limit, commandTime(options));
  if (!outcome.done) throw Failure(outcome.message);
  if (options.json) {
    std::string j = "{\"wantedLimit\":" + std::to_string(limit) + ",\"message\":";
    pellora::appendJSONString(j, outcome.message);
    j += ",\"note\":";
    if (outcome.note) pellora::appendJSONString(j, *outcome.note);
    else j += "null";
    std::cout << j << "}\n";
  } else {
    std::cout << outcome.message << '\n';
    if (outcome.note) std::cout << oneLine(*outcome.note) << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App program{
      "The Pellora companion: reads the batteries and the processes, writes the snapshot that "
      "the Pellora widget shows, and carries out its pellora:// command URLs.",
      "pellora"};
  program.set_version_flag("--version", "pellora " PELLORA_VERSION);
  // Exactly one command is required. fallthrough passes options a command does not know to the top
  // level, so "sample --json" works.
  program.require_subcommand(1);
  program.fallthrough();
  program.footer(
      "Examples:\n"
      "  pellora sample\n"
      "  pellora run --interval 30\n"
      "  pellora handle pellora://limit/on\n"
      "  pellora --sysfs /tmp/tree --home /tmp/h --now 2025-12-09T10:00:00Z sample --json");

  CompanionOptions options;
  addCompanionOptions(program, options);

  CLI::App* sampleCommand = program.add_subcommand(
      "sample", "Read the batteries once, write the snapshot when it is due, print a summary");
  sampleCommand->footer("With --json: {\"written\":B,\"reason\":R,\"snapshot\":{…}}");

  double interval = 30;
  CLI::App* runCommand = program.add_subcommand(
      "run", "Run as the daemon: a tick every --interval seconds; SIGTERM/SIGINT end it, SIGHUP "
             "re-reads the state file");
  // Intervals outside 0.05 to 86400 seconds are refused at parse time, which gives exit 2.
  runCommand->add_option("--interval", interval, "Seconds between ticks (default 30)")
      ->check(CLI::Range(0.05, 86400.0))
      ->type_name("SECONDS");

  std::string url;
  CLI::App* handleCommand = program.add_subcommand(
      "handle", "Carry out one command URL: pellora://limit/on, pellora://limit/off, "
                "pellora://full or pellora://open");
  handleCommand->add_option("URL", url, "The command URL")->required();
  handleCommand->footer(
      "Exit status: 0 done, 2 not one of the four URLs (nothing changed), 1 could not be done.");

  CLI::App* statusCommand = program.add_subcommand(
      "status", "The batteries found, the threshold files, the wanted limit, a running full "
                "charge and its deadline");

  std::int64_t limit = 0;
  CLI::App* limitCommand = program.add_subcommand(
      "limit", "Set the wanted charge limit (50–100; 100 means no limit): applied at once when "
               "the limit is on, else by limit/on");
  // A limit outside 50 to 100 is refused by the parser, which gives exit 2 with nothing changed.
  limitCommand->add_option("N", limit, "The limit in percent")->required()->check(CLI::Range(50, 100));

  try {
    program.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive as a ParseError, with exit code 0; program.exit prints them
    // and returns that code.
    if (e.get_exit_code() == 0) return program.exit(e);
    printError(usageMessage(program, e) + " (see --help)");
    return exitUsage;
  }

  try {
    if (sampleCommand->parsed()) {
      sample(options);
    } else if (runCommand->parsed()) {
      Companion c = makeCompanion(options);
      // The daemon's own return value becomes the exit status, without the stdout check below.
      return runDaemon(c, clock(options), interval, std::cerr);
    } else if (handleCommand->parsed()) {
      handle(options, url);
    } else if (statusCommand->parsed()) {
      status(options);
    } else if (limitCommand->parsed()) {
      setLimit(options, limit);
    }
    // A write to stdout that failed (e.g. a closed pipe) leaves the stream bad, which turns into
    // exit 1 even though the command itself succeeded.
    std::cout.flush();
    return std::cout ? 0 : exitFailure;
  } catch (const UsageError& e) {
    printError(e.what());
    return exitUsage;
  } catch (const std::exception& e) {
    printError(e.what());
    return exitFailure;
  }
}
