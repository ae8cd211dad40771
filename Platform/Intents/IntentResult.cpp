// SPDX-License-Identifier: MIT
#include "Platform/Intents/IntentResult.hpp"

#include "Platform/Intents/AnyAppIntent.hpp"

namespace intents {

// Neither field is set, so performChain ends the chain here with no URL.
IntentResult IntentResult::result() { return IntentResult{}; }

IntentResult IntentResult::result(AnyAppIntent opensIntent) {
  IntentResult r;
  // Held through a const shared_ptr, so copies of the result share the one intent.
  r.opensIntent_ = std::make_shared<const AnyAppIntent>(std::move(opensIntent));
  return r;
}

IntentResult IntentResult::opening(fnd::URL url) {
  IntentResult r;
  r.opensURL_ = std::move(url);
  return r;
}

}  // namespace intents
