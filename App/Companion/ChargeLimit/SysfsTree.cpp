// SPDX-License-Identifier: MIT
#include "App/Companion/ChargeLimit/SysfsTree.hpp"

#include <algorithm>
#include <sstream>

#include "App/Companion/System/TextFiles.hpp"

namespace companion {

std::optional<std::string> SysfsTree::line(const std::string& relative) const {
  return readLine(root_ / relative);
}

std::optional<std::int64_t> SysfsTree::integer(const std::string& relative) const {
  return readInteger(root_ / relative);
}

bool SysfsTree::exists(const std::string& relative) const {
  // Passing an error code means a failure to check the path, such as a refused permission, reads
  // as false instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(root_ / relative, ec);
}

std::vector<std::string> SysfsTree::names(const std::string& relative) const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec before the first pass, so the loop never runs and the
  // result is empty; an error while stepping ends the loop and keeps the names read so far.
  for (std::filesystem::directory_iterator it(root_ / relative, ec), end; !ec && it != end;
       it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted to give callers a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

bool Choices::offers(const std::string& word) const {
  return std::find(words.begin(), words.end(), word) != words.end();
}

Choices parseChoices(const std::string& line) {
  Choices choices;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    // Only a word longer than two characters counts as bracketed, so "[]" is kept as it is;
    // "[Standard]" is stored as "Standard" and selected, and if several words are bracketed the
    // last one wins.
    if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
      word = word.substr(1, word.size() - 2);
      choices.selected = word;
    }
    choices.words.push_back(word);
  }
  // A lone word with no brackets, such as "Fast", becomes the selected one; an empty line leaves
  // no words and no selection.
  if (choices.words.size() == 1 && !choices.selected) choices.selected = choices.words.front();
  return choices;
}

}  // namespace companion
