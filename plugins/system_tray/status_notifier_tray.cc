/*
 * Puts the program's icon in the desktop's tray by exporting a StatusNotifierItem object on the
 * session bus. The first setIcon exports the object, takes a bus name and registers it with the
 * watcher; once registered, later calls only signal a change, and the desktop reads the properties
 * again. Property reads are answered from the tray's fields, and clicks reach listener_ through
 * onMethod. The menu is a separate dbusmenu server whose activations go to the same listener. The
 * callbacks hold a plain pointer to the tray, so destroy withdraws the object before the tray
 * goes.
 */
#include "plugins/system_tray/status_notifier_tray.h"

#include "engine/view.h"
#include "plugins/system_tray/system_tray_plugin.h"

#include <stdexcept>

#include <gio/gio.h>
#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>
#include <unistd.h>

#include "core/runtime/gerror_failure.h"

namespace zavilo::plugins {

namespace {

constexpr const char* kInterface = "org.kde.StatusNotifierItem";
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

// GDBus checks calls and property reads against this description before they reach the callbacks.
// A property added here also needs its answer in Bus::property, and a method its case in onMethod.
constexpr const char* kIntrospection = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

}  // namespace

// The GDBus callbacks of the exported item.
struct StatusNotifierTray::Bus {
  static void method(GDBusConnection*, const char*, const char*, const char*, const char* name, GVariant*,
                     GDBusMethodInvocation* invocation, void* data) {
    // The reply goes out before the listener runs, so a slow listener does not keep the desktop
    // waiting. It is empty because none of the methods declares an output.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    static_cast<StatusNotifierTray*>(data)->onMethod(name);
  }

  static GVariant* property(GDBusConnection*, const char*, const char*, const char*, const char* name, GError**,
                            void* data) {
    auto* tray = static_cast<StatusNotifierTray*>(data);
    const std::string property = name;
    if (property == "Category") return g_variant_new_string("Communications");
    if (property == "Id") return g_variant_new_string("zavilo");
    if (property == "Title") return g_variant_new_string("Zavilo");
    if (property == "Status") return g_variant_new_string("Active");
    // The icon name and the theme path work together: the desktop looks for the name inside that
    // folder, which need not belong to an installed theme.
    if (property == "IconName") return g_variant_new_string(tray->iconName_.c_str());
    if (property == "IconThemePath") return g_variant_new_string(tray->iconThemePath_.c_str());
    // False tells the desktop that a primary click should call Activate instead of opening the
    // menu.
    if (property == "ItemIsMenu") return g_variant_new_boolean(FALSE);
    if (property == "Menu") return g_variant_new_object_path(kMenuPath);
    // The structure holds an icon name, pixmaps, a title and a body; only the title is filled. The
    // @ in the format takes the empty pixmap array as a ready-made value.
    if (property == "ToolTip")
      return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                           tray->toolTip_.c_str(), "");
    return nullptr;
  }
};

StatusNotifierTray::StatusNotifierTray(std::filesystem::path assetsRoot) : assetsRoot_(std::move(assetsRoot)) {}

StatusNotifierTray::~StatusNotifierTray() { destroy(); }

// Exports the object before asking for the name, so whoever sees the name finds the object already
// there. The bus calls are synchronous and block the caller; failures leave through throwGError.
void StatusNotifierTray::exportItem() {
  GError* error = nullptr;
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!connection_) throwGError(error);
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
  if (!node) throwGError(error);
  static const GDBusInterfaceVTable vtable = {&Bus::method, &Bus::property, nullptr, {}};
  registration_ =
      g_dbus_connection_register_object(connection_, kItemPath, node->interfaces[0], &vtable, this, nullptr, &error);
  // The registration keeps its own reference to the interface description, so the node can be
  // released whether or not it succeeded.
  g_dbus_node_info_unref(node);
  if (!registration_) throwGError(error);
  // Process 4321 asks for "org.kde.StatusNotifierItem-4321-1".
  busName_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  GVariant* owned = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "RequestName",
                                                g_variant_new("(su)", busName_.c_str(), 4u /* do not queue */),
                                                G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!owned) throwGError(error);
  g_variant_unref(owned);
}

