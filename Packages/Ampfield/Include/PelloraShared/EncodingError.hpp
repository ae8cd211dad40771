// SPDX-License-Identifier: MIT
#pragma once
// What saving or encoding a snapshot throws when a value has no JSON form.
#include <stdexcept>

namespace pellora {

// A float field holding NaN or an infinity, which JSON cannot carry.
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pellora
