// SPDX-License-Identifier: MIT
#pragma once
// A private session bus (dbus-daemon with a configuration of its own, in the test's folder)
// and, on it, a stand-in for the desktop's notification service that notes what it is sent.
// Nothing of the machine's own session is touched.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace companiontest {

class NotificationService {
 public:
  struct Notification {
    std::string summary, body;
  };

  // Starts the bus below `folder`; with `serve`, the service on it too.
  NotificationService(const std::filesystem::path& folder, bool serve);
  ~NotificationService();
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  // The bus's address, for DBUS_SESSION_BUS_ADDRESS.
  const std::string& address() const { return address_; }
  // What was shown so far, in order.
  std::vector<Notification> received() const;

 private:
  struct Server;
  pid_t bus_ = -1;
  std::string address_;
  std::unique_ptr<Server> server_;
};

}  // namespace companiontest
