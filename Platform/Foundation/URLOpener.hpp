// SPDX-License-Identifier: MIT
#pragma once
// Opens URLs the way the desktop does: by running a handler program with the URL as its last
// argument, executed directly (never through a shell, so nothing in the URL is interpreted),
// or, for a dry run, by printing the URL. The handler's standard output goes to our standard
// error, so that ours carries only what the program prints; a handler that hangs is stopped
// after a time limit; SIGTERM, SIGINT and SIGHUP that reach us while it runs are passed on to
// it, and then end us as they would have.
#include <sys/types.h>

#include <chrono>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Foundation/URL.hpp"

namespace fnd {

// The handler could not be started, exited with a non-zero status, was killed, or did not
// finish in time.
class URLOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class URLOpener {
 public:
  // How long a handler may take: generous, since a desktop's handler may first start a
  // program, but bounded, so that a hung one does not hold us forever.
  static constexpr std::chrono::seconds defaultTimeLimit{30};
  // How long a handler that was asked to stop (SIGTERM) has before it is made to (SIGKILL).
  static constexpr std::chrono::seconds stopGrace{2};

  // `xdg-open URL`.
  static URLOpener systemDefault();
  // `words... URL`; the first word is the program, looked up in PATH when it has no "/".
  // A handler still running after `limit` is stopped and reported. Throws
  // std::invalid_argument when `words` is empty.
  static URLOpener handler(std::vector<std::string> words,
                           std::chrono::duration<double> limit = defaultTimeLimit);
  // Writes the URL and a line break to `out` instead of opening it.
  static URLOpener printer(std::ostream& out);

  // Opens `url` and waits for the handler to finish. Throws URLOpenError on failure.
  void open(const URL& url) const;

  // The argument vector that open() runs; empty for a printer.
  std::vector<std::string> argumentsFor(const URL& url) const;

  // For a program that waits in a main loop of its own rather than in open(): starts the
  // handler for `url` as open() does, with `environment` (NAME=value entries) in place of ours
  // when given, and returns its process id at once. The caller waits for it, stops it after
  // timeLimit() as open() would, and gives its end to failure(). Throws URLOpenError when it
  // cannot start, std::logic_error for a printer.
  pid_t start(const URL& url,
              const std::optional<std::vector<std::string>>& environment = std::nullopt) const;
  // What open() reports of a handler for `url` that ended with the wait status `status`
  // (stopped for its time limit first, with `timedOut`), in one line; empty when it succeeded.
  std::string failure(const URL& url, int status, bool timedOut) const;
  std::chrono::duration<double> timeLimit() const { return limit_; }

 private:
  URLOpener() = default;
  std::vector<std::string> words_;
  std::ostream* out_ = nullptr;
  std::chrono::duration<double> limit_ = defaultTimeLimit;
};

}  // namespace fnd
