// SPDX-License-Identifier: MIT
// The companion's way to the real /sys: the privileged helper, through pkexec.
#include "App/Companion/ChargeLimit/LimitWriter.hpp"
#include "App/Companion/System/ChildProcess.hpp"
#include "App/Companion/System/TextFiles.hpp"

namespace companion {

LimitWriter helperWriter(const std::filesystem::path& helperProgram) {
  return [helper = helperProgram](const LimitOrder& order) {
    std::vector<std::string> argv{"pkexec", helper.string(), order.battery};
    if (order.behaviour) {
      argv.insert(argv.end(), {"behaviour", *order.behaviour});
    } else if (order.limit) {
      argv.insert(argv.end(),
                  {std::to_string(order.limit->start), std::to_string(order.limit->end)});
      if (order.limit->restoreType) argv.push_back(*order.limit->restoreType);
    }
    const ChildResult r = runProgram(argv);
    if (r.status == 0) return;
    std::string line(trimmed(r.err.substr(0, r.err.find('\n'))));
    // pkexec: 126 when the user dismissed or was refused the authorization, 127 when it could
    // not run at all.
    if (r.status == 126) throw LimitError(LimitError::Kind::permission, "permission refused");
    if (line.empty())
      line = "the charge-limit helper failed (exit " + std::to_string(r.status) + ")";
    const std::string prefix = "pellora-charge-limit: ";
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    // The helper: 2 refused, 3 the battery or its file is gone, 1 the write failed.
    const auto kind = r.status == 2   ? LimitError::Kind::refused
                      : r.status == 3 ? LimitError::Kind::missing
                                      : LimitError::Kind::other;
    throw LimitError(kind, line);
  };
}

}  // namespace companion
