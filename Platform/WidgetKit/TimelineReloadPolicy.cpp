// SPDX-License-Identifier: MIT
#include "Platform/WidgetKit/TimelineReloadPolicy.hpp"

namespace wk {

std::string_view toString(TimelineReloadPolicy::Kind kind) {
  switch (kind) {
    case TimelineReloadPolicy::Kind::atEnd: return "atEnd";
    case TimelineReloadPolicy::Kind::after: return "after";
    case TimelineReloadPolicy::Kind::never: return "never";
  }
  // Reached only for a Kind outside the three enumerators, such as one cast from an integer, since
  // the switch has no default.
  return "unknown";
}

}  // namespace wk
