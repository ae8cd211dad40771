// SPDX-License-Identifier: MIT
#pragma once
// The one place where a text becomes a Pango layout: measuring and drawing both call it, so a
// text is drawn exactly as it was measured. Private to the renderer.
#include <optional>
#include <string_view>

#include "Platform/Layout/Measurer.hpp"
#include "Platform/Render/TextFont.hpp"
#include "Platform/Render/detail/CairoHandles.hpp"

namespace render::detail {

// The face that draws a request, and its point size: the font's, times the request's scale.
inline TextFont face(const layout::TextRequest& request) { return textFont(request.font); }
inline double scaledPointSize(const layout::TextRequest& request) { return request.font.pointSize() * request.scale; }

// Resolution 72 dpi, no hinting of metrics or outlines, unrounded glyph positions: layouts
// come out alike on PNG, SVG and PDF and at every device scale.
void configureContext(PangoContext* context);
// A context for measuring, unattached to any surface.
ContextPtr makeMeasuringContext();

struct BuiltLayout {
  LayoutPtr layout;
  bool truncated = false;  // cut by the line limit or the width
};
BuiltLayout buildLayout(PangoContext* context, const layout::TextRequest& request);

layout::TextMeasure measure(const BuiltLayout& built);
// How far the laid-out lines start to the right of the layout's own origin.
double leftOffset(PangoLayout* layout);

FontDescriptionPtr fontDescription(const TextFont& font, double pointSize);

}  // namespace render::detail
