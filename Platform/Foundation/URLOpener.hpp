// SPDX-License-Identifier: MIT
#pragma once
// Opens URLs the way the desktop does: by running a handler program with the URL as its last
// argument, executed directly (never through a shell, so nothing in the URL is interpreted),
// or, for a dry run, by printing the URL. The handler's standard output goes to our standard
// error, so that ours carries only what the program prints; a handler that hangs is stopped
// after a time limit; SIGTERM, SIGINT and SIGHUP that reach us while it runs are passed on to
// it, and then end us as they would have.
#include <chrono>
#include <iosfwd>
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

 private:
  URLOpener() = default;
  std::vector<std::string> words_;
  std::ostream* out_ = nullptr;
  std::chrono::duration<double> limit_ = defaultTimeLimit;
};

}  // namespace fnd
