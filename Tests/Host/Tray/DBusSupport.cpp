// SPDX-License-Identifier: MIT
#include "DBusSupport.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <future>

#include <gtest/gtest.h>

// Declared for posix_spawnp below, so the daemon inherits this process's environment.
extern char** environ;

namespace traytest {
namespace {

// No service of the machine's is started on demand: the bus knows none.
const char* const busConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Introspection data for the fake watcher's one interface. Only RegisterStatusNotifierItem and the
// property reads get answers with content; the other method gets an empty reply.
const char* const watcherXml = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  </interface>
</node>)";

// Opens a private connection to `address` and registers it with the bus as a client. If that
// fails, it records a test failure and returns null. Exit-on-close is turned off, so closing the
// connection never ends the test process, as when PrivateBus::stop kills the daemon.
GDBusConnection* connectTo(const std::string& address) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus == nullptr) {
    ADD_FAILURE() << "cannot connect to the test's bus: " << error->message;
    g_error_free(error);
  } else {
    g_dbus_connection_set_exit_on_close(bus, FALSE);
  }
  return bus;
}

}  // namespace

// Wraps `v` so that g_variant_unref runs when the Variant is dropped. A null `v` gives an empty
// Variant, which tests as false, and its deleter is never called.
Variant own(GVariant* v) { return Variant(v, &g_variant_unref); }

// Writes the config with the socket folder filled in and spawns dbus-daemon. The daemon's standard
// output goes to a pipe and its standard error to a log file in `folder`. The first line read from
// the pipe is the bus address. On failure a test failure is recorded and address_ stays empty;
// pid_ is -1 when no daemon started.
PrivateBus::PrivateBus(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::string config = busConfig;
  // 8 is the length of "@FOLDER@", so exactly that token is replaced by the folder path.
  config.replace(config.find("@FOLDER@"), 8, folder.string());
  const std::filesystem::path file = folder / "bus.conf";
  std::ofstream(file) << config;

  // out[0] is the read end and out[1] the write end. The child gets out[1] as fd 1 and does not
  // keep out[0].
  int out[2];
  if (::pipe(out) != 0) {
    ADD_FAILURE() << "no pipe";
    return;
  }
  std::vector<std::string> args{"dbus-daemon", "--config-file=" + file.string(), "--nofork",
                                "--print-address=1"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Its notes (such as not being allowed to raise its file limit) go beside its socket.
  const std::string log = (folder / "daemon.log").string();
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawnp stores the child's pid in pid_; --print-address=1 makes the daemon print its
  // address on fd 1, the pipe.
  const int rc = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    pid_ = -1;
    ::close(out[0]);
    ADD_FAILURE() << "cannot start dbus-daemon (the dbus package)";
    return;
  }
  // Reads one byte at a time until a newline or end of file. The parent closed its write end
  // above, so a daemon that exits without printing ends this loop instead of blocking it forever.
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
  ::close(out[0]);
  if (address_.empty()) ADD_FAILURE() << "dbus-daemon gave no address; see " << log;
}

PrivateBus::~PrivateBus() { stop(); }

// Sends SIGTERM and reaps the child, calling waitpid again only when a signal interrupted it. pid_
// is reset, so a later call, such as the destructor's after an explicit stop, does nothing.
void PrivateBus::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

