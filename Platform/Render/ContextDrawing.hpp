// SPDX-License-Identifier: MIT
#pragma once
// Drawing a display list onto a Cairo context that someone else owns, such as the one a
// toolkit hands to a window's draw handler: no file, no image in between. The caller sets
// the context up (device scale, translation, what lies below); the list is drawn in points
// from the context's origin, and the context's state is the same afterwards.
#include "Platform/Render/DisplayList.hpp"

typedef struct _cairo cairo_t;

namespace render {

// Throws std::invalid_argument for a list whose pops do not match its pushes.
void drawOnContext(cairo_t* cr, const DisplayList& list);

}  // namespace render
