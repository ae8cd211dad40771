// SPDX-License-Identifier: MIT
#pragma once
// The four command URLs: pellora://limit/on, pellora://limit/off, pellora://full, pellora://open.
#include <optional>
#include <string_view>

namespace companion {

enum class Command { limitOn, limitOff, full, open };

// The command of a URL; no value for anything else. The scheme and host are read without
// regard to case, and one trailing slash is allowed (some launchers add one).
std::optional<Command> parseCommandURL(std::string_view url);

std::string_view commandText(Command command);

}  // namespace companion
