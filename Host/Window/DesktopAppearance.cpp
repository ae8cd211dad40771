// SPDX-License-Identifier: MIT
#include "Host/Window/DesktopAppearance.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Host/Follow/MainLoopCallback.hpp"

namespace host::window {
namespace {

const char* const portalName = "org.freedesktop.portal.Desktop";
const char* const portalPath = "/org/freedesktop/portal/desktop";
const char* const settingsInterface = "org.freedesktop.portal.Settings";
const char* const appearanceNamespace = "org.freedesktop.appearance";
const char* const colorSchemeKey = "color-scheme";

// The portal is started by the bus when it is not running yet, which may take a few seconds
// on a session's first call. The call does not block: the first frame follows GTK's preference
// and is drawn again when the answer comes.
constexpr int portalTimeoutMilliseconds = 15000;

// Only a bus that is there: without one, GIO would try to start a bus of its own.
bool sessionBusPresent() {
  // A non-empty bus address is taken as a bus that is there.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return true;
  }
  // Otherwise the per-user socket at $XDG_RUNTIME_DIR/bus must exist; a failed check counts as
  // absent.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime != nullptr && *runtime != '\0' &&
         std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

// Either GTK's prefer-dark setting or a theme name ending in "-dark" with something before it;
// example: "Adwaita-dark" is dark, "-dark" alone is not.
bool gtkPrefersDark() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return false;
  gboolean dark = FALSE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, "gtk-theme-name", &theme,
               nullptr);
  const std::string name = theme != nullptr ? theme : "";
  // g_object_get hands out a copy of the string, freed here once it has been copied.
  g_free(theme);
  const std::string suffix = "-dark";
  return dark || (name.size() > suffix.size() &&
                  name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0);
}

}  // namespace

DesktopAppearance::DesktopAppearance(std::function<void()> changed) : changed_(std::move(changed)) {
  // Both GTK settings that gtkPrefersDark reads notify this object, which passes the change on;
  // the destructor disconnects the handlers.
  if (GtkSettings* settings = gtk_settings_get_default()) {
    darkHandler_ = g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme",
                                    gtkCallback<&DesktopAppearance::onGtkSetting>(), this);
    themeHandler_ = g_signal_connect(settings, "notify::gtk-theme-name",
                                     gtkCallback<&DesktopAppearance::onGtkSetting>(), this);
  }
  if (sessionBusPresent()) {
    // One cancellable covers the bus lookup and every portal call, so the destructor can cancel
    // them all at once.
    cancellable_ = g_cancellable_new();
    g_bus_get(G_BUS_TYPE_SESSION, cancellable_, sourceCallback<&DesktopAppearance::onBus>(), this);
  }
}

DesktopAppearance::~DesktopAppearance() {
  if (cancellable_ != nullptr) {
    // Pending operations then complete as cancelled, and their callbacks return without touching
    // the destroyed object.
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
  }
  if (bus_ != nullptr) {
    // Unsubscribed before the connection is released, so that no SettingChanged reaches this
    // object afterwards.
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
    g_object_unref(bus_);
  }
  if (GtkSettings* settings = gtk_settings_get_default()) {
    if (darkHandler_ != 0) g_signal_handler_disconnect(settings, darkHandler_);
    if (themeHandler_ != 0) g_signal_handler_disconnect(settings, themeHandler_);
  }
}

// The portal's answer wins when it is 1 (dark) or 2 (light); no answer yet, 0 or any other value
// falls back to GTK, read afresh on each call.
ui::ColorScheme DesktopAppearance::scheme() const {
  if (portal_ == 1u) return ui::ColorScheme::dark;
  if (portal_ == 2u) return ui::ColorScheme::light;
  return gtkPrefersDark() ? ui::ColorScheme::dark : ui::ColorScheme::light;
}

void DesktopAppearance::onBus(GObject*, GAsyncResult* result, gpointer self) {
  GDBusConnection* bus = g_bus_get_finish(result, nullptr);
  if (bus == nullptr) return;  // cancelled, or no bus after all: GTK's preference stands
  auto* appearance = static_cast<DesktopAppearance*>(self);
  appearance->bus_ = bus;
  // Subscribing before reading means a change between the two is not missed; the match is narrowed
  // to the appearance namespace as the signal's first argument.
  appearance->subscription_ = g_dbus_connection_signal_subscribe(
      bus, portalName, settingsInterface, "SettingChanged", portalPath, appearanceNamespace,
      G_DBUS_SIGNAL_FLAGS_NONE, sourceCallback<&DesktopAppearance::onSettingChanged>(), self, nullptr);
  appearance->read("ReadOne");
}

void DesktopAppearance::read(const char* method) {
  // Asks for the single color-scheme key; the reply must be one variant, and it is handled in
  // onRead.
  g_dbus_connection_call(bus_, portalName, portalPath, settingsInterface, method,
                         g_variant_new("(ss)", appearanceNamespace, colorSchemeKey),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, portalTimeoutMilliseconds,
                         cancellable_, sourceCallback<&DesktopAppearance::onRead>(), this);
}

void DesktopAppearance::onRead(GObject* source, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (reply == nullptr) {
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    const bool unknownMethod = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    g_error_free(error);
    auto* appearance = static_cast<DesktopAppearance*>(self);
    // Portals before version 2 have only Read, which wraps the value once more.
    if (!cancelled && unknownMethod && !appearance->triedRead_) {
      appearance->triedRead_ = true;
      appearance->read("Read");
    }
    return;
  }
  GVariant* value = nullptr;
  // The variant taken out holds its own reference, released after use like the reply.
  g_variant_get(reply, "(v)", &value);
  static_cast<DesktopAppearance*>(self)->setPortalValue(value);
  g_variant_unref(value);
  g_variant_unref(reply);
}

void DesktopAppearance::onSettingChanged(GDBusConnection*, const gchar*, const gchar*,
                                         const gchar*, const gchar*, GVariant* parameters) {
  const gchar* nameSpace = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  // The two strings are borrowed from `parameters`; only the value is a new reference.
  g_variant_get(parameters, "(&s&sv)", &nameSpace, &key, &value);
  // Other keys of the appearance namespace arrive through the same subscription, so the key is
  // checked here.
  if (std::strcmp(nameSpace, appearanceNamespace) == 0 && std::strcmp(key, colorSchemeKey) == 0) {
    setPortalValue(value);
  }
  g_variant_unref(value);
}

void DesktopAppearance::onGtkSetting(GObject*, GParamSpec*) {
  // No state changes: scheme() reads GTK's settings when it is next asked.
  changed_();
}

void DesktopAppearance::setPortalValue(GVariant* value) {
  GVariant* inner = value;
  // Peels nested variants, as Read's reply wraps the value once more; each intermediate reference
  // is released, the caller's `value` is not.
  while (inner != nullptr && g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* next = g_variant_get_variant(inner);
    if (inner != value) g_variant_unref(inner);
    inner = next;
  }
  std::optional<guint32> found;
  // Anything but a uint32 leaves no portal value, so GTK's preference applies.
  if (inner != nullptr && g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
    found = g_variant_get_uint32(inner);
  }
  if (inner != value && inner != nullptr) g_variant_unref(inner);
  // An unchanged value, including none after none, raises no notification.
  if (found == portal_) return;
  portal_ = found;
  changed_();
}

}  // namespace host::window
