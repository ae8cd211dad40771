// SPDX-License-Identifier: MIT
#pragma once
// One interface of an object, exported on a D-Bus connection from its introspection XML for as
// long as the value lives: method calls and property reads go to the owner's functions, and
// the owner's signals go out from the object's path.
#include <gio/gio.h>

#include <functional>
#include <string>

namespace host::tray {

class ExportedInterface {
 public:
  // Answers the call through `invocation` (g_dbus_method_invocation_return_…).
  using Call = std::function<void(const std::string& method, GVariant* parameters,
                                  GDBusMethodInvocation* invocation)>;
  // The property's value, or nullptr when there is no such property.
  using Property = std::function<GVariant*(const std::string& name)>;

  // Exports `interface` (described in `xml`) at `path`. Throws std::runtime_error when the path
  // is taken.
  ExportedInterface(GDBusConnection* bus, std::string path, const char* xml, const char* interface,
                    Call call, Property property);
  ~ExportedInterface();
  ExportedInterface(const ExportedInterface&) = delete;
  ExportedInterface& operator=(const ExportedInterface&) = delete;

  const std::string& path() const { return path_; }
  // Sends `signal` of the interface with `parameters` (a floating tuple, or nullptr).
  void emit(const char* signal, GVariant* parameters = nullptr) const;

 private:
  static void onMethodCall(GDBusConnection*, const gchar* sender, const gchar* path,
                           const gchar* interface, const gchar* method, GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* onGetProperty(GDBusConnection*, const gchar* sender, const gchar* path,
                                 const gchar* interface, const gchar* property, GError** error,
                                 gpointer self);

  GDBusConnection* bus_;
  std::string path_;
  std::string interface_;
  Call call_;
  Property property_;
  guint registration_ = 0;
};

// A GError's message, and the error freed.
std::string takeMessage(GError* error);

}  // namespace host::tray
