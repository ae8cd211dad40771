// SPDX-License-Identifier: MIT
#include "Host/Tray/ExportedInterface.hpp"

#include <stdexcept>
#include <utility>

namespace host::tray {

// Registers with `this` as user data, so callbacks reach this object; copying is deleted because
// the registration holds its address.
ExportedInterface::ExportedInterface(GDBusConnection* bus, std::string path, const char* xml,
                                     const char* interface, Call call, Property property)
    : bus_(bus),
      path_(std::move(path)),
      interface_(interface),
      call_(std::move(call)),
      property_(std::move(property)) {
  // One static table serves every instance, since each callback finds its object through `self`;
  // set-property is null because the XML declares read-only properties.
  static const GDBusInterfaceVTable vtable{
      &ExportedInterface::onMethodCall, &ExportedInterface::onGetProperty, nullptr, {}};
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, &error);
  if (node == nullptr) throw std::logic_error("bad interface description: " + takeMessage(error));
  GDBusInterfaceInfo* info = g_dbus_node_info_lookup_interface(node, interface);
  if (info != nullptr) {
    registration_ = g_dbus_connection_register_object(bus_, path_.c_str(), info, &vtable, this,
                                                      nullptr, &error);
  }
  g_dbus_node_info_unref(node);
  // registration_ stays 0 when the interface is missing from the XML or registration failed;
  // `error` tells the two apart.
  if (registration_ == 0) {
    throw std::runtime_error("cannot export " + interface_ + " at " + path_ + ": " +
                             (error != nullptr ? takeMessage(error) : "no such interface"));
  }
}

// After unregistering, no more calls or property reads reach call_ or property_.
ExportedInterface::~ExportedInterface() {
  g_dbus_connection_unregister_object(bus_, registration_);
}

// A null destination broadcasts the signal; a floating `parameters` is consumed by the call.
void ExportedInterface::emit(const char* signal, GVariant* parameters) const {
  g_dbus_connection_emit_signal(bus_, nullptr, path_.c_str(), interface_.c_str(), signal,
                                parameters, nullptr);
}

void ExportedInterface::onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* method, GVariant* parameters,
                                     GDBusMethodInvocation* invocation, gpointer self) {
  // `self` is the `this` passed at registration.
  static_cast<ExportedInterface*>(self)->call_(method, parameters, invocation);
}

GVariant* ExportedInterface::onGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                           const gchar*, const gchar* property, GError** error,
                                           gpointer self) {
  GVariant* value = static_cast<ExportedInterface*>(self)->property_(property);
  // A null from property_ becomes an UnknownProperty error for the caller.
  if (value == nullptr) {
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
  }
  return value;
}

// Null gives "unknown error"; otherwise the message is copied, then the error freed.
std::string takeMessage(GError* error) {
  if (error == nullptr) return "unknown error";
  std::string message = error->message;
  g_error_free(error);
  return message;
}

}  // namespace host::tray
