// SPDX-License-Identifier: MIT
#include "Platform/Foundation/URLOpener.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ostream>
#include <utility>

extern char** environ;

namespace fnd {
namespace {

std::string quoted(const std::string& word) { return "\"" + word + "\""; }

// "30 s", "0.25 s".
std::string secondsText(std::chrono::duration<double> d) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d.count());
  return std::string(buffer, ec == std::errc{} ? end : buffer) + " s";
}

// The signals that would stop us. While a handler runs, each one that reaches us is passed on
// to it, so that stopping us stops it too rather than leaving it behind.
constexpr int passedOn[] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe on which signal handlers note what arrived (SIGCHLD included),
// so that one poll() waits for the handler's end, a signal and the time limit together.
std::atomic<int> noteFd{-1};

void noteSignal(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(noteFd.load(), &byte, 1);
  errno = saved;
}

// Catches SIGCHLD and the signals passed on, for as long as it lives. A signal that was
// ignored when we started (as SIGINT and SIGHUP are for a background job under nohup) stays
// ignored.
class SignalNotes {
 public:
  SignalNotes() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
      throw URLOpenError(std::string("cannot wait for a handler: ") + std::strerror(errno));
    }
    noteFd = fds_[1];
    catchSignal(SIGCHLD, SA_NOCLDSTOP);
    for (int signal : passedOn) catchSignal(signal, 0);
  }
  ~SignalNotes() {
    for (auto& [signal, previous] : previous_) ::sigaction(signal, &previous, nullptr);
    noteFd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  SignalNotes(const SignalNotes&) = delete;
  SignalNotes& operator=(const SignalNotes&) = delete;

  int readEnd() const { return fds_[0]; }

  // The signals noted since the last call, in order.
  std::vector<int> take() const {
    std::vector<int> signals;
    unsigned char buffer[64];
    for (;;) {
      const ssize_t n = ::read(fds_[0], buffer, sizeof buffer);
      if (n <= 0) break;
      signals.insert(signals.end(), buffer, buffer + n);
    }
    return signals;
  }

 private:
  void catchSignal(int signal, int flags) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (signal != SIGCHLD && previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    previous_.emplace_back(signal, previous);
  }

  int fds_[2] = {-1, -1};
  std::vector<std::pair<int, struct sigaction>> previous_;
};

// How a run of the handler ended.
struct Ending {
  int status = 0;             // the wait status
  bool timedOut = false;      // stopped by us for taking too long
  int passedOnSignal = 0;     // a signal that reached us and was passed on, or 0
};

// Starts args[0] with the arguments and the environment `envp`, its standard output sent to
// our standard error.
pid_t spawn(const std::vector<std::string>& args, char* const* envp) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // What we wrote so far must come before whatever the handler writes.
  std::cout.flush();
  std::fflush(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Our standard output carries only what we print (a JSON object, say); the handler's talk
  // goes to standard error.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // SIGPIPE as a program expects it, even when we ignore it to see write errors ourselves.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    throw URLOpenError("cannot start " + quoted(args[0]) + ": " + std::strerror(rc));
  }
  return pid;
}

// Runs args[0] with the arguments and waits for it, at most `limit`: a handler that takes
// longer is asked to stop (SIGTERM), and after a grace made to (SIGKILL).
Ending runAndWait(const std::vector<std::string>& args, std::chrono::duration<double> limit) {
  const SignalNotes notes;
  const pid_t pid = spawn(args, environ);

  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::seconds grace = URLOpener::stopGrace;
  Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
  Ending ending;
  bool killed = false;
  for (;;) {
    const pid_t done = ::waitpid(pid, &ending.status, WNOHANG);
    if (done == pid) return ending;
    if (done < 0 && errno != EINTR) {
      throw URLOpenError("cannot wait for " + quoted(args[0]) + ": " + std::strerror(errno));
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      if (!ending.timedOut) {
        ending.timedOut = true;
        ::kill(pid, SIGTERM);
        deadline = Clock::now() + grace;
      } else if (!killed) {
        killed = true;
        ::kill(pid, SIGKILL);
        deadline = Clock::time_point::max();
      }
      continue;
    }
    pollfd wake{notes.readEnd(), POLLIN, 0};
    const auto wait = std::min<std::chrono::milliseconds::rep>(left.count(), 60'000);
    ::poll(&wake, 1, static_cast<int>(wait));
    for (int signal : notes.take()) {
      if (signal == SIGCHLD) continue;
      ::kill(pid, signal);
      ending.passedOnSignal = signal;
    }
  }
}

// Stops this process by `signal` as if we had never caught it: the status our own caller
// sees is that of a program ended by that signal.
[[noreturn]] void endBy(int signal) {
  std::cout.flush();
  std::signal(signal, SIG_DFL);
  ::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace

URLOpener URLOpener::systemDefault() { return handler({"xdg-open"}); }

URLOpener URLOpener::handler(std::vector<std::string> words, std::chrono::duration<double> limit) {
  if (words.empty() || words.front().empty()) {
    throw std::invalid_argument("a URL handler needs a program to run");
  }
  URLOpener opener;
  opener.words_ = std::move(words);
  opener.limit_ = limit;
  return opener;
}

URLOpener URLOpener::printer(std::ostream& out) {
  URLOpener opener;
  opener.out_ = &out;
  return opener;
}

std::vector<std::string> URLOpener::argumentsFor(const URL& url) const {
  if (out_ != nullptr) return {};
  std::vector<std::string> args = words_;
  args.push_back(url.absoluteString());
  return args;
}

void URLOpener::open(const URL& url) const {
  if (out_ != nullptr) {
    *out_ << url.absoluteString() << '\n';
    out_->flush();
    return;
  }
  const Ending ending = runAndWait(argumentsFor(url), limit_);
  if (ending.passedOnSignal != 0) endBy(ending.passedOnSignal);
  if (std::string why = failure(url, ending.status, ending.timedOut); !why.empty()) {
    throw URLOpenError(why);
  }
}

pid_t URLOpener::start(const URL& url,
                       const std::optional<std::vector<std::string>>& environment) const {
  if (out_ != nullptr) throw std::logic_error("a printer starts no handler");
  if (!environment) return spawn(argumentsFor(url), environ);
  std::vector<char*> envp;
  for (const std::string& e : *environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  return spawn(argumentsFor(url), envp.data());
}

std::string URLOpener::failure(const URL& url, int status, bool timedOut) const {
  const std::string program = quoted(words_.empty() ? std::string() : words_.front());
  if (timedOut) {
    return program + " did not finish opening " + url.absoluteString() + " within " +
           secondsText(limit_) + "; it was stopped";
  }
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code == 0) return {};
    return program + " failed to open " + url.absoluteString() + " (exit status " +
           std::to_string(code) + ")";
  }
  if (WIFSIGNALED(status)) {
    return program + " was killed by signal " + std::to_string(WTERMSIG(status)) +
           " while opening " + url.absoluteString();
  }
  return program + " ended abnormally while opening " + url.absoluteString();
}

}  // namespace fnd
