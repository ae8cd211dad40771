// SPDX-License-Identifier: MIT
#pragma once
// A tray item exported over D-Bus as org.kde.StatusNotifierItem, the tray protocol of KDE,
// XFCE, MATE, waybar and GNOME's AppIndicator extension: its title, status, icon pixmaps and
// tooltip, read by the hosts as properties, and the path of its menu. A change of its look is
// announced with the protocol's New* signals. It knows pictures and words, nothing of what they
// show; a click on the item goes to the owner's callback.
#include <gio/gio.h>

#include <functional>
#include <string>
#include <vector>

#include "Host/Tray/ExportedInterface.hpp"
#include "Host/Tray/Pixmap.hpp"

namespace host::tray {

struct ItemLook {
  std::string title;
  std::string status;        // "Passive", "Active" or "NeedsAttention"
  std::vector<Pixmap> icon;  // the same picture at several sizes; also shown for attention
  std::string toolTipTitle, toolTipText;
  bool operator==(const ItemLook&) const = default;
};

class StatusNotifierItem {
 public:
  inline static const std::string path = "/StatusNotifierItem";

  // Exports the item on `bus`, with `id` (the program's name, which hosts may remember it by),
  // `category` (ApplicationStatus, Communications, SystemServices or Hardware) and the menu's
  // object path. `activate` is called when the user activates the item (a click, in most
  // hosts). Throws std::runtime_error when the path is taken.
  StatusNotifierItem(GDBusConnection* bus, std::string id, std::string category,
                     std::string menuPath, ItemLook look, std::function<void()> activate);

  // Puts the new look in place and signals each part that changed.
  void update(ItemLook look);

 private:
  void call(const std::string& method, GDBusMethodInvocation* invocation);
  GVariant* property(const std::string& name) const;

  std::string id_, category_, menuPath_;
  ItemLook look_;
  std::function<void()> activate_;
  ExportedInterface exported_;  // last: calls may come once it exists
};

}  // namespace host::tray
