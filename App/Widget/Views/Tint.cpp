// SPDX-License-Identifier: MIT
#include "App/Widget/Views/Tint.hpp"

namespace pellora {

namespace {

// The one rule behind both colours; they differ only on battery above 20 %.
ui::Color stateColor(const WidgetSnapshot& s, ui::Color comfortable) {
  // Charging and full always give green, and held and sailing blue, whatever the percent; only
  // onBattery falls through to the thresholds.
  switch (s.mode) {
    case WidgetSnapshot::Mode::charging:
    case WidgetSnapshot::Mode::full: return ui::Color::green();
    case WidgetSnapshot::Mode::held:
    case WidgetSnapshot::Mode::sailing: return ui::Color::blue();
    case WidgetSnapshot::Mode::onBattery: break;
  }
  // For example, 25 gives the comfortable colour, 15 orange, and 10 or 3 red.
  if (s.percent > 20) return comfortable;
  if (s.percent > 10) return ui::Color::orange();
  return ui::Color::red();
}

}  // namespace

ui::Color modeLabelColor(const WidgetSnapshot& s) { return stateColor(s, ui::Color::secondary()); }
ui::Color barTint(const WidgetSnapshot& s) { return stateColor(s, ui::Color::primary()); }

ui::ShapeStyle levelFill(ui::Color tint) {
  // Primary is the colour barTint gives on battery above 20 %; it is drawn flat at 75 % opacity,
  // not as a gradient.
  if (tint == ui::Color::primary()) return ui::Color::primary().withOpacity(0.75);
  return ui::ShapeStyle::standardGradient(tint);
}

}  // namespace pellora
