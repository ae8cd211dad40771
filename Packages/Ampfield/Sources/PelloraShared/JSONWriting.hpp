// SPDX-License-Identifier: MIT
#pragma once
// Not installed: the encoder's writers of JSON values, which our own programs reuse for their
// --json output so that numbers and strings come out exactly as in a snapshot file.
#include <string>
#include <string_view>

#include "PelloraShared/EncodingError.hpp"

namespace pellora {

// Writes `value` as a JSON number in shortest round-trip form ("31", "6.4", "1765238400").
// Throws EncodingError, naming `field`, when it is not finite.
void appendJSONNumber(std::string& out, double value, std::string_view field);
// Writes `text` as a JSON string with the escapes JSON requires.
void appendJSONString(std::string& out, std::string_view text);

}  // namespace pellora
