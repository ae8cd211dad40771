// SPDX-License-Identifier: MIT
#include "ProgramRun.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>

// Read by environmentWith to copy this process's environment.
extern char** environ;

namespace hosttest {
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// mkdtemp replaces the trailing six X's in place and creates the folder, so the pattern string
// ends up holding the new folder's path.
fs::path makeTempDir(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace

// An inherited entry is dropped when any change has the same name before its '='; the changes are
// then appended, e.g. a change "PATH=/x" replaces the inherited PATH. A change without '=' counts
// its whole text as the name.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& c : changes) replaced = replaced || c.substr(0, c.find('=')) == name;
    if (!replaced) result.push_back(entry);
  }
  result.insert(result.end(), changes.begin(), changes.end());
  return result;
}

Outcome run(const std::vector<std::string>& args) { return run(args, {}); }

Outcome run(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> all{PELLORA_WIDGETS_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  return runArgv(std::move(all), options);
}

// Standard output and standard error go to files in a fresh temporary folder, so nothing has to be
// read while the child runs; they are read after it exits and the folder is then removed.
Outcome runArgv(std::vector<std::string> all, const RunOptions& options) {
  const fs::path dir = makeTempDir("pellora-run-");
  const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
  std::vector<char*> argv;
  // argv and envp hold pointers into `all` and `env`, which therefore must stay alive and
  // unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environmentWith(options.environment);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int inputPipe[2] = {-1, -1};
  // O_CLOEXEC keeps the write end out of the child, which would otherwise never see end of input;
  // the dup2 onto descriptor 0 gives the child a copy without that flag.
  if (options.input && ::pipe2(inputPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) {
    posix_spawn_file_actions_adddup2(&actions, inputPipe[0], 0);
  } else {
    // Without input, reads see end of file at once instead of reading the test runner's own
    // standard input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  int closedPipe[2] = {-1, -1};
  if (options.outputClosedPipe) {
    // The read end is closed before the spawn, so nothing can ever read and the child's writes
    // fail with a broken pipe.
    if (::pipe2(closedPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    ::close(closedPipe[0]);
    posix_spawn_file_actions_adddup2(&actions, closedPipe[1], 1);
  } else if (options.outputReadOnly) {
    // The empty file must exist for the read-only open to succeed; writes to descriptor 1 then
    // fail.
    std::ofstream(outPath).flush();
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_RDONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The program gets SIGPIPE's default, whatever the test program does with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // POSIX_SPAWN_SETSIGDEF resets only the signals in this set, here SIGPIPE alone.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent's copy of the write end is closed so that the child holds the only one.
  if (closedPipe[1] >= 0) ::close(closedPipe[1]);
  if (options.input) {
    ::close(inputPipe[0]);
    // The program may stop reading early (a size cap): a closed pipe ends the feeding.
    ::signal(SIGPIPE, SIG_IGN);
    const std::string& bytes = *options.input;
    std::size_t at = 0;
    // Nothing is fed if the spawn failed; short writes continue from `at`, and an error or a
    // zero-byte write ends the feeding.
    while (rc == 0 && at < bytes.size()) {
      const ssize_t n = ::write(inputPipe[1], bytes.data() + at, bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::close(inputPipe[1]);
  }
  Outcome result;
  if (rc == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal reports -1, as does a failed spawn, which leaves the default.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Also read after a failed spawn, when the files may not exist and come back empty.
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  fs::remove_all(dir);
  return result;
}

// Every test starts with an empty home holding only the scratch folder; TearDown removes all of
// it.
void HostTest::SetUp() {
  home_ = makeTempDir("pellora-host-");
  fs::create_directories(scratch());
}

void HostTest::TearDown() { fs::remove_all(home_); }

void HostTest::save(const pellora::WidgetSnapshot& s) const {
  // The snapshot is written where the program looks for it under --home.
  s.save(home_ / "Library/Application Support/Pellora/Widget/snapshot.json");
}

Outcome HostTest::runAtHome(std::vector<std::string> args) const {
  // The fixed --now is the same instant as the `now` constant, so snapshot ages computed from
  // `now` hold inside the program.
  std::vector<std::string> all{"--home", home(), "--now", "2025-12-09T10:00:00Z"};
  all.insert(all.end(), args.begin(), args.end());
  return run(all);
}

pellora::WidgetSnapshot HostTest::snapshot(std::int64_t percent, std::int64_t limit,
                                           double updatedSecondsAgo) {
  pellora::WidgetSnapshot s;
  // The snapshot is updated `updatedSecondsAgo` before `now`; 0 gives exactly the --now time.
  s.updated = pellora::dateFromSeconds(now - updatedSecondsAgo);
  s.percent = percent;
  s.mode = pellora::WidgetSnapshot::Mode::onBattery;
  s.status = "On battery";
  s.minutesLeft = 320;
  s.limit = limit;
  return s;
}

}  // namespace hosttest
