// SPDX-License-Identifier: MIT
#pragma once
// The --now option's forms, as pellora-widgets reads them: seconds since 1970 ("1765274400",
// "-60.5") or ISO 8601 with a zone ("2025-12-09T10:00:00Z", "2025-12-09T11:00:00+01:00").
#include <optional>
#include <string_view>

#include "PelloraShared/Date.hpp"

namespace companion {

std::optional<pellora::Date> parseTimeArgument(std::string_view text);

}  // namespace companion
