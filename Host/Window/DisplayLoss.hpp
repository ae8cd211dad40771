// SPDX-License-Identifier: MIT
#pragma once
// Noticing that the display went away (the X server or the compositor ended, the connection
// broke). The toolkit would end the program there and then, exit status 1 and not a word
// (Xlib's I/O error, or GDK's own exit on a broken Wayland connection); the window is told
// first, with the reason in words, and is to end the program itself: `lost` must not return.
#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace host::window {

void watchDisplayLoss(GdkDisplay* display, std::function<void(const std::string& why)> lost);

}  // namespace host::window
