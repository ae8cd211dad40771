// SPDX-License-Identifier: MIT
#include "App/Companion/System/BoundedChild.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// Defined when the build uses AddressSanitizer, whether GCC's predefined macro or Clang's
// __has_feature reports it; it switches off the child's memory limit.
#define PELLORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLORA_ADDRESS_SANITIZER 1
#endif
#endif

namespace companion {
namespace {

// A failed setrlimit is not reported: the child then runs under whatever limit it inherited.
void limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit value{soft, hard};
  ::setrlimit(resource, &value);
}

// Runs only in the forked child and never returns. It clears the signal mask, sets its limits,
// runs work on the pipe's write end and leaves through _exit, so none of the parent's copied
// atexit handlers or static destructors run.
[[noreturn]] void runChild(const std::function<int(int)>& work, const ChildLimits& limits, int out) {
  // Ended with its parent; stoppable by the signals that the daemon blocks for itself.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // The hard limit sits one above the soft one. With cpuSeconds 2, the kernel sends SIGXCPU after
  // 2 s of CPU time and SIGKILL after 3 s.
  const auto cpu = static_cast<rlim_t>(limits.cpuSeconds);
  limit(RLIMIT_CPU, cpu, cpu + 1);
  // Past RLIMIT_DATA an allocation fails, which operator new turns into the std::bad_alloc caught
  // below.
  if (boundedChildLimitsMemory()) limit(RLIMIT_DATA, limits.memoryBytes, limits.memoryBytes);
  limit(RLIMIT_CORE, 0, 0);   // a crash leaves no core file behind
  limit(RLIMIT_FSIZE, 0, 0);  // the pipe is its only output
  // An exception from work leaves the status at 1, which runBounded reads as a failure whose
  // reason is whatever the pipe holds.
  int status = 1;
  try {
    status = work(out);
  } catch (const std::bad_alloc&) {
    // Shifting by 20 gives whole MiB: the default 256 << 20 reads as 256.
    const std::string why = "ran out of its " + std::to_string(limits.memoryBytes >> 20) + " MiB of memory";
    writeAll(out, why.data(), why.size());
  } catch (...) {
  }
  ::_exit(status);
}

// Builds the one-line failure when the child gave no reason of its own. The deadline is tested
// first, because a SIGKILL sent at the deadline would otherwise read as the CPU limit.
std::string describe(int status, const ChildLimits& limits, bool killedAtDeadline) {
  const auto seconds = [](double s) {
    // Rounded to whole seconds, half away from zero: a wallSeconds of 2.5 reads as "3 seconds".
    const long whole = std::lround(s);
    return std::to_string(whole) + (whole == 1 ? " second" : " seconds");
  };
  if (killedAtDeadline) return "stopped after " + seconds(limits.wallSeconds);
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    // Kills sent by runBounded never reach this line: the deadline is handled above, and too much
    // output skips describe. So a SIGKILL here is taken as the hard CPU limit.
    if (sig == SIGXCPU || sig == SIGKILL) {
      return "stopped after " + seconds(limits.cpuSeconds) + " of CPU time";
    }
    return "crashed or ran out of its " + std::to_string(limits.memoryBytes >> 20) +
           " MiB of memory (signal " + std::to_string(sig) + ")";
  }
  // Any other normal exit, or exit 1 with nothing written: status 3 gives "failed (exit 3)".
  return "failed (exit " + std::to_string(WEXITSTATUS(status)) + ")";
}

}  // namespace

bool boundedChildLimitsMemory() {
#ifdef PELLORA_ADDRESS_SANITIZER
  return false;
#else
  return true;
#endif
}

// Loops because a pipe write may take only part of the bytes. EINTR retries; any other error, or a
// write of zero bytes, returns false and leaves what was already written in place.
bool writeAll(int fd, const void* bytes, std::size_t size) {
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The parent reads the pipe until it closes, the deadline passes or the output grows past
// outputBytes. It then reaps the child, killing it first when needed, and sorts the status into
// success, the child's own reason, or a described failure.
ChildOutcome runBounded(const std::function<int(int fd)>& work, const ChildLimits& limits) {
  int pipe[2];
  // O_CLOEXEC keeps both pipe ends out of any program either process execs.
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  const pid_t pid = ::fork();
  if (pid < 0) {
    // errno is saved before close can overwrite it.
    const int error = errno;
    ::close(pipe[0]), ::close(pipe[1]);
    throw std::system_error(error, std::generic_category(), "fork");
  }
  if (pid == 0) {
    ::close(pipe[0]);
    // runChild never returns, so the child never reaches the parent's code below.
    runChild(work, limits, pipe[1]);
  }
  ::close(pipe[1]);

  using clock = std::chrono::steady_clock;
  // steady_clock does not jump when the system time is set. The double seconds are converted to
  // its tick.
  const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                           std::chrono::duration<double>(limits.wallSeconds));
  ChildOutcome outcome;
  bool killedAtDeadline = false, tooMuch = false;
  char buffer[16384];
  for (;;) {
    // Milliseconds truncate toward zero, so under 1 ms left counts as none.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() <= 0) {
      killedAtDeadline = true;
      break;
    }
    pollfd p{pipe[0], POLLIN, 0};
    // The added millisecond waits out the fraction lost to truncation. A timeout returns 0, and
    // the next pass then finds the deadline.
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;  // the deadline is checked above
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the child closed its end: it has finished
    outcome.output.append(buffer, static_cast<std::size_t>(n));
    // The check comes after appending, so the output can pass the limit by up to one buffer. With
    // outputBytes 0, any byte at all is too much.
    if (outcome.output.size() > limits.outputBytes) {
      tooMuch = true;
      break;
    }
  }
  ::close(pipe[0]);
  // Only a child that may still be running and writing is killed here; a child that closed its
  // pipe is left to the loop below.
  if (killedAtDeadline || tooMuch) ::kill(pid, SIGKILL);
  // A child that closed its end may still linger: it gets until the deadline to exit too.
  int status = 0;
  for (;;) {
    // WNOHANG with a 1 ms sleep lets the deadline still be enforced on a lingering child. An error
    // other than EINTR ends the wait.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    // The test of killedAtDeadline makes sure the kill is sent only once.
    if (done == 0 && clock::now() >= deadline && !killedAtDeadline) {
      killedAtDeadline = true;
      ::kill(pid, SIGKILL);
    }
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Too much output is dropped whole rather than cut: the default 1 << 20 gives "wrote more than
  // 1024 KiB".
  if (tooMuch) {
    outcome.output.clear();
    outcome.failure = "wrote more than " + std::to_string(limits.outputBytes >> 10) + " KiB";
  } else if (!killedAtDeadline && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.ok = true;
  } else {
    // Exit 1 with bytes written means the child wrote its own reason, and that reason becomes the
    // failure. Exit 1 with nothing written falls back to describe.
    const bool reason = !killedAtDeadline && WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
                        !outcome.output.empty();
    outcome.failure = reason ? outcome.output : describe(status, limits, killedAtDeadline);
    // Output is returned only on success.
    outcome.output.clear();
  }
  return outcome;
}

}  // namespace companion
