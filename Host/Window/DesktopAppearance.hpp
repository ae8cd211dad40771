// SPDX-License-Identifier: MIT
#pragma once
// The desktop's light or dark preference, followed as it changes: the freedesktop appearance
// setting "color-scheme" read through the settings portal when the session bus has one (asked
// without blocking: the answer arrives after the first frame), else GTK's dark-theme
// preference (gtk-application-prefer-dark-theme, or a theme named "…-dark").
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <functional>
#include <optional>

#include "Platform/UI/Style.hpp"

namespace host::window {

class DesktopAppearance {
 public:
  // `changed` is called whenever scheme() may give another answer.
  explicit DesktopAppearance(std::function<void()> changed);
  ~DesktopAppearance();
  DesktopAppearance(const DesktopAppearance&) = delete;
  DesktopAppearance& operator=(const DesktopAppearance&) = delete;

  ui::ColorScheme scheme() const;

 private:
  static void onBus(GObject* source, GAsyncResult* result, gpointer self);
  static void onRead(GObject* source, GAsyncResult* result, gpointer self);
  void onSettingChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                        GVariant* parameters);
  void onGtkSetting(GObject*, GParamSpec*);

  void read(const char* method);
  // The portal's value: 0 no preference, 1 dark, 2 light.
  void setPortalValue(GVariant* value);

  std::function<void()> changed_;
  GCancellable* cancellable_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  guint subscription_ = 0;
  std::optional<guint32> portal_;
  bool triedRead_ = false;
  gulong darkHandler_ = 0, themeHandler_ = 0;
};

}  // namespace host::window