Task<> StatusNotifierTray::setIcon(std::string asset) {
  const std::filesystem::path file = assetsRoot_ / asset;
  // With the root "/app/data", the asset "images/tray.png" gives the theme path "/app/data/images"
  // and the icon name "tray".
  iconThemePath_ = file.parent_path().string();
  iconName_ = file.stem().string();
  if (registered_) {
    emit("NewIcon");
    co_return;
  }
  // The connection may already exist from a call whose registration the watcher did not accept;
  // then only the registration is tried again.
  if (!connection_) exportItem();
  // Asynchronous: the watcher may live in this very process (tests do).
  Completion<> registeredWithWatcher;
  // Without a running watcher the call fails instead of starting one, and an unanswered call gives
  // up after 5000 ms.
  g_dbus_connection_call(
      connection_, kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem",
      g_variant_new("(s)", busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr,
      [](GObject* source, GAsyncResult* result, void* data) {
        auto* completion = static_cast<Completion<>*>(data);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply) {
          g_variant_unref(reply);
          completion->resolve();
        } else {
          completion->reject(std::make_exception_ptr(
              std::runtime_error(std::string("sin StatusNotifierWatcher: ") + error->message)));
          g_error_free(error);
        }
        // GIO runs this callback once, on success, error or timeout, so the heap copy is freed
        // here and nowhere else.
        delete completion;
      },
      new Completion<>(registeredWithWatcher));
  co_await registeredWithWatcher.task();
  // Set only after the watcher has accepted the item; until then setIcon and setToolTip emit no
  // change signals.
  registered_ = true;
}

void StatusNotifierTray::setToolTip(const std::string& text) {
  // Kept even before registration, since the desktop reads it as a property later.
  toolTip_ = text;
  if (registered_) emit("NewToolTip");
}

void StatusNotifierTray::setContextMenu(const std::vector<ItemDeBandeja>& items) {
  // The menu is rebuilt whole on each call. The old server is released first because the new one
  // serves the same object path.
  if (menu_) g_object_unref(menu_);
  menu_ = dbusmenu_server_new(kMenuPath);
  DbusmenuMenuitem* root = dbusmenu_menuitem_new_with_id(0);
  // The root has id 0 and the entries count from 1, separators included: label, separator, label
  // become 1, 2 and 3.
  int id = 0;
  for (const auto& item : items) {
    DbusmenuMenuitem* entry = dbusmenu_menuitem_new_with_id(++id);
    if (item.separator) {
      dbusmenu_menuitem_property_set(entry, DBUSMENU_MENUITEM_PROP_TYPE, DBUSMENU_CLIENT_TYPES_SEPARATOR);
    } else {
      dbusmenu_menuitem_property_set(entry, DBUSMENU_MENUITEM_PROP_LABEL, item.label.c_str());
      // The entry owns this copy of the key, so it outlasts the items vector and is freed with the
      // entry.
      g_object_set_data_full(G_OBJECT(entry), "zavilo-key", g_strdup(item.key.c_str()), g_free);
      g_signal_connect(entry, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                       G_CALLBACK(+[](DbusmenuMenuitem* activated, unsigned, void* data) {
                         auto* tray = static_cast<StatusNotifierTray*>(data);
                         const char* key = static_cast<const char*>(g_object_get_data(G_OBJECT(activated), "zavilo-key"));
                         if (tray->listener_.menuClick && key) tray->listener_.menuClick(key);
                       }),
                       this);
    }
    dbusmenu_menuitem_child_append(root, entry);
    // The parent holds its own reference after the append, so the one from creation is dropped;
    // the same goes for the root once the server has it.
    g_object_unref(entry);
  }
  dbusmenu_server_set_root(menu_, root);
  g_object_unref(root);
}

// Can be called again, as the destructor does after an explicit call: the pointers are cleared,
// and without a connection it returns early. A later setIcon exports and registers the item anew.
void StatusNotifierTray::destroy() {
  if (menu_) {
    g_object_unref(menu_);
    menu_ = nullptr;
  }
  if (!connection_) return;
  if (registration_) g_dbus_connection_unregister_object(connection_, registration_);
  registration_ = 0;
  if (!busName_.empty()) {
    g_dbus_connection_call(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "ReleaseName", g_variant_new("(s)", busName_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
                           -1, nullptr, nullptr, nullptr);
  }
  // The name's release is sent without waiting for a reply, so the flush pushes it out before the
  // connection's reference is dropped.
  g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
  connection_ = nullptr;
  registered_ = false;
}

void StatusNotifierTray::emit(const char* signal) {
  if (!connection_) return;
  // With no destination named, the signal goes to every listener on the bus. It carries no
  // arguments, which fits NewIcon and NewToolTip but not NewStatus, which declares one.
  g_dbus_connection_emit_signal(connection_, nullptr, kItemPath, kInterface, signal, nullptr, nullptr);
}

// SecondaryActivate and Scroll are answered on the bus but have no effect here.
void StatusNotifierTray::onMethod(const std::string& method) {
  if (method == "Activate" && listener_.primaryPress) listener_.primaryPress();
  if (method == "ContextMenu" && listener_.secondaryPress) listener_.secondaryPress();
}

}  // namespace zavilo::plugins

void system_tray_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  // The tray icons ship in the bundle's data folder, beside the program.
  registrar.publish(
      std::make_shared<zavilo::plugins::StatusNotifierTray>(registrar.view().project().dataDirectory()));
}
