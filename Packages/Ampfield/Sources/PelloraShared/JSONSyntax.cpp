// SPDX-License-Identifier: MIT
#include "JSONSyntax.hpp"

#include <cctype>
#include <optional>
#include <vector>

#include <simdjson.h>

namespace pellora::detail {

namespace {

class Scanner {
 public:
  Scanner(std::string_view text, std::size_t maxDepth) : s_(text), maxDepth_(maxDepth) {}

  // run drives the whole scan: value opens at most one container per call and starts its first
  // item, and this loop then takes each closer or comma of the innermost open container. After a
  // comma inside an object a key is read before the value. Trace for [1,{"a":2}]: value pushes '['
  // and reads 1; the loop takes ',' and value pushes '{', reads "a": and then 2; the loop pops at
  // '}' and at ']', the stack is empty, and an empty string comes back.
  std::string run() {
    // An explicit stack of open containers: deep nesting must not exhaust the call stack.
    std::vector<char> stack;
    skipSpace();
    if (!value(stack)) return error_;
    while (!stack.empty()) {
      skipSpace();
      // The text ended while a container was still open, as in [1,2 with no closing bracket.
      if (at_ >= s_.size()) return "unexpected end of input";
      const char closer = stack.back() == '{' ? '}' : ']';
      if (s_[at_] == closer) {
        ++at_;
        stack.pop_back();
        continue;
      }
      // Anything other than the closer or a comma stops the scan, so [1 2] fails at byte 3.
      if (s_[at_] != ',') return unexpected();
      ++at_;
      skipSpace();
      if (stack.back() == '{' && !member()) return error_;
      if (!value(stack)) return error_;
    }
    skipSpace();
    // A complete value followed by more text is refused, so 1 2 fails at byte 2.
    if (at_ < s_.size()) return unexpected();
    return {};
  }

