// SPDX-License-Identifier: MIT
#pragma once
// Names from the file system in the companion's one-line messages: a power supply's folder, a
// path below --sysfs can hold a line break or bytes that are not text.
#include <string>
#include <string_view>

namespace companion {

// `text` as it is when it is UTF-8 without control characters; otherwise quoted and escaped as
// a JSON string is ("BAT\n0" becomes "\"BAT\\n0\""), as the URL errors quote a URL.
std::string quotedIfNeeded(std::string_view text);

// A message made one line whatever went into it: control characters escaped as in JSON, bytes
// that are not UTF-8 as U+FFFD. The last guard before a line reaches stderr or the log.
std::string oneLine(std::string_view message);

}  // namespace companion
