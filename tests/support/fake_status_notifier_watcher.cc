/*
 * Plays the watcher's side of the tray protocol on a given connection. The constructor exports the
 * object, claims the bus name and turns the main loop until the claim is confirmed; from then on,
 * incoming calls reach `onMethod` through that same loop, which appends the named services to
 * `items_`. The destructor undoes both steps. `callOnBus` is the opposite direction, a call from
 * the test to an item, and waits on the loop in the same way.
 */
#include "support/fake_status_notifier_watcher.h"

#include <stdexcept>

#include "support/main_loop_pump.h"

namespace zavilo::testing {

namespace {

// GDBus checks incoming calls against this description, so `onMethod` sees only these two methods,
// each with one string.
constexpr const char* kWatcherXml = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  </interface>
</node>)";

}  // namespace

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(GDBusConnection* connection) : connection_(connection) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
  static const GDBusInterfaceVTable vtable = {&FakeStatusNotifierWatcher::onMethod, nullptr, nullptr, {}};
  registration_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher", node->interfaces[0],
                                                    &vtable, this, nullptr, nullptr);
  // The registration holds its own reference to the interface description, so the parsed node can
  // go.
  g_dbus_node_info_unref(node);
  // Claimed after the object is registered, so a client that sees the name appear finds the object
  // already there.
  owner_ = g_bus_own_name_on_connection(
      connection_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
      [](GDBusConnection*, const char*, void* data) { static_cast<FakeStatusNotifierWatcher*>(data)->owned_ = true; },
      nullptr, this, nullptr);
  // The name callback arrives through the main loop, hence the pump. If another connection keeps
  // the name, `owned_` stays false and the wait times out.
  if (!registration_ || !pumpUntil([this] { return owned_; }))
    throw std::runtime_error("the fake watcher could not take its name");
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher() {
  g_bus_unown_name(owner_);
  g_dbus_connection_unregister_object(connection_, registration_);
  // Sends the queued name release before the destructor returns.
  g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
}

void FakeStatusNotifierWatcher::onMethod(GDBusConnection*, const char*, const char*, const char*, const char* method,
                                         GVariant* parameters, GDBusMethodInvocation* invocation, void* data) {
  auto* self = static_cast<FakeStatusNotifierWatcher*>(data);
  if (std::string(method) == "RegisterStatusNotifierItem") {
    const char* service = nullptr;
    // `&s` borrows the string from `parameters`; `items_` stores a copy.
    g_variant_get(parameters, "(&s)", &service);
    self->items_.emplace_back(service);
  }
  // Both methods get an empty reply, but a host registration is not recorded.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

bool callOnBus(GDBusConnection* connection, const std::string& busName, const std::string& path,
               const std::string& interface, const std::string& method, GVariant* args) {
  struct Reply {
    bool done = false;
    bool ok = false;
  } reply;
  // The 5000 ms limit is below the pump's default 10 s, so an unanswered call ends as an error
  // while the pump is still waiting for `reply.done`.
  g_dbus_connection_call(
      connection, busName.c_str(), path.c_str(), interface.c_str(), method.c_str(), args, nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
      [](GObject* source, GAsyncResult* result, void* data) {
        auto* reply = static_cast<Reply*>(data);
        GVariant* value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
        reply->ok = value != nullptr;
        if (value) g_variant_unref(value);
        reply->done = true;
      },
      &reply);
  return pumpUntil([&] { return reply.done; }) && reply.ok;
}

}  // namespace zavilo::testing
