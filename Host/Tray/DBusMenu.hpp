// SPDX-License-Identifier: MIT
#pragma once
// A flat menu exported over D-Bus as com.canonical.dbusmenu, the menu protocol of tray items:
// hosts ask for its layout and item properties and send "clicked" events back. It knows items,
// labels and check marks, nothing of what they do: a click goes to the owner's callback. A
// change of the items is announced (ItemsPropertiesUpdated for properties, LayoutUpdated when
// items come or go), so that a host showing the menu follows it.
#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Host/Tray/ExportedInterface.hpp"

namespace host::tray {

struct MenuItem {
  int id = 0;              // above 0; 0 is the menu itself
  std::string label = {};  // with "_" before an access key, as dbusmenu writes it
  bool separator = false;
  std::optional<bool> checked = std::nullopt;  // a check item's state; absent: an ordinary item
  bool enabled = true;
  bool operator==(const MenuItem&) const = default;
};

class DBusMenu {
 public:
  // Exports the menu at `path` on `bus`. Throws std::runtime_error when the path is taken.
  DBusMenu(GDBusConnection* bus, std::string path, std::vector<MenuItem> items,
           std::function<void(int id)> clicked);

  // Puts new items in place and tells the hosts what changed.
  void update(std::vector<MenuItem> items);

 private:
  void call(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation);
  const MenuItem* find(int id) const;

  std::vector<MenuItem> items_;
  std::function<void(int)> clicked_;
  unsigned revision_ = 1;
  ExportedInterface exported_;  // last: calls may come once it exists
};

}  // namespace host::tray
