/*
 * Brings up a private D-Bus daemon, connects to it and runs a mock notification service there as a
 * child process. Nearly everything else is a synchronous call over that one connection, either to
 * the mock's control interface or to the bus itself. The bus has to be up before the child is
 * spawned, because the child finds it through the environment that g_test_dbus_up sets. Waits for
 * a name to appear or vanish turn the main loop between checks.
 */
#include "support/private_bus.h"

#include <sys/wait.h>

#include <csignal>
#include <stdexcept>

#include "support/main_loop_pump.h"

namespace zavilo::testing {

namespace {

// The mock uses this string both as its bus name and as the interface of the signal it emits.
constexpr const char* kNotifications = "org.freedesktop.Notifications";
constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
// The control interface dbusmock adds to its objects: reading and clearing the call log, adding
// methods, emitting signals.
constexpr const char* kMock = "org.freedesktop.DBus.Mock";

}  // namespace

// A function-local static is built on first use and destroyed at process exit. If the constructor
// throws, the next call tries again.
PrivateSessionBus& PrivateSessionBus::shared() {
  static PrivateSessionBus bus;
  return bus;
}

PrivateSessionBus::PrivateSessionBus() {
  bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
  g_test_dbus_up(bus_);
  GError* error = nullptr;
  // Connecting by plain address, GIO must be told to authenticate as a client and to register with
  // the message bus; without that registration the connection has no unique name and cannot call
  // services by name.
  connection_ = g_dbus_connection_new_for_address_sync(
      g_test_dbus_get_bus_address(bus_),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!connection_) throw std::runtime_error(error->message);
}

PrivateSessionBus::~PrivateSessionBus() {
  clearCalls();
  // Unlike a restart, nothing here waits for the child to exit or for its name to be released.
  if (daemon_) {
    kill(daemon_, SIGTERM);
    g_spawn_close_pid(daemon_);
  }
  g_object_unref(connection_);
  // Stopped and left: tearing it down would wait for libraries to let go of
  // their connection, which they keep until the process ends.
  g_test_dbus_stop(bus_);
}

void PrivateSessionBus::startNotificationDaemon() {
  // The running process is kept, so only its call log is emptied and its notification numbers
  // carry on. A test should compare against lastNotificationId() rather than expect a fixed id.
  if (daemon_) {
    GVariant* reply = g_dbus_connection_call_sync(connection_, kNotifications, kNotificationsPath, kMock,
                                                  "ClearCalls", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                                                  nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    return;
  }
  spawnNotificationDaemon();
}

void PrivateSessionBus::restartNotificationDaemon() {
  if (daemon_) {
    kill(daemon_, SIGTERM);
    int status = 0;
    // Reaping works because the child was spawned with G_SPAWN_DO_NOT_REAP_CHILD.
    waitpid(daemon_, &status, 0);
    g_spawn_close_pid(daemon_);
    // Cleared before the wait below, so that if it throws the destructor does not signal a process
    // id that has already been reaped.
    daemon_ = 0;
    // The bus may notice the closed connection slightly after the process has gone. Without this
    // wait, the spawn could take the old owner of the name for the new daemon.
    if (!pumpUntil([&] { return !nameHasOwner(kNotifications); }))
      throw std::runtime_error("the notification daemon did not stop");
  }
  spawnNotificationDaemon();
}

// Spawns the mock, waits for its name, then installs the extra method UltimoId that
// lastNotificationId() calls. The method's Python body answers through `ret`: when the next id to
// hand out is 4, it returns 3.
void PrivateSessionBus::spawnNotificationDaemon() {
  const char* argv[] = {"/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon", nullptr};
  GError* error = nullptr;
  // No search-path flag is given, hence the absolute path to the interpreter. Keeping the child
  // unreaped makes daemon_ a pid that can later be signalled and waited for.
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                     nullptr, &daemon_, &error))
    throw std::runtime_error(error->message);
  // Must come before AddMethod, which is addressed to this name.
  if (!waitForName(kNotifications)) throw std::runtime_error("the notification daemon did not start");
  // The daemon numbers notifications itself; this tells the last number.
  GVariant* added = g_dbus_connection_call_sync(
      connection_, kNotifications, kNotificationsPath, kMock, "AddMethod",
      g_variant_new("(sssss)", "com.zavilo.Prueba", "UltimoId", "", "u", "ret = self.next_id - 1"), nullptr,
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!added) throw std::runtime_error(error->message);
  g_variant_unref(added);
}

