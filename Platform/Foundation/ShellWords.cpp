// SPDX-License-Identifier: MIT
#include "Platform/Foundation/ShellWords.hpp"

namespace fnd {

std::vector<std::string> splitShellWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a word has begun, perhaps an empty quoted one
  std::size_t i = 0;
  // Lookahead past the end reads as '\0', which matches no escapable character, so a backslash
  // that is the last character inside an open double quote is kept as text and the unclosed-quote
  // error is thrown instead.
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      // A word is pushed only if one began, so runs of blanks yield no empty words, while a quoted
      // '' has already set inWord and is pushed as an empty word.
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= text.size())
        throw ShellWordsError("a backslash at the end, with nothing to escape");
      // A backslash-line break adds nothing and leaves inWord alone, so "a\<newline>b" gives "ab"
      // and a lone "\<newline>" between blanks makes no word.
      if (text[i + 1] != '\n') {
        word += text[i + 1];
        inWord = true;
      }
      i += 2;
    } else if (c == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) {
        throw ShellWordsError("a single quote at character " + std::to_string(i + 1) +
                              " is not closed");
      }
      // The text between the quotes, copied as written; for '' at i, close is i + 1 and the length
      // is 0.
      word.append(text.substr(i + 1, close - i - 1));
      inWord = true;
      i = close + 1;
    } else if (c == '"') {
      const std::size_t open = i++;
      for (;;) {
        if (i >= text.size()) {
          throw ShellWordsError("a double quote at character " + std::to_string(open + 1) +
                                " is not closed");
        }
        const char d = text[i];
        if (d == '"') break;
        if (d == '\\' && (at(i + 1) == '$' || at(i + 1) == '`' || at(i + 1) == '"' ||
                          at(i + 1) == '\\' || at(i + 1) == '\n')) {
          if (text[i + 1] != '\n') word += text[i + 1];
          i += 2;
          continue;
        }
        word += d;
        ++i;
      }
      inWord = true;
      // Steps past the closing double quote that ended the inner loop.
      ++i;
    } else {
      word += c;
      inWord = true;
      ++i;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace fnd
