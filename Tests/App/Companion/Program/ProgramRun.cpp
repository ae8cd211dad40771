// SPDX-License-Identifier: MIT
#include "Tests/App/Companion/Program/ProgramRun.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "Tests/App/Companion/CompanionFixture.hpp"

extern char** environ;

namespace companiontest {
namespace {

// Copies the current environment minus every name listed in changes, then appends the changes that
// have a value, so a nullopt value removes a variable.
std::vector<std::string> environmentWith(const EnvironmentChanges& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // An entry without '=' has its whole text taken as its name.
    const std::string name = entry.substr(0, entry.find('='));
    if (!changes.contains(name)) env.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value) env.push_back(name + "=" + *value);
  }
  return env;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& out, const std::string& err) {
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdin reads /dev/null, so a child that waits for input gets end of file instead of waiting
  // forever.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawnp looks argv[0] up in PATH and returns an error number instead of setting errno,
  // hence strerror(rc).
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

}  // namespace

int finish(pid_t pid) {
  int status = 0;
  // Retried when a signal interrupts the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that did not exit normally, for example one killed by a signal, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramRun runWith(const std::vector<std::string>& argv, const EnvironmentChanges& changes) {
  const auto dir = makeTempDir("pellora-run-");
  const std::string out = (dir / "out").string(), err = (dir / "err").string();
  ProgramRun r;
  try {
    r.status = finish(spawn(argv, environmentWith(changes), out, err));
  } catch (...) {
    // The temporary folder is removed before the error is rethrown, so a program that cannot start
    // leaves nothing behind.
    std::filesystem::remove_all(dir);
    throw;
  }
  r.out = readText(out);
  r.err = readText(err);
  std::filesystem::remove_all(dir);
  return r;
}

pid_t start(const std::vector<std::string>& argv, const std::string& folder) {
  // Unlike runWith this does not wait; the caller must reap the pid with finish.
  return spawn(argv, environmentWith({}), folder + "/out", folder + "/err");
}

}  // namespace companiontest
