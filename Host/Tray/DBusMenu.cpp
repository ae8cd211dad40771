// SPDX-License-Identifier: MIT
#include "Host/Tray/DBusMenu.hpp"

#include <utility>

#include "Host/Tray/ExportedInterface.hpp"

namespace host::tray {
namespace {

const char* const interfaceName = "com.canonical.dbusmenu";
// ExportedInterface parses this XML and registers only the interface named by interfaceName.
const char* const introspection = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg type="i" name="parentId" direction="in"/>
      <arg type="i" name="recursionDepth" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="u" name="revision" direction="out"/>
      <arg type="(ia{sv}av)" name="layout" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="as" name="propertyNames" direction="in"/>
      <arg type="a(ia{sv})" name="properties" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="Event">
      <arg type="i" name="id" direction="in"/>
      <arg type="s" name="eventId" direction="in"/>
      <arg type="v" name="data" direction="in"/>
      <arg type="u" name="timestamp" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg type="a(isvu)" name="events" direction="in"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg type="i" name="id" direction="in"/>
      <arg type="b" name="needUpdate" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg type="ai" name="ids" direction="in"/>
      <arg type="ai" name="updatesNeeded" direction="out"/>
      <arg type="ai" name="idErrors" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg type="a(ia{sv})" name="updatedProps"/>
      <arg type="a(ias)" name="removedProps"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg type="u" name="revision"/>
      <arg type="i" name="parent"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg type="i" name="id"/>
      <arg type="u" name="timestamp"/>
    </signal>
  </interface>
</node>)xml";

// The version of the protocol that the layout and events follow.
constexpr guint32 protocolVersion = 3;

// Whether `name` is asked for: all are when none is named.
bool wanted(GVariant* names, const char* name) {
  // An empty list of names means every property is wanted.
  if (g_variant_n_children(names) == 0) return true;
  GVariantIter iter;
  g_variant_iter_init(&iter, names);
  const gchar* each = nullptr;
  // "&s" borrows each string from `names` without copying it.
  while (g_variant_iter_next(&iter, "&s", &each)) {
    if (g_strcmp0(each, name) == 0) return true;
  }
  return false;
}

// An item's properties as a{sv}, those in `names` (all when it is empty); `item` null: the
// menu itself.
GVariant* properties(const MenuItem* item, GVariant* names) {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE_VARDICT);
  // Each value is created floating; an unwanted one is sunk and released at once so it is freed
  // rather than leaked.
  auto add = [&](const char* name, GVariant* value) {
    if (wanted(names, name)) {
      g_variant_builder_add(&b, "{sv}", name, value);
    } else {
      g_variant_unref(g_variant_ref_sink(value));
    }
  };
  // Null stands for id 0, the root; "children-display" = "submenu" tells hosts it has children.
  if (item == nullptr) {
    add("children-display", g_variant_new_string("submenu"));
  } else if (item->separator) {
    add("type", g_variant_new_string("separator"));
  } else {
    add("label", g_variant_new_string(item->label.c_str()));
    add("enabled", g_variant_new_boolean(item->enabled));
    add("visible", g_variant_new_boolean(TRUE));
    // Only check items carry toggle properties; the state is sent as 1 or 0.
    if (item->checked) {
      add("toggle-type", g_variant_new_string("checkmark"));
      add("toggle-state", g_variant_new_int32(*item->checked ? 1 : 0));
    }
  }
  return g_variant_builder_end(&b);
}

// Builds the (id, properties, children) tuple; the builder is ended and so consumed, and a null
// builder gives an item with no children.
GVariant* layoutNode(int id, GVariant* props, GVariantBuilder* children) {
  GVariant* kids = children != nullptr ? g_variant_builder_end(children)
                                       : g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0);
  return g_variant_new("(i@a{sv}@av)", id, props, kids);
}

// Items whose kind or ids differ make a new layout; a changed label, check mark or enabled
// state is a change of properties.
bool sameLayout(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b) {
  // Only structure counts. Example: a check item going from checked to unchecked keeps the layout;
  // an ordinary item turning into a check item does not.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].separator != b[i].separator ||
        a[i].checked.has_value() != b[i].checked.has_value()) {
      return false;
    }
  }
  return true;
}

