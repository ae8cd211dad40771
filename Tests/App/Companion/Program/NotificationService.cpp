// SPDX-License-Identifier: MIT
#include "Tests/App/Companion/Program/NotificationService.hpp"

#include <gio/gio.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Tests/App/Companion/CompanionFixture.hpp"
#include "Tests/App/Companion/Program/ProgramRun.hpp"

namespace companiontest {
namespace {

// Describes the one Notify method the service answers, with eight arguments in and a uint32 out,
// matching the g_variant_get format used in call.
constexpr const char* interfaceXML =
    "<node><interface name='org.freedesktop.Notifications'><method name='Notify'>"
    "<arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method></interface></node>";

}  // namespace

// The service: a connection, its object and a main loop on a thread of its own.
struct NotificationService::Server {
  // The server has a main context of its own, so its loop thread does not share the default
  // context with the test.
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  GDBusConnection* connection = nullptr;
  std::thread thread;
  // Guards received: call runs on the loop thread while received() reads it from the test's
  // thread.
  mutable std::mutex mutex;
  std::vector<Notification> received;

  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    // &s borrows strings that stay valid only while parameters lives, so they are copied into a
    // Notification before returning; the nullptr targets skip the actions, hints and timeout.
    g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body,
                  nullptr, nullptr, nullptr);
    auto* server = static_cast<Server*>(self);
    {
      const std::lock_guard lock(server->mutex);
      server->received.push_back({summary, body});
    }
    // Every call is answered with the same id, 1.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
  }

  void run(const std::string& address, std::promise<void>& ready) {
    // Made this thread's default, so the connection created next dispatches its method calls
    // through this loop.
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    // The message-bus flag makes the connection register with the bus and get a unique name before
    // it returns.
    connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection == nullptr) {
      // The constructor waiting on the future wakes with the bus's error text as an exception.
      ready.set_exception(std::make_exception_ptr(std::runtime_error(error->message)));
      g_error_free(error);
      g_main_context_pop_thread_default(context);
      return;
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(interfaceXML, nullptr);
    // Static, because the vtable must outlive the object registration made with it.
    static const GDBusInterfaceVTable vtable{call, nullptr, nullptr, {}};
    g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0],
                                      &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    // Flag 4 asks the bus not to queue the request; the reply is only released, and ready is set
    // either way.
    GVariant* owned = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr, nullptr);
    if (owned) g_variant_unref(owned);
    // ready is set only after the object and the name are in place, so a program started after the
    // constructor returns finds the service.
    ready.set_value();
    g_main_loop_run(loop);
    // Reached after the loop quits; the connection is closed on this thread, the one that opened
    // it.
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    g_main_context_pop_thread_default(context);
  }

  ~Server() {
    // Quit from inside the loop, so that a loop that has not started yet still ends.
    GSource* quit = g_idle_source_new();
    g_source_set_callback(
        quit, [](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; },
        loop, nullptr);
    g_source_attach(quit, context);
    g_source_unref(quit);
    // The idle source attached above ends the loop, so this join returns even if the loop started
    // late.
    if (thread.joinable()) thread.join();
    g_main_loop_unref(loop);
    g_main_context_unref(context);
  }
};

NotificationService::NotificationService(const std::filesystem::path& folder, bool serve) {
  std::filesystem::create_directories(folder);
  const auto socket = folder / "bus";
  const auto config = folder / "bus.conf";
  writeText(config,
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:path=" + socket.string() + "</listen>"
            "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
            "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
  // --nofork keeps the bus as this very pid, so kill and finish act on it; its output goes to the
  // out and err files in folder.
  bus_ = start({"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--nopidfile"},
               folder.string());
  // Ready when its socket is there; a bus that ended instead says why.
  while (!std::filesystem::exists(socket)) {
    int status = 0;
    // WNOHANG gives the pid back only when the bus has already exited; its err file then holds the
    // reason.
    if (::waitpid(bus_, &status, WNOHANG) == bus_) {
      throw std::runtime_error("dbus-daemon ended: " + readText(folder / "err"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  address_ = "unix:path=" + socket.string();
  if (!serve) return;
  server_ = std::make_unique<Server>();
  std::promise<void> ready;
  auto started = ready.get_future();
  // ready lives in this frame; started.get() below waits until run has set it, so the captured
  // reference stays valid.
  server_->thread = std::thread([this, &ready] { server_->run(address_, ready); });
  try {
    started.get();
  } catch (...) {
    // Resetting the server quits and joins its thread before the bus it is connected to is
    // stopped.
    server_.reset();
    ::kill(bus_, SIGTERM);
    finish(bus_);
    throw;
  }
}

NotificationService::~NotificationService() {
  // The server goes first, so its connection closes before the bus it is on is terminated.
  server_.reset();
  if (bus_ > 0) {
    ::kill(bus_, SIGTERM);
    finish(bus_);
  }
}

std::vector<NotificationService::Notification> NotificationService::received() const {
  // Without serve there is no server and nothing received.
  if (!server_) return {};
  const std::lock_guard lock(server_->mutex);
  return server_->received;
}

}  // namespace companiontest
