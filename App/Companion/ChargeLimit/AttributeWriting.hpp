// SPDX-License-Identifier: MIT
#pragma once
// Writing a driver's files below a sysfs root without ever leaving it. Each folder is opened once
// (O_PATH | O_DIRECTORY) and checked as it is open — its real path below the root, and a battery
// folder's `type` a Battery (not a link) of a scope other than Device — and its files are opened
// relative to it, without following a link and never created. So a link swapped between the
// check and the write cannot lead a write anywhere else. Shared by the companion, on test trees,
// and the privileged helper, on /sys.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "App/Companion/ChargeLimit/LimitInterface.hpp"

namespace companion {

// Stores VALUE in FILE of the open folder; 0, or the errno the driver answered. The real one
// writes the file; tests put a model of the driver here.
using AttributeStore =
    std::function<int(int folder, const std::string& file, const std::string& value)>;
int storeAttribute(int folder, const std::string& file, const std::string& value);

class AttributeFiles {
 public:
  // Throws LimitError when the root cannot be opened.
  explicit AttributeFiles(const std::filesystem::path& root, AttributeStore store = storeAttribute);
  ~AttributeFiles();
  AttributeFiles(const AttributeFiles&) = delete;
  AttributeFiles& operator=(const AttributeFiles&) = delete;

  // Throws LimitError: the folder refused (outside the root, not a battery), or the write.
  void write(const std::string& driver, const AttributeWrite& w);
  // What the file holds now, through the same checked folder; none when it reads nothing.
  std::optional<std::string> read(const AttributeWrite& where);

 private:
  int folder(const std::string& relative);

  std::filesystem::path rootPath_;
  int root_ = -1;
  AttributeStore store_;
  std::map<std::string, int> folders_;
};

// Writes `writes` in order. When one fails, the ones before it are put back as they were, in
// reverse order, so that a limit is never half written; then the failure is thrown.
void writeAll(AttributeFiles& files, const std::string& driver,
              const std::vector<AttributeWrite>& writes);

}  // namespace companion
