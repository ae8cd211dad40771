// SPDX-License-Identifier: MIT
#pragma once
// Checks of option values that speak the program's own words. A refused value is reported as
// `--option: "value" is not <what the option accepts>`, one line.
#include <CLI/CLI.hpp>

#include <functional>
#include <initializer_list>
#include <string>

namespace host {

// Accepts the values for which `accepted` is true; otherwise `"value" is not <what>`.
CLI::Validator accepting(std::function<bool(const std::string&)> accepted, std::string what);

// One of the words: `"tiny" is not one of small, medium, large, all`.
CLI::Validator oneOf(std::initializer_list<const char*> words);

// A whole number written in decimal digits, at least `least`: "0", "12"; not "-1", "1.5", "1e3".
CLI::Validator wholeNumberFrom(unsigned long long least, std::string what);
// The value of a text that wholeNumberFrom accepted.
unsigned long long wholeNumberOf(const std::string& text);

}  // namespace host
