// SPDX-License-Identifier: MIT
#pragma once
// Where things lie in the widget window, in points: the widget's tile at the top and, when the
// controls are shown, their three tiles in a row below it; the narrower of the two rows is
// centred. The same frames place the drawings, answer clicks and go into the "shown" event,
// so what is hit is always what is drawn.
#include <optional>
#include <string_view>
#include <vector>

#include "Platform/UI/Geometry.hpp"
#include "Platform/WidgetKit/WidgetFamily.hpp"

namespace host::window {

struct ControlFrame {
  std::string_view name;  // limit, full, open
  ui::Rect tile;          // the control's rounded tile
};

struct WindowLayout {
  ui::Size size;
  ui::Rect widget;                    // the widget's tile
  std::vector<ControlFrame> controls;  // in the bundle's order; empty without controls
};

// Between the widget and the row of controls, and between two controls.
inline constexpr double controlSpacing = 12;

WindowLayout windowLayout(wk::WidgetFamily family, bool withControls);

// The control whose tile holds `point` (edges included), if any.
std::optional<std::string_view> controlAt(const WindowLayout& layout, ui::Point point);

// A frame in whole window pixels at `scale` pixels per point (edges rounded to the nearest
// pixel, so that neighbouring frames share their edges).
ui::Rect inPixels(const ui::Rect& frame, double scale);

}  // namespace host::window
