// SPDX-License-Identifier: MIT
#include "App/Companion/System/DesktopNotification.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "App/Companion/System/BoundedChild.hpp"

namespace companion {
namespace {

// The few GIO and GLib entry points used, as their C declarations have them (GError** as
// void**: the error's text is not needed, only whether there was one).
using NewConnection = void* (*)(const char* address, int flags, void* observer, void* cancellable,
                                void** error);
using NewParsed = void* (*)(const char* format, ...);
using CallSync = void* (*)(void* connection, const char* busName, const char* objectPath,
                           const char* interfaceName, const char* methodName, void* parameters,
                           const void* replyType, int flags, int timeoutMsec, void* cancellable,
                           void** error);
using Unref = void (*)(void*);

constexpr int authenticationClient = 1 << 0;   // G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
constexpr int messageBusConnection = 1 << 3;  // G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION
constexpr int callTimeoutMs = 2000;

// In the child: one Notify call; exit 0 when the service answered.
int sendNotification(const std::string& address, const std::string& summary, const std::string& body) {
  // Whatever GLib would say goes nowhere: the command's own stderr carries its one line.
  if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) ::dup2(null, 2);
  void* gio = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (gio == nullptr) return 2;
  const auto connect = reinterpret_cast<NewConnection>(::dlsym(gio, "g_dbus_connection_new_for_address_sync"));
  const auto parsed = reinterpret_cast<NewParsed>(::dlsym(gio, "g_variant_new_parsed"));
  const auto call = reinterpret_cast<CallSync>(::dlsym(gio, "g_dbus_connection_call_sync"));
  const auto unrefVariant = reinterpret_cast<Unref>(::dlsym(gio, "g_variant_unref"));
  if (!connect || !parsed || !call || !unrefVariant) return 2;
  void* error = nullptr;
  void* bus = connect(address.c_str(), authenticationClient | messageBusConnection, nullptr, nullptr, &error);
  if (bus == nullptr) return 3;
  void* parameters = parsed("(%s, uint32 0, %s, %s, %s, @as [], {'desktop-entry': <'pellora'>}, int32 -1)",
                            "Pellora", "battery", summary.c_str(), body.c_str());
  void* reply = call(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                     "org.freedesktop.Notifications", "Notify", parameters, nullptr, 0, callTimeoutMs,
                     nullptr, &error);
  if (reply == nullptr) return 4;
  unrefVariant(reply);
  return 0;
}

}  // namespace

std::string sessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
  // The per-user bus of systemd and dbus-broker, where the variable was not passed on.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
  }
  return {};
}

bool notifyDesktop(const std::string& summary, const std::string& body) {
  const std::string address = sessionBusAddress();
  if (address.empty()) return false;
  ChildLimits limits;
  limits.wallSeconds = 3;
  limits.outputBytes = 0;
  try {
    return runBounded([&](int) { return sendNotification(address, summary, body); }, limits).ok;
  } catch (const std::exception&) {
    return false;  // no child to be had: no notification, as with no service
  }
}

}  // namespace companion
