// SPDX-License-Identifier: MIT
#pragma once
// The window's menu, opened by a right click: the three sizes, the controls on or off, keep
// above other windows, quit. It shows the window's settings as they are and tells the window
// what the user chose; setting it to show them again tells nothing back.
#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>

#include "Platform/WidgetKit/WidgetFamily.hpp"

namespace host::window {

class WidgetMenu {
 public:
  struct Choices {
    std::function<void(wk::WidgetFamily)> family;
    std::function<void(bool)> controls;
    std::function<void(bool)> above;
    std::function<void()> quit;
  };

  explicit WidgetMenu(Choices choices);
  ~WidgetMenu();
  WidgetMenu(const WidgetMenu&) = delete;
  WidgetMenu& operator=(const WidgetMenu&) = delete;

  // Shows these as the current settings.
  void show(wk::WidgetFamily family, bool controls, bool above);
  // Opens the menu at the pointer of `event` (the right click).
  void popUp(const GdkEvent* event);

 private:
  void onFamily(GtkCheckMenuItem* item);
  void onControls(GtkCheckMenuItem* item);
  void onAbove(GtkCheckMenuItem* item);
  void onQuit(GtkMenuItem* item);

  Choices choices_;
  GtkWidget* menu_ = nullptr;
  std::map<std::string, GtkWidget*> items_;
  bool showing_ = false;  // setting the items to the window's state: no choice of the user's
};

}  // namespace host::window
