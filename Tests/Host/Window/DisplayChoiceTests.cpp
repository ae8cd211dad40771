// SPDX-License-Identifier: MIT
// The backend GDK may use, by what the session offers, and the manners a desktop asks for.
#include <gtest/gtest.h>

#include "Host/Window/DisplayChoice.hpp"

namespace host::window {
namespace {

// Each row gives whether the user chose a backend, what the compositor offers, whether X11 is
// reachable, and the allowed list expected. X11 is listed first only where a compositor lacks the
// layer shell and X11 is there. Nothing is imposed when the user chose or there is no compositor.
TEST(DisplayChoice, TakesXWaylandWhereTheCompositorHasNoLayerShell) {
  struct Case {
    bool userChose;
    Compositor compositor;
    bool x11;
    std::optional<std::string> allowed;
  };
  const Case cases[] = {
      {false, Compositor::withoutLayerShell, true, "x11,wayland"},  // GNOME with XWayland
      {false, Compositor::withoutLayerShell, false, "wayland"},     // no XWayland
      {false, Compositor::withLayerShell, true, "wayland"},         // sway, KDE
      {false, Compositor::none, true, std::nullopt},                // X11 session
      {false, Compositor::none, false, std::nullopt},
      {true, Compositor::withoutLayerShell, true, std::nullopt},    // GDK_BACKEND is kept
  };
  for (const Case& c : cases) {
    // The message prints the row's inputs, with the enum as a number, so a failing row can be
    // identified.
    EXPECT_EQ(chooseBackend(c.userChose, c.compositor, c.x11).allowed, c.allowed)
        << c.userChose << " " << int(c.compositor) << " " << c.x11;
  }
}

// The table expects a desktop to be matched as a whole colon-separated entry: "foo:KDE" matches,
// while "KDEX" and "" do not. Only a match gets the "desktop" namespace and window type.
TEST(DisplayChoice, MakesTheWidgetPartOfKdesDesktop) {
  struct Case {
    const char* currentDesktop;
    const char* layerNamespace;
    WindowType type;
  };
  const Case cases[] = {
      {"KDE", "desktop", WindowType::desktop},
      {"foo:KDE", "desktop", WindowType::desktop},
      {"GNOME", "pellora-widgets", WindowType::normal},
      {"ubuntu:GNOME", "pellora-widgets", WindowType::normal},
      {"sway", "pellora-widgets", WindowType::normal},
      {"KDEX", "pellora-widgets", WindowType::normal},
      {"", "pellora-widgets", WindowType::normal},
  };
  for (const Case& c : cases) {
    const DesktopManners m = desktopManners(c.currentDesktop);
    EXPECT_EQ(m.layerNamespace, c.layerNamespace) << c.currentDesktop;
    EXPECT_EQ(m.windowType, c.type) << c.currentDesktop;
  }
  // Each of the three types must survive a round trip through its name, and an unknown name maps
  // to nullopt.
  for (WindowType t : {WindowType::normal, WindowType::desktop, WindowType::dock}) {
    EXPECT_EQ(windowTypeNamed(windowTypeName(t)), t);
  }
  EXPECT_EQ(windowTypeNamed("utility"), std::nullopt);
}

}  // namespace
}  // namespace host::window
