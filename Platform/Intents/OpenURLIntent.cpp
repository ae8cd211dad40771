// SPDX-License-Identifier: MIT
#include "Platform/Intents/OpenURLIntent.hpp"

namespace intents {

const fnd::LocalizedStringKey& OpenURLIntent::title() {
  static const fnd::LocalizedStringKey key("Open URL");
  return key;
}

// wrappedValue throws MissingParameterError for an unset target, so perform returns no result
// then.
IntentResult OpenURLIntent::perform() const { return IntentResult::opening(target.wrappedValue()); }

}  // namespace intents