// Creates a main context and loop of its own, then starts a thread. The thread makes that context
// its default, connects, exports the watcher object, requests the watcher name and runs the loop.
// The constructor blocks until the thread has finished the name request, so a tray started
// afterwards finds the watcher set up.
FakeWatcher::FakeWatcher(const std::string& address, Answer answer)
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)), answer_(answer) {
  std::promise<void> ready;
  std::future<void> started = ready.get_future();
  // `ready` is captured by reference. That is sound only because the constructor waits on
  // `started` until set_value has run.
  thread_ = std::thread([this, address, &ready] {
    g_main_context_push_thread_default(context_);
    bus_ = connectTo(address);
    if (bus_ != nullptr) {
      // The vtable is static because GDBus keeps a pointer to it while the object is registered.
      // Its set_property slot is null, so no property can be written.
      static const GDBusInterfaceVTable vtable{&FakeWatcher::onMethodCall,
                                               &FakeWatcher::onGetProperty, nullptr, {}};
      GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(watcherXml, nullptr);
      registration_ = g_dbus_connection_register_object(bus_, "/StatusNotifierWatcher",
                                                        node->interfaces[0], &vtable, this,
                                                        nullptr, nullptr);
      g_dbus_node_info_unref(node);
      GVariant* reply = g_dbus_connection_call_sync(
          bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u), nullptr,
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (reply != nullptr) g_variant_unref(reply);
    }
    // set_value runs whether or not connecting succeeded, so the constructor never waits forever.
    ready.set_value();
    // Runs until the destructor quits the loop. Method calls and property reads are served on this
    // thread.
    g_main_loop_run(loop_);
    {
      std::lock_guard lock(mutex_);
      // Invocations held back by Answer::silent get an error reply here, so their callers are not
      // left waiting after the watcher ends.
      for (GDBusMethodInvocation* i : unanswered_) {
        g_dbus_method_invocation_return_dbus_error(i, "org.freedesktop.DBus.Error.Failed", "gone");
      }
      unanswered_.clear();
    }
    if (bus_ != nullptr) {
      g_dbus_connection_unregister_object(bus_, registration_);
      g_dbus_connection_close_sync(bus_, nullptr, nullptr);
      g_object_unref(bus_);
    }
    // Dispatches whatever closing left pending on this context before the thread ends and the
    // destructor unrefs it.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
  });
  started.wait();
}

// Quitting the loop lets the thread answer held calls, close its connection and drain its context.
// join must come before the unrefs, because the thread still uses loop_ and context_ until it
// returns.
FakeWatcher::~FakeWatcher() {
  g_main_loop_quit(loop_);
  thread_.join();
  g_main_loop_unref(loop_);
  g_main_context_unref(context_);
}

void FakeWatcher::setAnswer(Answer answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

std::vector<std::string> FakeWatcher::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<std::string> FakeWatcher::accepted() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

// Runs on the watcher's thread. Any method other than RegisterStatusNotifierItem gets an empty
// success reply. A registration's service is recorded in calls_ and then handled by answer_.
// accept also records the service in accepted_ and replies. refuse replies with an error. silent
// keeps the invocation until the loop ends.
void FakeWatcher::onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, gpointer self) {
  auto* w = static_cast<FakeWatcher*>(self);
  if (g_strcmp0(method, "RegisterStatusNotifierItem") != 0) {
    g_dbus_method_invocation_return_value(invocation, nullptr);
    return;
  }
  const gchar* service = nullptr;
  // "&s" borrows the string from `parameters`; pushing it into the vectors copies it into
  // std::string before the invocation is answered.
  g_variant_get(parameters, "(&s)", &service);
  std::lock_guard lock(w->mutex_);
  w->calls_.push_back(service);
  switch (w->answer_) {
    case Answer::accept:
      w->accepted_.push_back(service);
      g_dbus_method_invocation_return_value(invocation, nullptr);
      break;
    case Answer::refuse:
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                 "not now");
      break;
    case Answer::silent: w->unanswered_.push_back(invocation); break;
  }
}

