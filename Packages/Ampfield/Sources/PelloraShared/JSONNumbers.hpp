// SPDX-License-Identifier: MIT
#pragma once
// Numbers as they are written in a JSON text. The parser turns every number into a 64-bit
// integer or a double and refuses the whole text when one fits neither; the rules of the JSON
// form are about the number as written: a whole-number field takes exactly the literals that
// denote a whole number in the signed 64-bit range, a floating-point field the nearest double,
// and a key nobody reads may hold any number at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora::detail {

// A copy of a well-formed JSON `text` in which every number literal that the parser could not
// hold exactly — one with a fraction or an exponent, or an integer of 19 digits or more — is
// replaced by "<k>.0", k being its index in `literals`, where the literal itself is appended.
// In the copy, every number that parses as a double is such a stand-in, and nothing else is.
std::string numberLiterals(std::string_view text, std::vector<std::string_view>& literals);

enum class Whole { yes, fractional, outOfRange };

struct WholeNumber {
  Whole kind = Whole::yes;
  std::int64_t value = 0;  // when kind is yes
};

// Judges a JSON number literal exactly, digits, fraction and exponent as written: "72.0" and
// "7.2e1" are 72, "72.00000000000000001" is fractional, "9223372036854775806.0" is in range.
WholeNumber wholeNumber(std::string_view literal);

// The double nearest to a JSON number literal (a value too small for a double is zero of its
// sign); nothing when the literal lies beyond the largest finite double.
std::optional<double> nearestDouble(std::string_view literal);

}  // namespace pellora::detail
