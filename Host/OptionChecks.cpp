// SPDX-License-Identifier: MIT
#include "Host/OptionChecks.hpp"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace host {

// An empty string from the lambda means the text is accepted; otherwise the message is "\"TEXT\"
// is not WHAT".
CLI::Validator accepting(std::function<bool(const std::string&)> accepted, std::string what) {
  // An empty description keeps the check out of the option's type name in help.
  return CLI::Validator(
      [accepted = std::move(accepted), what = std::move(what)](std::string& text) -> std::string {
        if (accepted(text)) return {};
        return "\"" + text + "\" is not " + what;
      },
      "", "");
}

CLI::Validator oneOf(std::initializer_list<const char*> words) {
  std::vector<std::string> list(words.begin(), words.end());
  std::string what = "one of ";
  // {"on", "off"} gives "one of on, off".
  for (std::size_t i = 0; i < list.size(); ++i) what += (i == 0 ? "" : ", ") + list[i];
  return accepting(
      [list](const std::string& text) {
        for (const std::string& w : list) {
          // An exact, case-sensitive match is required.
          if (w == text) return true;
        }
        return false;
      },
      what);
}

namespace {

std::optional<unsigned long long> digitsValue(const std::string& text) {
  // The first character must be a digit, so "-1", "+1" and " 1" are refused.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  unsigned long long value = 0;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  // A value too large for unsigned long long, or trailing text such as "12x", is refused.
  if (ec != std::errc{} || end != last) return std::nullopt;
  return value;
}

}  // namespace

CLI::Validator wholeNumberFrom(unsigned long long least, std::string what) {
  return accepting(
      [least](const std::string& text) {
        const auto value = digitsValue(text);
        // With least 1, "0" is refused and "007" is accepted as 7.
        return value && *value >= least;
      },
      std::move(what));
}

unsigned long long wholeNumberOf(const std::string& text) {
  // Text that digitsValue refuses gives 0, the same result as "0".
  return digitsValue(text).value_or(0);
}

}  // namespace host