// The menu's own properties: the protocol's version, and a plain menu in the usual direction.
GVariant* menuProperty(const std::string& name) {
  if (name == "Version") return g_variant_new_uint32(protocolVersion);
  if (name == "TextDirection") return g_variant_new_string("ltr");
  if (name == "Status") return g_variant_new_string("normal");
  if (name == "IconThemePath") return g_variant_new_strv(nullptr, 0);
  return nullptr;
}

}  // namespace

DBusMenu::DBusMenu(GDBusConnection* bus, std::string path, std::vector<MenuItem> items,
                   std::function<void(int id)> clicked)
    : items_(std::move(items)),
      clicked_(std::move(clicked)),
      exported_(
          bus, std::move(path), introspection, interfaceName,
          [this](const std::string& method, GVariant* parameters,
                 GDBusMethodInvocation* invocation) { call(method, parameters, invocation); },
          &menuProperty) {}

void DBusMenu::update(std::vector<MenuItem> items) {
  // Identical items send no signal.
  if (items == items_) return;
  if (!sameLayout(items, items_)) {
    items_ = std::move(items);
    // The new revision tells hosts to ask GetLayout again; parent 0 marks the whole menu as
    // changed.
    ++revision_;
    exported_.emit("LayoutUpdated", g_variant_new("(ui)", revision_, 0));
    return;
  }
  // An empty name list makes properties() return every property; it is sunk so it survives being
  // read for each item and released afterwards.
  GVariant* all = g_variant_new_array(G_VARIANT_TYPE_STRING, nullptr, 0);
  g_variant_ref_sink(all);
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a(ia{sv})"));
  // sameLayout guarantees equal sizes and ids here; each changed item is sent with all its
  // properties.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == items_[i]) continue;
    g_variant_builder_add(&changed, "(i@a{sv})", items[i].id, properties(&items[i], all));
  }
  g_variant_unref(all);
  items_ = std::move(items);
  // removedProps stays empty: a property can only vanish when check-item presence changes, which
  // sameLayout already treats as a layout change.
  exported_.emit("ItemsPropertiesUpdated",
                 g_variant_new("(a(ia{sv})@a(ias))", &changed,
                               g_variant_new_array(G_VARIANT_TYPE("(ias)"), nullptr, 0)));
}

