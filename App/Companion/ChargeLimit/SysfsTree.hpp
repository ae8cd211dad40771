// SPDX-License-Identifier: MIT
#pragma once
// A sysfs tree to read, by paths relative to its root (/sys, or a test's --sysfs): what drivers
// show and what finding them needs. Reading only: writes go through AttributeWriting.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace companion {

class SysfsTree {
 public:
  explicit SysfsTree(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

  // The first line of a file, without white space around it; no value when unreadable or empty
  // (a driver that answers ENODATA reads as no value).
  std::optional<std::string> line(const std::string& relative) const;
  std::optional<std::int64_t> integer(const std::string& relative) const;
  // Whether something is at the path (links followed).
  bool exists(const std::string& relative) const;
  // A loaded kernel module: module/NAME.
  bool hasModule(const std::string& name) const { return exists("module/" + name); }
  // The names in a folder, sorted; none when it is no folder.
  std::vector<std::string> names(const std::string& relative) const;

 private:
  std::filesystem::path root_;
};

// A kernel choice attribute: "Trickle Fast [Standard] Adaptive Custom", the selected word in
// brackets (charge_types, charge_behaviour). A single word is the selected one.
struct Choices {
  std::vector<std::string> words;  // every word, without brackets
  std::optional<std::string> selected;

  bool offers(const std::string& word) const;
};
Choices parseChoices(const std::string& line);

}  // namespace companion
