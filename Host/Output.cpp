// SPDX-License-Identifier: MIT
#include "Host/Output.hpp"

#include <charconv>

#include "PelloraShared/JSONWriting.hpp"
#include "PelloraShared/SnapshotJSON.hpp"
#include "PelloraShared/ValidUTF8.hpp"
#include "Platform/Foundation/ISO8601.hpp"

namespace host {

// std::to_chars without a precision writes a double in its shortest round-trip form, and 64 bytes
// hold any such text; if the conversion still fails, the caller gets "?" rather than an exception.
std::string secondsText(fnd::Date date) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, fnd::secondsSince1970(date));
  return ec == std::errc{} ? std::string(buffer, end) : std::string("?");
}

std::string timeText(fnd::Date date) {
  return fnd::formatISO8601(date) + " (" + secondsText(date) + ")";
}

// Decides whether a comma goes before the next value. Trace beginObject, key("a"), string,
// key("b"): key("a") finds the flag false, sets it and writes no comma; string finds afterKey_ and
// skips; key("b") finds the flag true and writes a comma. A value written at top level, with no
// container open, never gets a comma.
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

// Closing does not call beforeValue, because the closing brace belongs to the container that is
// open, not to a new member; each end must match the begin it closes.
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

// Setting afterKey_ lets the value after the colon skip the comma logic, so a key and its value
// count as one member.
JSONWriter& JSONWriter::key(std::string_view name) {
  beforeValue();
  pellora::appendJSONString(out_, pellora::validUTF8(name));
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JSONWriter& JSONWriter::string(std::string_view text) {
  beforeValue();
  pellora::appendJSONString(out_, pellora::validUTF8(text));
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

// Fractional seconds are kept, because the date goes through the double path and not integer.
JSONWriter& JSONWriter::date(fnd::Date value, std::string_view field) {
  return number(fnd::secondsSince1970(value), field);
}

// The text is added as it stands, with no check or UTF-8 repair, but it still gets a comma like
// any other value.
JSONWriter& JSONWriter::raw(std::string_view json) {
  beforeValue();
  out_ += json;
  return *this;
}

}  // namespace host