// Returns the accepted services in order for RegisteredStatusNotifierItems and true for
// IsStatusNotifierHostRegistered. Any other property, ProtocolVersion included, gets int32 0.
// `names` points into accepted_, so the lock is held until g_variant_new_strv has copied the
// strings.
GVariant* FakeWatcher::onGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* property, GError**, gpointer self) {
  auto* w = static_cast<FakeWatcher*>(self);
  if (g_strcmp0(property, "RegisteredStatusNotifierItems") == 0) {
    std::lock_guard lock(w->mutex_);
    std::vector<const char*> names;
    for (const std::string& s : w->accepted_) names.push_back(s.c_str());
    return g_variant_new_strv(names.data(), static_cast<gssize>(names.size()));
  }
  if (g_strcmp0(property, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  return g_variant_new_int32(0);
}

// bus_ is null when connecting failed; connectTo has then already recorded a failure.
HostView::HostView(const std::string& address) : bus_(connectTo(address)) {}

// Unsubscribes before dropping the connection that the subscription belongs to.
HostView::~HostView() {
  if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  if (bus_ != nullptr) g_object_unref(bus_);
}

// Subscribes to every signal that `service` sends on org.kde.StatusNotifierItem at
// /StatusNotifierItem.
void HostView::listen(const std::string& service) {
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, service.c_str(), "org.kde.StatusNotifierItem", nullptr, "/StatusNotifierItem", nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE, &HostView::onSignal, this, nullptr);
  // The match rule goes to the bus ahead of this call: once it is answered, the bus sends us
  // what matches.
  call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", nullptr);
}

void HostView::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                        const gchar* signal, GVariant*, gpointer self) {
  // Keeps only the signal's name and ignores its arguments. It runs only while this thread's
  // default main context is iterated, which signalsHeard does.
  static_cast<HostView*>(self)->heard_.push_back(signal);
}

std::vector<std::string> HostView::signalsHeard() {
  // Signals are handed over in this thread's main context.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // Pending signals are dispatched above without blocking, and a copy is returned. Callers
  // therefore poll this in a loop until what they expect arrives.
  return heard_;
}

// GDBus requires a valid bus name, so an invalid `service` is refused before any call is made.
// Otherwise it makes a synchronous call with a five-second timeout and, on failure, copies the
// GError's message into `error` when one is given.
Variant HostView::call(const std::string& service, const std::string& path,
                       const std::string& interface, const std::string& method,
                       GVariant* parameters, std::string* error) const {
  if (!g_dbus_is_name(service.c_str())) {
    // ref_sink followed by unref frees a floating `parameters` and otherwise drops just one
    // reference, so a value built inline does not leak on this early return.
    if (parameters != nullptr) g_variant_unref(g_variant_ref_sink(parameters));
    if (error != nullptr) *error = "no such service: \"" + service + "\"";
    return own(nullptr);
  }
  GError* e = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus_, service.c_str(), path.c_str(),
                                                interface.c_str(), method.c_str(), parameters,
                                                nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &e);
  if (reply == nullptr) {
    if (error != nullptr) *error = e->message;
    g_error_free(e);
  }
  return own(reply);
}

// Calls Properties.Get and unpacks the "(v)" reply to the inner value. The returned Variant owns
// that value, and `reply` frees the outer tuple when it goes out of scope.
Variant HostView::itemProperty(const std::string& service, const std::string& name) const {
  Variant reply = call(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                       g_variant_new("(ss)", "org.kde.StatusNotifierItem", name.c_str()));
  if (!reply) return own(nullptr);
  GVariant* value = nullptr;
  g_variant_get(reply.get(), "(v)", &value);
  return own(value);
}

std::string HostView::itemString(const std::string& service, const std::string& name) const {
  Variant v = itemProperty(service, name);
  // "(none)" stands for both a failed call and a value that is not a string.
  if (!v || !g_variant_is_of_type(v.get(), G_VARIANT_TYPE_STRING)) return "(none)";
  return g_variant_get_string(v.get(), nullptr);
}

// Asks for the layout from item 0 with depth -1 and no property names given.
Variant HostView::menuLayout(const std::string& service, const std::string& menuPath) const {
  const char* none[] = {nullptr};
  return call(service, menuPath, "com.canonical.dbusmenu", "GetLayout",
              g_variant_new("(ii^as)", 0, -1, none));
}

bool HostView::click(const std::string& service, const std::string& menuPath, int id) const {
  // Sends a "clicked" event with int32 0 as data and 0 as timestamp. It returns true only when the
  // call got a reply.
  return static_cast<bool>(call(service, menuPath, "com.canonical.dbusmenu", "Event",
                                g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u)));
}

}  // namespace traytest
