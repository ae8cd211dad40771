// SPDX-License-Identifier: MIT
#pragma once
// The tray's icon: the widget's battery glyph, filled to the charge on show and painted as the
// level bar paints its fill (the mode's colour; the text colour softened on battery above
// 20 %), with the bolt cut into it while charging. Without a snapshot, an empty battery in the
// secondary level. Drawn by the renderer at each of the sizes that tray hosts use.
#include <vector>

#include "Host/EntrySummary.hpp"
#include "Host/Tray/Pixmap.hpp"
#include "Platform/Render/DisplayList.hpp"
#include "Platform/UI/Style.hpp"

namespace host::tray {

// The square sizes in pixels: panels of 16 to 32 pixels, at 1× and 2× scale.
inline constexpr int trayIconSizes[] = {16, 22, 24, 32, 44, 48, 64};

// The icon's drawing on a square of `side` points; `scheme` is the panel's appearance.
render::DisplayList trayIconDrawing(const EntrySummary& summary, ui::ColorScheme scheme,
                                    double side);

// The icon at every size of trayIconSizes.
std::vector<Pixmap> trayIcon(const EntrySummary& summary, ui::ColorScheme scheme);

}  // namespace host::tray