// Linear search; returns nullptr for any id no item has, including 0 while items keep ids above 0.
const MenuItem* DBusMenu::find(int id) const {
  for (const MenuItem& item : items_) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

void DBusMenu::call(const std::string& method, GVariant* parameters,
                    GDBusMethodInvocation* invocation) {
  auto unknown = [&](int id) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                          "no menu item %d", id);
  };
  if (method == "GetLayout") {
    gint32 parent = 0, depth = 0;
    GVariant* names = nullptr;
    g_variant_get(parameters, "(ii@as)", &parent, &depth, &names);
    GVariant* layout = nullptr;
    // Parent 0 gives the root with every item as a leaf child when depth is not 0 (the menu has
    // one level, so -1 and any positive depth give the same); depth 0 gives the root alone.
    if (parent == 0) {
      GVariantBuilder children;
      g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
      if (depth != 0) {
        for (const MenuItem& item : items_) {
          g_variant_builder_add(&children, "v",
                                layoutNode(item.id, properties(&item, names), nullptr));
        }
      }
      layout = layoutNode(0, properties(nullptr, names), &children);
    } else if (const MenuItem* item = find(parent)) {
      layout = layoutNode(item->id, properties(item, names), nullptr);
    }
    // The "@as" reference to `names` is released on both the error and the success paths.
    if (layout == nullptr) {
      g_variant_unref(names);
      unknown(parent);
      return;
    }
    // The revision lets a host match this layout against LayoutUpdated signals.
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(u@(ia{sv}av))", revision_, layout));
    g_variant_unref(names);
  } else if (method == "GetGroupProperties") {
    GVariant *ids = nullptr, *names = nullptr;
    g_variant_get(parameters, "(@ai@as)", &ids, &names);
    GVariantBuilder result;
    g_variant_builder_init(&result, G_VARIANT_TYPE("a(ia{sv})"));
    const gsize count = g_variant_n_children(ids);
    // An empty id list answers with every item, but not the root.
    if (count == 0) {
      for (const MenuItem& item : items_) {
        g_variant_builder_add(&result, "(i@a{sv})", item.id, properties(&item, names));
      }
    }
    for (gsize i = 0; i < count; ++i) {
      gint32 id = 0;
      g_variant_get_child(ids, i, "i", &id);
      // Id 0 gives the root's properties; unknown ids are skipped without an error.
      if (id == 0) {
        g_variant_builder_add(&result, "(i@a{sv})", 0, properties(nullptr, names));
      } else if (const MenuItem* item = find(id)) {
        g_variant_builder_add(&result, "(i@a{sv})", id, properties(item, names));
      }
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &result));
    g_variant_unref(ids);
    g_variant_unref(names);
  } else if (method == "GetProperty") {
    gint32 id = 0;
    const gchar* name = nullptr;
    g_variant_get(parameters, "(i&s)", &id, &name);
    const MenuItem* item = find(id);
    // Id 0 passes with item null, which properties() reads as the root.
    if (id != 0 && item == nullptr) {
      unknown(id);
      return;
    }
    // A one-name list restricts the dictionary to the asked property; both variants are sunk so
    // the unrefs free them.
    GVariant* only = g_variant_new_strv(&name, 1);
    g_variant_ref_sink(only);
    GVariant* props = g_variant_ref_sink(properties(item, only));
    g_variant_unref(only);
    // Gives a new reference, or null when the item lacks that property, e.g. "toggle-state" on an
    // ordinary item.
    GVariant* value = g_variant_lookup_value(props, name, nullptr);
    g_variant_unref(props);
    if (value == nullptr) {
      g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                            "menu item %d has no property %s", id, name);
      return;
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    g_variant_unref(value);
  } else if (method == "Event") {
    gint32 id = 0;
    const gchar* event = nullptr;
    // The event's data and timestamp are skipped by passing nullptr.
    g_variant_get(parameters, "(i&svu)", &id, &event, nullptr, nullptr);
    const MenuItem* item = find(id);
    if (id != 0 && item == nullptr) {
      unknown(id);
      return;
    }
    // Only "clicked" on an enabled, non-separator item acts; other events, and events on the root,
    // are acknowledged with no effect.
    const bool click =
        item != nullptr && g_strcmp0(event, "clicked") == 0 && !item->separator && item->enabled;
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (click) clicked_(id);  // last: it may change the menu, or end the program
  } else if (method == "EventGroup") {
    GVariant* events = nullptr;
    g_variant_get(parameters, "(@a(isvu))", &events);
    GVariantBuilder errors;
    g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
    std::vector<int> clicks;
    const gsize count = g_variant_n_children(events);
    for (gsize i = 0; i < count; ++i) {
      gint32 id = 0;
      const gchar* event = nullptr;
      g_variant_get_child(events, i, "(i&svu)", &id, &event, nullptr, nullptr);
      const MenuItem* item = find(id);
      if (id != 0 && item == nullptr) {
        g_variant_builder_add(&errors, "i", id);
      } else if (item != nullptr && g_strcmp0(event, "clicked") == 0 && !item->separator &&
                 item->enabled) {
        clicks.push_back(id);
      }
    }
    g_variant_unref(events);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ai)", &errors));
    for (int id : clicks) clicked_(id);
  } else if (method == "AboutToShow") {
    // No update is ever needed before showing: hosts learn of every change from update's signals.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
  } else if (method == "AboutToShowGroup") {
    GVariant* ids = nullptr;
    g_variant_get(parameters, "(@ai)", &ids);
    GVariantBuilder errors;
    g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
    const gsize count = g_variant_n_children(ids);
    for (gsize i = 0; i < count; ++i) {
      gint32 id = 0;
      g_variant_get_child(ids, i, "i", &id);
      if (id != 0 && find(id) == nullptr) g_variant_builder_add(&errors, "i", id);
    }
    g_variant_unref(ids);
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                                  g_variant_builder_end(&errors)));
  } else {
    // Any method not handled above is refused with UnknownMethod.
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "no method %s", method.c_str());
  }
}

}  // namespace host::tray
