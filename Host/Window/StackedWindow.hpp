// SPDX-License-Identifier: MIT
#pragma once
#include "Host/Window/DesktopSurface.hpp"

namespace host::window {

// A window among the others: on X11 with a widget's manners and the chosen window type; on a
// Wayland compositor without the layer shell, a plain window (its place is the compositor's).
class StackedWindow final : public DesktopSurface {
 public:
  StackedWindow(GtkWindow* window, GtkWidget* area, const SurfacePlacement& placement,
                const SurfaceManners& manners, Remember remember);

  std::string_view kind() const override { return x11_ ? "x11" : "wayland"; }
  std::string monitorName() const override;
  void setAbove(bool above) override;
  void shown() override;
  void pressed(const GdkEventButton& event) override;
  bool dragged(const GdkEventMotion& event) override;
  void released() override;
  void configured() override;
  void present() override;

 private:
  void placeAtStart(const SurfacePlacement& placement);
  // (x, y) moved the least that keeps the window on some monitor's work area.
  ScreenPosition onScreen(int x, int y) const;
  ScreenPosition position() const;

  GtkWindow* window_;
  GtkWidget* area_;
  const std::vector<Monitor>& monitors_;
  std::string monitorName_;
  Remember remember_;
  bool x11_;
  // Desktop and dock windows are not moved by window managers: they are dragged by hand.
  bool dragsItself_;
  std::optional<ScreenPosition> placedAt_;  // where it was put at the start
  // A drag by hand: where the pointer and the window were when it began.
  std::optional<ScreenPosition> dragPointer_;
  ScreenPosition dragWindow_;
};

}  // namespace host::window
