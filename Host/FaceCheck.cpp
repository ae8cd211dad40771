// SPDX-License-Identifier: MIT
#include "Host/FaceCheck.hpp"

#include <iostream>
#include <string>
#include <vector>

#include "Platform/Render/InstalledFaces.hpp"

namespace host {

void warnOfMissingFaces() {
  // A function-local static is initialized once, even with concurrent callers, so the check and
  // its warning happen at most once per process; the value itself is never read.
  static const bool checked = [] {
    const std::vector<std::string> missing = render::missingFaces();
    if (missing.empty()) return true;
    std::string names;
    // Joins the missing family names with ", ".
    for (const std::string& family : missing) names += (names.empty() ? "" : ", ") + family;
    std::cerr << "pellora-widgets: warning: the widget's fonts are not installed (" << names
              << "): texts are drawn in another face and symbols are missing; install "
                 "fonts-inter, fonts-quicksand and fonts-material-design-icons-iconfont\n";
    return true;
  }();
  (void)checked;
}

}  // namespace host
