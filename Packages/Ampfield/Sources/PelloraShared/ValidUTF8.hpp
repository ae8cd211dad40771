// SPDX-License-Identifier: MIT
#pragma once
// Not installed: text of any bytes made fit for a snapshot or a JSON line. The encoder refuses a
// text that is not UTF-8, so our programs repair what they did not write themselves (process
// and file names) before it gets there.
#include <string>
#include <string_view>

namespace pellora {

// `text` with every byte that is not part of well-formed UTF-8 (a stray continuation byte, a
// cut sequence, an overlong form, a surrogate, beyond U+10FFFF) replaced by U+FFFD.
std::string validUTF8(std::string_view text);

}  // namespace pellora
