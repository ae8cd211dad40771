// SPDX-License-Identifier: MIT
#include "Host/Tray/StatusNotifierItem.hpp"

#include <utility>

#include "Host/Tray/ExportedInterface.hpp"

namespace host::tray {
namespace {

const char* const interfaceName = "org.kde.StatusNotifierItem";
const char* const introspection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Activate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg type="i" name="x" direction="in"/>
      <arg type="i" name="y" direction="in"/>
    </method>
    <method name="Scroll">
      <arg type="i" name="delta" direction="in"/>
      <arg type="s" name="orientation" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus">
      <arg type="s" name="status"/>
    </signal>
  </interface>
</node>)xml";

// One (width, height, bytes) entry per size in `icon`; an empty vector gives an empty array.
GVariant* pixmaps(const std::vector<Pixmap>& icon) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a(iiay)"));
  for (const Pixmap& p : icon) {
    GVariant* bytes =
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, p.argb.data(), p.argb.size(), 1);
    g_variant_builder_add(&b, "(ii@ay)", p.width, p.height, bytes);
  }
  return g_variant_builder_end(&b);
}

// An empty a(iiay), for pictures the item never provides.
GVariant* noPixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

}  // namespace

// The exported lambdas ignore method parameters, since no method here uses them.
StatusNotifierItem::StatusNotifierItem(GDBusConnection* bus, std::string id, std::string category,
                                       std::string menuPath, ItemLook look,
                                       std::function<void()> activate)
    : id_(std::move(id)),
      category_(std::move(category)),
      menuPath_(std::move(menuPath)),
      look_(std::move(look)),
      activate_(std::move(activate)),
      exported_(
          bus, path, introspection, interfaceName,
          [this](const std::string& method, GVariant*, GDBusMethodInvocation* invocation) {
            call(method, invocation);
          },
          [this](const std::string& name) { return property(name); }) {}

void StatusNotifierItem::update(ItemLook look) {
  // The old look is kept to compare; a signal goes out only for each field that changed, so an
  // unchanged look sends none.
  const ItemLook before = std::exchange(look_, std::move(look));
  if (look_.title != before.title) exported_.emit("NewTitle");
  if (look_.icon != before.icon) {
    // NewAttentionIcon goes out too, because AttentionIconPixmap serves the same icon.
    exported_.emit("NewIcon");
    exported_.emit("NewAttentionIcon");
  }
  if (look_.toolTipTitle != before.toolTipTitle || look_.toolTipText != before.toolTipText) {
    exported_.emit("NewToolTip");
  }
  // NewStatus carries the new status string.
  if (look_.status != before.status)
    exported_.emit("NewStatus", g_variant_new("(s)", look_.status.c_str()));
}

// Each read builds a fresh value from the current look; nullptr for an unknown name lets
// ExportedInterface answer UnknownProperty.
GVariant* StatusNotifierItem::property(const std::string& name) const {
  if (name == "Category") return g_variant_new_string(category_.c_str());
  if (name == "Id") return g_variant_new_string(id_.c_str());
  if (name == "Title") return g_variant_new_string(look_.title.c_str());
  if (name == "Status") return g_variant_new_string(look_.status.c_str());
  // 0: the item names no window.
  if (name == "WindowId") return g_variant_new_int32(0);
  // Hosts that show the attention icon for NeedsAttention find the icon there too.
  if (name == "IconPixmap" || name == "AttentionIconPixmap") return pixmaps(look_.icon);
  if (name == "OverlayIconPixmap") return noPixmaps();
  if (name == "IconThemePath" || name == "IconName" || name == "OverlayIconName" ||
      name == "AttentionIconName" || name == "AttentionMovieName") {
    // Empty names leave hosts to use the pixmaps.
    return g_variant_new_string("");
  }
  if (name == "ToolTip") {
    // Tooltip: no icon name, no pictures, then the title and text from the look.
    return g_variant_new("(s@a(iiay)ss)", "", noPixmaps(), look_.toolTipTitle.c_str(),
                         look_.toolTipText.c_str());
  }
  // The menu is what the item offers: hosts that honour this open it on a click.
  if (name == "ItemIsMenu") return g_variant_new_boolean(TRUE);
  // menuPath_ must be a valid object path for g_variant_new_object_path.
  if (name == "Menu") return g_variant_new_object_path(menuPath_.c_str());
  return nullptr;
}

void StatusNotifierItem::call(const std::string& method, GDBusMethodInvocation* invocation) {
  // Every method, including ContextMenu, SecondaryActivate and Scroll, is answered with an empty
  // reply before anything runs.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  // A host that opens the menu itself asks for nothing here; the others (waybar, on a left
  // click) ask to activate the item.
  if (method == "Activate") activate_();
}

}  // namespace host::tray