 private:
  // The message depends only on at_, so every caller must leave at_ on the offending byte before
  // calling this.
  std::string unexpected() {
    if (at_ >= s_.size()) return "unexpected end of input";
    const auto c = static_cast<unsigned char>(s_[at_]);
    if (c == 0) return "unexpected NUL byte at byte " + std::to_string(at_);
    return "unexpected character at byte " + std::to_string(at_);
  }
  // This records the message and returns false, so a caller can write return fail(...); run
  // returns error_ once any step fails.
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  // Only these four whitespace bytes are skipped; a form feed or any other byte outside a string
  // is reported as unexpected.
  void skipSpace() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }
  // A key and its colon, inside an object.
  bool member() {
    // An object's key must open with a quote, so {1:2} fails at byte 1.
    if (at_ >= s_.size() || s_[at_] != '"') return fail(unexpected());
    if (!string()) return false;
    skipSpace();
    if (at_ >= s_.size() || s_[at_] != ':') return fail(unexpected());
    ++at_;
    skipSpace();
    return true;
  }
  // One value; an opened container is pushed and its first member or element started.
  bool value(std::vector<char>& stack) {
    for (;;) {
      if (at_ >= s_.size()) return fail("unexpected end of input");
      const char c = s_[at_];
      if (c == '{' || c == '[') {
        // The check counts the container about to open: with maxDepth 2, [[[ fails at byte 2.
        if (stack.size() + 1 > maxDepth_) return fail("nested more than " + std::to_string(maxDepth_) + " levels deep at byte " + std::to_string(at_));
        ++at_;
        skipSpace();
        // An empty container is closed at once and never pushed, so the run loop never looks for a
        // comma after {} or [].
        if (at_ < s_.size() && s_[at_] == (c == '{' ? '}' : ']')) {
          ++at_;
          return true;
        }
        stack.push_back(c);
        if (c == '{' && !member()) return false;
        continue;  // the container's first value
      }
      if (c == '"') return string();
      if (c == '-' || (c >= '0' && c <= '9')) return number();
      // Words are matched as a prefix: truex takes true, and run then reports the x at byte 4.
      for (std::string_view word : {"true", "false", "null"}) {
        if (s_.substr(at_, word.size()) == word) {
          at_ += word.size();
          return true;
        }
      }
      return fail(unexpected());
    }
  }
  // At entry at_ is on the opening quote; on success at_ ends just past the closing quote.
  bool string() {
    const std::size_t start = at_++;
    while (at_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[at_]);
      if (c == '"') {
        // The check covers the raw bytes from the opening quote up to the closing one; escapes are
        // plain ASCII and pass it. The message cites the opening quote's byte.
        if (!simdjson::validate_utf8(s_.data() + start, at_ - start)) {
          return fail("invalid UTF-8 in the string at byte " + std::to_string(start));
        }
        ++at_;
        return true;
      }
      if (c < 0x20) return fail(c == 0 ? "unexpected NUL byte at byte " + std::to_string(at_)
                                       : "unescaped control character at byte " + std::to_string(at_));
      if (c == '\\') {
        ++at_;
        // A backslash as the last byte leaves the loop and yields the end-of-input-inside-a-string
        // message.
        if (at_ >= s_.size()) break;
        const char e = s_[at_];
        if (e == 'u') {
          const std::size_t escape = at_ - 1;
          const auto unit = hexUnit(at_ + 1);
          if (!unit) return false;
          // at_ now rests on the fourth hex digit, and the ++at_ at the end of the loop moves past
          // it.
          at_ += 4;
          // UTF-16 surrogates come in pairs: a high one, then a low one.
          if (*unit >= 0xDC00 && *unit <= 0xDFFF) {
            return fail("a low surrogate \\u escape without a high one at byte " + std::to_string(escape));
          }
          if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            const bool paired = s_.substr(at_ + 1, 2) == "\\u";
            const auto low = paired ? hexUnit(at_ + 3) : std::optional<unsigned>{};
            if (paired && !low) return false;
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
              return fail("a high surrogate \\u escape without a low one at byte " + std::to_string(escape));
            }
            at_ += 6;
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return fail("bad escape at byte " + std::to_string(at_));
        }
      }
      ++at_;
    }
    return fail("unexpected end of input inside a string");
  }
  // The four hex digits of a \\u escape that start at `from`; a refusal when they are not.
  std::optional<unsigned> hexUnit(std::size_t from) {
    unsigned value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t k = from + i;
      if (k >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[k]))) {
        at_ = k;
        fail("bad \\u escape at byte " + std::to_string(k));
        return std::nullopt;
      }
      const char c = s_[k];
      // OR-ing with 0x20 lowercases A to F; for 00E9 the value runs 0, 0, 14, 233.
      value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
  }
  // A number is an optional minus, then either a lone 0 or a run of digits, then an optional
  // fraction and an optional exponent. For 01 the 0 is taken here and the 1 is reported by the
  // caller at byte 1; a bare - fails as unexpected end of input.
  bool number() {
    const std::size_t start = at_;
    auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      return at_ > from;
    };
    // value calls this only while at_ < s_.size(), so this first index stays in range.
    if (s_[at_] == '-') ++at_;
    if (at_ < s_.size() && s_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      return fail(unexpected());
    }
    if (at_ < s_.size() && s_[at_] == '.') {
      ++at_;
      if (!digits()) return fail(unexpected());
    }
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (!digits()) return fail(unexpected());
    }
    (void)start;
    return true;
  }

  // This is a view only: the scanned text must outlive the Scanner.
  std::string_view s_;
  std::size_t maxDepth_;
  // This is the byte offset from 0 that every message quotes.
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

// Each call builds a fresh Scanner, so no state is kept between calls.
std::string describeJSONSyntaxError(std::string_view text, std::size_t maxDepth) {
  return Scanner(text, maxDepth).run();
}

}  // namespace pellora::detail
