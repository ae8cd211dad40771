// SPDX-License-Identifier: MIT
#include "App/Companion/Program/CommandURL.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace companion {

std::optional<Command> parseCommandURL(std::string_view url) {
  constexpr std::string_view scheme = "pellora://";
  // Anything shorter than the scheme cannot match.
  if (url.size() < scheme.size()) return std::nullopt;
  std::string head(url.substr(0, scheme.size()));
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (head != scheme) return std::nullopt;
  std::string rest(url.substr(scheme.size()));
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  // The host is case-insensitive; the path is not.
  const auto slash = rest.find('/');
  // Only the part before the first slash is lowered: "LIMIT/on" matches, "limit/ON" does not.
  std::transform(rest.begin(), slash == std::string::npos ? rest.end() : rest.begin() + slash,
                 rest.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (rest == "limit/on") return Command::limitOn;
  if (rest == "limit/off") return Command::limitOff;
  if (rest == "full") return Command::full;
  if (rest == "open") return Command::open;
  return std::nullopt;
}

std::string_view commandText(Command command) {
  switch (command) {
    case Command::limitOn: return "limit/on";
    case Command::limitOff: return "limit/off";
    case Command::full: return "full";
    case Command::open: return "open";
  }
  // Reached only for a value outside the four enumerators, which gets an empty text.
  return "";
}

}  // namespace companion
