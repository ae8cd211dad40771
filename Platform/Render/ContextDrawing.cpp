// SPDX-License-Identifier: MIT
#include "Platform/Render/ContextDrawing.hpp"

#include "Platform/Render/detail/CairoDraw.hpp"

namespace render {

void drawOnContext(cairo_t* cr, const DisplayList& list) {
  // Held across the draw, so the caller finds the context's state as it left it afterwards.
  const detail::SavedState saved(cr);
  detail::drawList(cr, list);
}

}  // namespace render
