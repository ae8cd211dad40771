// SPDX-License-Identifier: MIT
#pragma once
// Whether the faces the renderer draws with are installed. Without them Pango quietly draws
// with whatever face it finds (serif texts, boxes where symbols belong), so a host can say so.
#include <string>
#include <vector>

namespace render {

// The families of the text, rounded and symbol faces that the font configuration lacks, in
// that order; empty when all are there.
std::vector<std::string> missingFaces();

}  // namespace render
