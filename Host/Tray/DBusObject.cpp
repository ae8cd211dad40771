// SPDX-License-Identifier: MIT
#include "Host/Tray/DBusObject.hpp"

#include <stdexcept>

namespace host::tray {

// Parses `xml`, looks up `interface` in it and registers it with `vtable` and `self` as user data;
// no free function is given, so `self` must outlive the registration.
guint registerObject(GDBusConnection* bus, const std::string& path, const char* xml,
                     const char* interface, const GDBusInterfaceVTable* vtable, gpointer self) {
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, &error);
  // Malformed XML is a logic_error; failing to register is a runtime_error.
  if (node == nullptr) throw std::logic_error("bad interface description: " + takeMessage(error));
  GDBusInterfaceInfo* info = g_dbus_node_info_lookup_interface(node, interface);
  // The id is 0 both when the XML lacks the interface and when registration fails; only the latter
  // sets `error`.
  const guint id = info == nullptr ? 0
                                   : g_dbus_connection_register_object(
                                         bus, path.c_str(), info, vtable, self, nullptr, &error);
  g_dbus_node_info_unref(node);
  if (id == 0) {
    throw std::runtime_error("cannot export " + std::string(interface) + " at " + path + ": " +
                             (error != nullptr ? takeMessage(error) : "no such interface"));
  }
  return id;
}

// Null gives "unknown error"; otherwise the message is copied before the error is freed, so
// callers must not touch `error` afterwards.
std::string takeMessage(GError* error) {
  if (error == nullptr) return "unknown error";
  std::string message = error->message;
  g_error_free(error);
  return message;
}

}  // namespace host::tray
