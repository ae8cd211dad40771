// SPDX-License-Identifier: MIT
#pragma once
#include "Host/Window/DesktopSurface.hpp"

namespace host::window {

// A layer surface (gtk-layer-shell), anchored to the top left corner of its monitor.
class LayerSurface final : public DesktopSurface {
 public:
  LayerSurface(GtkWindow* window, GtkWidget* area, const SurfacePlacement& placement,
               const SurfaceManners& manners, Remember remember);

  std::string_view kind() const override { return "layer-shell"; }
  std::string monitorName() const override;
  void setAbove(bool above) override;
  void pressed(const GdkEventButton& event) override;
  bool dragged(const GdkEventMotion& event) override;
  void released() override;
  void present() override;

 private:
  // Margins kept on the monitor's work area, counted from its corner; none below 0.
  MonitorPlace onMonitor(int left, int top) const;
  void setMargins(MonitorPlace margins);

  GtkWindow* window_;
  GtkWidget* area_;
  const Monitor& monitor_;
  Remember remember_;
  MonitorPlace margins_;
  // Where the pointer and the margins were when a drag began.
  std::optional<MonitorPlace> dragPointer_;
  MonitorPlace dragMargins_;
};

}  // namespace host::window
