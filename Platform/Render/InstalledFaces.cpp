// SPDX-License-Identifier: MIT
#include "Platform/Render/InstalledFaces.hpp"

#include <glib.h>
#include <pango/pangocairo.h>

#include "Platform/Render/TextFont.hpp"
#include "Platform/Render/detail/SymbolTable.hpp"

namespace render {

// Lists every family in Pango's default Cairo font map, then looks for the text face's and rounded
// face's families at weight 400 and for the symbol family. Names are compared case-insensitively
// in ASCII.
std::vector<std::string> missingFaces() {
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
  const auto installed = [&](const std::string& wanted) {
    for (int i = 0; i < count; ++i)
      if (g_ascii_strcasecmp(pango_font_family_get_name(families[i]), wanted.c_str()) == 0) return true;
    return false;
  };
  std::vector<std::string> missing;
  for (const std::string& family : {familyName(TextFont{FontFamily::text, 400}),
                                    familyName(TextFont{FontFamily::rounded, 400}),
                                    std::string(detail::iconFamily)})
    if (!installed(family)) missing.push_back(family);
  // Only the array is freed; the family objects belong to the font map.
  g_free(families);
  return missing;
}

}  // namespace render
