// SPDX-License-Identifier: MIT
#include "Host/Output.hpp"

#include <charconv>

#include "PelloraShared/JSONWriting.hpp"
#include "PelloraShared/SnapshotJSON.hpp"
#include "Platform/Foundation/ISO8601.hpp"

namespace host {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0 when there is none
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t sequenceLength(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string validUTF8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t n = sequenceLength(text);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER for each byte that is not text
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
  return out;
}

std::string secondsText(fnd::Date date) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, fnd::secondsSince1970(date));
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

std::string timeText(fnd::Date date) {
  return fnd::formatISO8601(date) + " (" + secondsText(date) + ")";
}

void JSONWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasMembers_.empty()) {
    if (hasMembers_.back()) out_ += ',';
    hasMembers_.back() = true;
  }
}

JSONWriter& JSONWriter::beginObject() {
  beforeValue();
  out_ += '{';
  hasMembers_.push_back(false);
  return *this;
}

JSONWriter& JSONWriter::endObject() {
  out_ += '}';
  hasMembers_.pop_back();
  return *this;
}

JSONWriter& JSONWriter::beginArray() {
  beforeValue();
  out_ += '[';
  hasMembers_.push_back(false);
  return *this;
}

JSONWriter& JSONWriter::endArray() {
  out_ += ']';
  hasMembers_.pop_back();
  return *this;
}

JSONWriter& JSONWriter::key(std::string_view name) {
  beforeValue();
  pellora::appendJSONString(out_, validUTF8(name));
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JSONWriter& JSONWriter::string(std::string_view text) {
  beforeValue();
  pellora::appendJSONString(out_, validUTF8(text));
  return *this;
}

JSONWriter& JSONWriter::number(double value, std::string_view field) {
  beforeValue();
  pellora::appendJSONNumber(out_, value, field);
  return *this;
}

JSONWriter& JSONWriter::integer(std::int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
  return *this;
}

JSONWriter& JSONWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JSONWriter& JSONWriter::date(fnd::Date value, std::string_view field) {
  return number(fnd::secondsSince1970(value), field);
}

JSONWriter& JSONWriter::raw(std::string_view json) {
  beforeValue();
  out_ += json;
  return *this;
}

}  // namespace host
