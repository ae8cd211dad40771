// SPDX-License-Identifier: MIT
#pragma once
// A desktop notification through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus), when the session has one.
#include <string>

namespace companion {

// Shows `summary` with `body`; true when the service took it. Silently false when there is no
// session bus (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus; none is ever started), no
// service on it, or no answer within a few seconds. GIO does the talking, loaded only here
// and only in a short-lived child process, so that no command links it, none waits on it
// for long and none keeps its threads.
bool notifyDesktop(const std::string& summary, const std::string& body);

// The session bus's address as above, or empty.
std::string sessionBusAddress();

}  // namespace companion
