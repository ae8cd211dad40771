// SPDX-License-Identifier: MIT
#pragma once
// The JSON form of a snapshot: a strict decoder that can say why it refused, and a compact
// encoder.
#include <optional>
#include <string>
#include <string_view>

#include "PelloraShared/EncodingError.hpp"
#include "PelloraShared/WidgetSnapshot.hpp"

namespace pellora {

struct DecodeResult {
  std::optional<WidgetSnapshot> snapshot;  // present when decoding succeeded
  std::string error;                       // the first reason, for people, when it failed
};

// Decodes the JSON form. All or nothing: any failure yields no snapshot and one reason, such as
// `"percent" must be a whole number, got 72.5` or `topApps[2]: missing required key "watts"`.
DecodeResult decodeSnapshot(std::string_view json);

// Compact JSON in declaration order, absent optionals left out, numbers in shortest round-trip
// form. Throws EncodingError for NaN or infinity.
std::string encodeSnapshot(const WidgetSnapshot& snapshot);

}  // namespace pellora
