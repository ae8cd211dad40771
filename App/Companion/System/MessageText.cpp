// SPDX-License-Identifier: MIT
#include "App/Companion/System/MessageText.hpp"

#include <algorithm>

#include "PelloraShared/JSONWriting.hpp"
#include "PelloraShared/ValidUTF8.hpp"

namespace companion {
namespace {

// Bytes below 0x20, and DEL. Every byte of a multibyte UTF-8 sequence is 0x80 or above, so none of
// them match.
bool controlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string quotedIfNeeded(std::string_view text) {
  std::string valid = pellora::validUTF8(text);
  // Returned unchanged only when validUTF8 altered nothing and no control byte is present.
  if (valid == text && std::none_of(text.begin(), text.end(), controlByte)) return valid;
  std::string quoted;
  pellora::appendJSONString(quoted, valid);
  return quoted;
}

std::string oneLine(std::string_view message) {
  const std::string valid = pellora::validUTF8(message);
  if (std::none_of(valid.begin(), valid.end(), controlByte)) return valid;
  std::string line;
  for (char c : valid) {
    if (!controlByte(c)) {
      line.push_back(c);
      continue;
    }
    std::string escaped;
    // Each control byte goes through the JSON writer alone, which wraps it in quotes; a line feed,
    // for example, comes back with quotes and keeps only the escape between them.
    pellora::appendJSONString(escaped, std::string_view(&c, 1));
    line += escaped.substr(1, escaped.size() - 2);  // without the quotes
  }
  return line;
}

}  // namespace companion
