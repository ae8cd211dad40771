// SPDX-License-Identifier: MIT
#pragma once
// A command line given as one text, such as "gio open" or "'/opt/My Browser/run' --new-tab",
// split into words as a POSIX shell splits them, without running a shell and without
// expanding anything ($HOME, * and ~ stay as they are).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// The text cannot be split: an unterminated quote, or a backslash with nothing after it.
class ShellWordsError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Blanks (space, tab, line break) separate words. Inside 'single quotes' every character is
// kept; inside "double quotes" every character is kept, except that a backslash before $, `,
// ", \ or a line break stands for that character (and a backslash-line break for nothing);
// outside quotes a backslash keeps the next character as it is (a backslash-line break joins
// lines). Quotes make a word even when empty: '' is one empty word.
std::vector<std::string> splitShellWords(std::string_view text);

}  // namespace fnd
