#pragma once
// A D-Bus session bus of the test's own, with stand-ins of desktop services
// on it: python3-dbusmock's notification daemon, whose calls the test reads
// back and whose click signal it emits. Everything in the process that asks
// for the session bus afterwards gets this one, so there is one per process:
// libraries keep their connection to it until the process ends.

#include <string>
#include <vector>

#include <gio/gio.h>

namespace zavilo::testing {

class PrivateSessionBus {
 public:
  // The process's bus, started on first use.
  static PrivateSessionBus& shared();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // A connection of the test to the bus (not the process's shared one).
  GDBusConnection* connection() const { return connection_; }
  // Where services of the test's own are put on the bus.
  std::string address() const { return g_test_dbus_get_bus_address(bus_); }

  // Starts dbusmock's notification daemon once and waits until it owns its
  // name; later calls forget the calls it recorded so far.
  void startNotificationDaemon();
  // Stops the notification daemon and starts a new one, as when a desktop's
  // shell restarts: the new one numbers its notifications afresh.
  void restartNotificationDaemon();

  // One recorded call of the notification daemon: its method and arguments.
  struct Call {
    std::string method;
    GVariant* args;  // owned by the recorder until the next `calls()`
  };
  std::vector<Call> calls();
  // The recorded calls of one method.
  std::vector<GVariant*> callsOf(const std::string& method);
  // The daemon's id of the newest notification it was asked to show.
  unsigned lastNotificationId();
  // Emits what the daemon sends when the user clicks notification `id`.
  void clickNotification(unsigned id);

  // Waits (bounded, turning the main loop) until `name` has an owner.
  bool waitForName(const std::string& name);
  bool nameHasOwner(const std::string& name);

 private:
  PrivateSessionBus();
  void spawnNotificationDaemon();
  void clearCalls();

  GTestDBus* bus_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  GPid daemon_ = 0;
  std::vector<GVariant*> held_;
};

}  // namespace zavilo::testing
