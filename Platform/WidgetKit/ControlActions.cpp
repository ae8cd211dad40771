// SPDX-License-Identifier: MIT
#include "Platform/WidgetKit/ControlActions.hpp"

#include "Platform/Intents/IntentRunner.hpp"

namespace wk {

// toggle.isOn is left as it was; the future from intents::run is returned unchanged, so the caller
// waits on it for the URL.
std::future<std::optional<fnd::URL>> flip(const ControlWidgetToggle& toggle, bool newState) {
  return intents::run(toggle.action.withValue(newState));
}

std::future<std::optional<fnd::URL>> press(const ControlWidgetButton& button) {
  return intents::run(button.action);
}

}  // namespace wk
