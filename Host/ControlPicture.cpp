// SPDX-License-Identifier: MIT
#include "Host/ControlPicture.hpp"

#include <stdexcept>
#include <variant>

#include "App/Widget/PelloraControls.hpp"
#include "Host/FaceCheck.hpp"
#include "Host/HostBundle.hpp"
#include "Platform/Foundation/SystemVersion.hpp"

namespace host {

// Maps the names the commands use to the kinds the bundle's controls report; any other name throws
// std::invalid_argument, so a mistyped name is never reported as a control the system does not
// offer.
std::string controlKind(std::string_view name) {
  if (name == "limit") return pellora::ChargeLimitControl::kind();
  if (name == "full") return pellora::ChargeFullControl::kind();
  if (name == "open") return pellora::OpenPelloraControl::kind();
  throw std::invalid_argument("no control is named " + std::string(name));
}

// Warns of missing faces before anything else, so the warning comes ahead of any drawing; the tile
// is then read from the template the control gives now.
render::ControlTile controlTile(std::string_view name, std::optional<bool> state) {
  warnOfMissingFaces();
  const std::string kind = controlKind(name);
  const std::optional<wk::StaticControlConfiguration> control = offeredControl(kind);
  if (!control) {
    throw std::runtime_error("the control " + kind + " is not offered on system " +
                             fnd::SystemVersion::current().text());
  }
  const wk::ControlTemplate shown = control->currentTemplate().get();
  render::ControlTile tile;
  if (const auto* toggle = std::get_if<wk::ControlWidgetToggle>(&shown)) {
    // A given state overrides the provider's, and the value label is looked up for that same
    // state, so a tile forced off never carries the label for on.
    const bool on = state.value_or(toggle->isOn);
    const wk::Label label = toggle->valueLabel(on);
    tile.symbol = label.systemImage;
    tile.title = toggle->title.text();
    tile.valueLabel = label.title.text();
    tile.isOn = on;
  } else {
    // Any template that is not a toggle is read as a button; std::get throws
    // std::bad_variant_access if it is neither.
    const wk::Label& label = std::get<wk::ControlWidgetButton>(shown).label;
    tile.symbol = label.systemImage;
    tile.title = label.title.text();
  }
  return tile;
}

}  // namespace host