// Needs a daemon started by this class, since UltimoId exists only after the spawn added it. GIO
// checks the reply against "(u)", so another type arrives as an error and throws.
unsigned PrivateSessionBus::lastNotificationId() {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(connection_, kNotifications, kNotificationsPath, "com.zavilo.Prueba",
                                                "UltimoId", nullptr, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
                                                -1, nullptr, &error);
  if (!reply) throw std::runtime_error(error->message);
  unsigned id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  return id;
}

// Asks the bus rather than the service, so it also works while the name is free. A failed call
// leaves `owned` at FALSE and reads as no owner.
bool PrivateSessionBus::nameHasOwner(const std::string& name) {
  GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
                                                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  // A gboolean and not a bool, because g_variant_get writes a gboolean-sized value for "b".
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  return owned == TRUE;
}

bool PrivateSessionBus::waitForName(const std::string& name) {
  return pumpUntil([&] { return nameHasOwner(name); });
}

void PrivateSessionBus::clearCalls() {
  for (GVariant* held : held_) g_variant_unref(held);
  held_.clear();
}

// Fetches the mock's log and unpacks it. Every GVariant taken on the way is a reference of its own
// and goes into held_; a log of two calls holds six: the reply, the list, and an entry and its
// arguments for each call. Starting with clearCalls() means the args from an earlier fetch must no
// longer be used.
std::vector<PrivateSessionBus::Call> PrivateSessionBus::calls() {
  clearCalls();
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(connection_, kNotifications, kNotificationsPath, kMock, "GetCalls",
                                                nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!reply) throw std::runtime_error(error->message);
  held_.push_back(reply);
  std::vector<Call> result;
  GVariant* list = g_variant_get_child_value(reply, 0);
  held_.push_back(list);
  for (gsize i = 0; i < g_variant_n_children(list); ++i) {
    GVariant* entry = g_variant_get_child_value(list, i);  // (tsav)
    held_.push_back(entry);
    const char* method = nullptr;
    // "&s" borrows the text from the entry; Call then copies it into its own string.
    g_variant_get_child(entry, 1, "&s", &method);
    GVariant* args = g_variant_get_child_value(entry, 2);
    held_.push_back(args);
    result.push_back({method, args});
  }
  return result;
}

// Goes through calls(), so a second callsOf() invalidates the pointers the first one returned.
// Read what you need before asking for another method.
std::vector<GVariant*> PrivateSessionBus::callsOf(const std::string& method) {
  std::vector<GVariant*> result;
  for (const Call& call : calls())
    if (call.method == method) result.push_back(call.args);
  return result;
}

// The signal's arguments travel as an array of variants, each boxed on its own, while "us" gives
// their real types: the id and the action key. In the desktop notification protocol "default" is
// the key for clicking the notification itself.
void PrivateSessionBus::clickNotification(unsigned id) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE("av"));
  g_variant_builder_add(&args, "v", g_variant_new_uint32(id));
  g_variant_builder_add(&args, "v", g_variant_new_string("default"));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, kNotifications, kNotificationsPath, kMock, "EmitSignal",
      g_variant_new("(sssav)", kNotifications, "ActionInvoked", "us", &args), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &error);
  if (!reply) throw std::runtime_error(error->message);
  g_variant_unref(reply);
}

}  // namespace zavilo::testing
