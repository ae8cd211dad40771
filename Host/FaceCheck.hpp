// SPDX-License-Identifier: MIT
#pragma once
// A host that draws says once, on standard error, when the widget's own faces are missing:
// the picture would otherwise come out in a fallback face with its symbols lost, silently.
namespace host {

// Checks the first time it is called in the process; prints at most one line.
void warnOfMissingFaces();

}  // namespace host
