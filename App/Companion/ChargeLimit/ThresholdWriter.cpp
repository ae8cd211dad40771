// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/ThresholdWriter.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>
#include <vector>

#include "App/Companion/System/ChildProcess.hpp"
#include "App/Companion/Readings/PowerSupplies.hpp"
#include "App/Companion/System/TextFiles.hpp"

namespace companion {
namespace {

// The helper prints "-" for a threshold the driver lacks; any other word is parsed as an integer.
std::optional<std::int64_t> field(const std::string& word) {
  if (word == "-") return std::nullopt;
  return parseInteger(word);
}

}  // namespace

ThresholdWriter directWriter(const std::filesystem::path& sysfsRoot) {
  // The root is copied into the closure, so the writer does not depend on the caller's path
  // staying alive.
  return [root = sysfsRoot](const std::string& battery, std::int64_t start, std::int64_t end) {
    return writeThresholds(powerSupplyFolder(root) / battery, start, end);
  };
}

ThresholdWriter helperWriter(const std::filesystem::path& helperProgram) {
  return [helper = helperProgram](const std::string& battery, std::int64_t start, std::int64_t end) {
    // The helper path, battery name, start and end go to pkexec as separate arguments, the numbers
    // in decimal.
    const ChildResult r = runProgram(
        {"pkexec", helper.string(), battery, std::to_string(start), std::to_string(end)});
    if (r.status == 0) {
      // On success the output is two words, the kept start and then the kept end.
      std::istringstream words(r.out);
      std::string s, e;
      words >> s >> e;
      return Thresholds{field(s), field(e)};
    }
    // Only the first line of the error output is kept, trimmed; with no newline the whole output
    // is used.
    std::string line(trimmed(r.err.substr(0, r.err.find('\n'))));
    // pkexec: 126 when the user dismissed or was refused the authorization, 127 when it could
    // not run at all.
    if (r.status == 126) throw ThresholdError(ThresholdError::Kind::permission, "permission refused");
    if (line.empty()) line = "the charge-limit helper failed (exit " + std::to_string(r.status) + ")";
    // Exit 127 counts as other; any other failing status counts as refused and carries the
    // helper's line, or the exit status when it printed nothing.
    const auto kind = r.status == 127 ? ThresholdError::Kind::other : ThresholdError::Kind::refused;
    throw ThresholdError(kind, line);
  };
}

}  // namespace companion
