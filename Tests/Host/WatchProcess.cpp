// SPDX-License-Identifier: MIT
#include "WatchProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <simdjson.h>

// Passed to posix_spawn so the child gets the test's environment.
extern char** environ;

namespace hosttest {
namespace {

// The pause between reads of the log and of the exit status in waitFor, waitUntil and wait.
constexpr auto pollInterval = std::chrono::milliseconds(20);

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A missing key leaves its default (empty, 0 or false). A line that is not a JSON object records a
// failure but still yields a default line, so the line count stays right.
WatchLine parseLine(const std::string& text) {
  simdjson::dom::parser parser;
  simdjson::dom::object o;
  WatchLine line;
  if (parser.parse(text).get(o) != simdjson::SUCCESS) {
    ADD_FAILURE() << "not a JSON log line: " << text;
    return line;
  }
  std::string_view s;
  if (o["event"].get(s) == simdjson::SUCCESS) line.event = s;
  if (o["why"].get(s) == simdjson::SUCCESS) line.why = s;
  if (o["policy"].get(s) == simdjson::SUCCESS) line.policy = s;
  if (o["message"].get(s) == simdjson::SUCCESS) line.message = s;
  // Accepts any JSON number as a double. For example, a time written as 12 parses as INT64 and
  // still becomes 12.0.
  auto number = [&o](const char* key, double& out) {
    simdjson::dom::element e;
    if (o[key].get(e) != simdjson::SUCCESS) return;
    using type = simdjson::dom::element_type;
    if (e.type() == type::DOUBLE) out = e.get_double().value();
    if (e.type() == type::INT64) out = static_cast<double>(e.get_int64().value());
    if (e.type() == type::UINT64) out = static_cast<double>(e.get_uint64().value());
  };
  number("time", line.time);
  number("date", line.date);
  std::int64_t i = 0;
  if (o["entry"].get(i) == simdjson::SUCCESS) line.entry = i;
  if (o["of"].get(i) == simdjson::SUCCESS) line.of = i;
  if (o["percent"].get(i) == simdjson::SUCCESS) line.percent = i;
  if (o["entries"].get(i) == simdjson::SUCCESS) line.entries = i;
  bool b = false;
  if (o["snapshot"].get(b) == simdjson::SUCCESS) line.snapshot = b;
  if (o["dimmed"].get(b) == simdjson::SUCCESS) line.dimmed = b;
  simdjson::dom::array files;
  if (o["files"].get(files) == simdjson::SUCCESS) {
    for (simdjson::dom::element f : files) {
      line.files.emplace_back(std::string_view(f.get_string()));
    }
  }
  return line;
}

}  // namespace

// Only lines ending in a newline are parsed. For "a\nb" only "a" is returned; empty text gives no
// lines.
std::vector<WatchLine> parseWatchLog(const std::string& text) {
  std::vector<WatchLine> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(parseLine(text.substr(start, end - start)));
  }
  return lines;  // a last line without its newline is still being written
}

WatchProcess::WatchProcess(const std::vector<std::string>& args, std::filesystem::path log,
                           const std::vector<int>& ignored, std::filesystem::path output)
    : log_(std::move(log)), output_(std::move(output)) {
  // The program's path is both argv[0] and the file posix_spawn runs.
  std::vector<std::string> all{PELLORA_WIDGETS_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into `all`, which outlives the spawn. The null entry ends argv.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdin is /dev/null so the child can never wait on input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output_.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // An ignored signal is inherited through exec: ignored here for the moment of the start.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // These three signals get their default action in the child even if the test runner ignores
  // them, unless `ignored` names them.
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
  std::vector<struct sigaction> before(ignored.size());
  for (std::size_t i = 0; i < ignored.size(); ++i) {
    sigdelset(&defaults, ignored[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // Sets SIG_IGN in this process so the child inherits it through exec. The old action is kept
    // for the restore below.
    sigaction(ignored[i], &ignore, &before[i]);
  }
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const int rc = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
  // Restores this process's actions right after the spawn, so the test runner's own signal
  // handling is unchanged.
  for (std::size_t i = 0; i < ignored.size(); ++i) sigaction(ignored[i], &before[i], nullptr);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // pid -1 makes ended() true, so wait returns -1 and signal does nothing.
    pid_ = -1;
    ADD_FAILURE() << "cannot start " << PELLORA_WIDGETS_PROGRAM;
  }
}

WatchProcess::~WatchProcess() {
  if (!ended()) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

bool WatchProcess::ended() const {
  // A reaped child cannot be waited for again, so the status, once read, is kept in status_.
  if (status_) return true;
  if (pid_ <= 0) return true;
  int status = 0;
  // With WNOHANG, a child still running gives 0 and so counts as not ended.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // Death by a signal is recorded as -1.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

std::vector<WatchLine> WatchProcess::lines() const { return parseWatchLog(slurp(log_)); }

std::optional<std::vector<WatchLine>> WatchProcess::waitFor(
    const std::function<bool(const WatchLine&)>& match, std::chrono::seconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::size_t fed = 0;  // each line goes to `match` once, so it may count
  for (;;) {
    const bool over = ended();  // looked at before the lines, so none is missed
    std::vector<WatchLine> all = lines();
    for (std::size_t i = fed; i < all.size(); ++i) {
      if (match(all[i])) {
        // Keeps only the lines up to and including the match.
        all.resize(i + 1);
        return all;
      }
    }
    fed = all.size();
    // Returns only after the lines read after ended() have been scanned, so a last line before the
    // exit is seen.
    if (over || std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(pollInterval);
  }
}

std::string WatchProcess::logText() const { return slurp(log_); }
// Standard output went to /dev/null when no output path was given.
std::string WatchProcess::outputText() const { return output_.empty() ? "" : slurp(output_); }

bool WatchProcess::waitUntil(const std::function<bool()>& condition,
                             std::chrono::seconds deadline) const {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const bool over = ended();  // looked at before the condition, so a last change counts
    if (condition()) return true;
    if (over || std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(pollInterval);
  }
}

void WatchProcess::signal(int signal) const {
  // Nothing is sent once the child has been reaped.
  if (!ended()) ::kill(pid_, signal);
}

int WatchProcess::wait(std::chrono::seconds deadline) {
  // Returns -1 at once when the start failed.
  if (pid_ <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!ended()) {
    if (std::chrono::steady_clock::now() > end) {
      // Past the deadline the child is killed and reaped, and -1 is recorded as its status.
      ADD_FAILURE() << "the watch did not end in time; killed";
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      status_ = -1;
      break;
    }
    std::this_thread::sleep_for(pollInterval);
  }
  return status_.value_or(-1);
}

}  // namespace hosttest
