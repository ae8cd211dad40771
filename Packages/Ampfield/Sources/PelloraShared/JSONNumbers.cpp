// SPDX-License-Identifier: MIT
#include "JSONNumbers.hpp"

#include <charconv>
#include <string>

namespace pellora::detail {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A literal as significant digits × 10^exponent, leading and trailing zeros taken off.
struct Decimal {
  bool negative = false;
  std::string digits;      // empty for zero
  std::int64_t exponent = 0;
};

Decimal decompose(std::string_view literal) {
  Decimal d;
  std::size_t at = 0;
  if (at < literal.size() && literal[at] == '-') {
    d.negative = true;
    ++at;
  }
  std::int64_t fractionDigits = 0;
  bool inFraction = false;
  for (; at < literal.size(); ++at) {
    const char c = literal[at];
    if (c == '.') {
      inFraction = true;
    } else if (isDigit(c)) {
      if (!(d.digits.empty() && c == '0')) d.digits += c;
      if (inFraction) ++fractionDigits;
    } else {
      break;  // 'e' or 'E'
    }
  }
  // The exponent saturates far beyond any double or 64-bit integer; the text is at most a few
  // megabytes, so exponent minus fraction digits cannot overflow.
  constexpr std::int64_t saturated = 1'000'000'000;
  std::int64_t exponent = 0;
  bool negativeExponent = false;
  if (at < literal.size()) {
    ++at;  // 'e' or 'E'
    if (at < literal.size() && (literal[at] == '+' || literal[at] == '-')) negativeExponent = literal[at++] == '-';
    for (; at < literal.size() && isDigit(literal[at]); ++at) {
      exponent = std::min(saturated, exponent * 10 + (literal[at] - '0'));
    }
  }
  d.exponent = (negativeExponent ? -exponent : exponent) - fractionDigits;
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

}  // namespace

std::string numberLiterals(std::string_view text, std::vector<std::string_view>& literals) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      // A string, copied as it stands; only an escaped quote does not end it.
      const std::size_t start = at++;
      while (at < text.size() && text[at] != '"') at += text[at] == '\\' ? 2 : 1;
      at = std::min(at + 1, text.size());
      out.append(text.substr(start, at - start));
    } else if (c == '-' || isDigit(c)) {
      const std::size_t start = at;
      bool plain = true;
      std::size_t digits = 0;
      for (; at < text.size(); ++at) {
        const char d = text[at];
        if (isDigit(d)) {
          ++digits;
        } else if (d == '.' || d == 'e' || d == 'E' || d == '+' || (d == '-' && at > start)) {
          plain = false;
        } else if (d != '-') {
          break;
        }
      }
      const std::string_view literal = text.substr(start, at - start);
      if (plain && digits < 19) {
        out.append(literal);
      } else {
        out += std::to_string(literals.size());
        out += ".0";
        literals.push_back(literal);
      }
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

WholeNumber wholeNumber(std::string_view literal) {
  const Decimal d = decompose(literal);
  if (d.digits.empty()) return {Whole::yes, 0};
  if (d.exponent < 0) return {Whole::fractional, 0};
  // 2^63 has 19 digits: anything longer is out of range, anything as long or shorter fits
  // an unsigned 64-bit integer (10^19 < 2^64).
  if (static_cast<std::int64_t>(d.digits.size()) + d.exponent > 19) return {Whole::outOfRange, 0};
  std::uint64_t magnitude = 0;
  for (char c : d.digits) magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  for (std::int64_t i = 0; i < d.exponent; ++i) magnitude *= 10;
  constexpr std::uint64_t largest = 9223372036854775807u;
  if (magnitude > largest + (d.negative ? 1u : 0u)) return {Whole::outOfRange, 0};
  if (!d.negative) return {Whole::yes, static_cast<std::int64_t>(magnitude)};
  // −2^63 has no positive counterpart: negate in unsigned arithmetic.
  return {Whole::yes, static_cast<std::int64_t>(0u - magnitude)};
}

std::optional<double> nearestDouble(std::string_view literal) {
  double value = 0;
  const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
  if (error == std::errc{} && end == literal.data() + literal.size()) return value;
  // Out of range either way: beyond the largest double when the number is 1 or more in
  // magnitude, else below the smallest, where the nearest double is a zero.
  const Decimal d = decompose(literal);
  if (!d.digits.empty() && static_cast<std::int64_t>(d.digits.size()) + d.exponent > 0) return std::nullopt;
  return d.negative ? -0.0 : 0.0;
}

}  // namespace pellora::detail
