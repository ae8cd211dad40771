// SPDX-License-Identifier: MIT
#pragma once
// Exporting one interface of an object on a D-Bus connection, from its introspection XML.
#include <gio/gio.h>

#include <string>

namespace host::tray {

// Registers `interface` (described in `xml`) at `path`; the registration's id, for
// g_dbus_connection_unregister_object. Throws std::runtime_error when the path is taken.
guint registerObject(GDBusConnection* bus, const std::string& path, const char* xml,
                     const char* interface, const GDBusInterfaceVTable* vtable, gpointer self);

// A GError's message, and the error freed.
std::string takeMessage(GError* error);

}  // namespace host::tray
