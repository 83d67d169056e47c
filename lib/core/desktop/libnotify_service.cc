#include "core/desktop/libnotify_service.h"

#include <stdexcept>

#include <libnotify/notify.h>

#include "core/runtime/gerror_failure.h"

namespace zavilo {

// What a click needs after the call that showed the notification returned.
struct LibnotifyService::Clicked {
  LibnotifyService* service;
  std::optional<std::string> payload;
};

namespace {

// One answer of the bus itself, or empty.
std::string preguntarAlBus(GDBusConnection* bus, const char* metodo, GVariant* argumentos) {
  GVariant* respuesta = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", metodo, argumentos, G_VARIANT_TYPE("(s)"),
                                                    G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (respuesta == nullptr) return {};
  const char* texto = nullptr;
  g_variant_get(respuesta, "(&s)", &texto);
  std::string resultado = texto;
  g_variant_unref(respuesta);
  return resultado;
}

}  // namespace

LibnotifyService::~LibnotifyService() {
  // What is on screen stays there: the next run withdraws it by its id.
  for (auto& [id, notification] : shown_) g_object_unref(notification);
}

bool LibnotifyService::init(OnClick onClick) {
  onClick_ = std::move(onClick);
  if (!notify_is_initted() && !notify_init("Zavilo")) return false;
  ids_.cargar(demonio());
  return true;
}

const std::string& LibnotifyService::demonio() {
  if (!demonio_.empty()) return demonio_;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return demonio_;
  // The daemon's unique name on this bus, and the bus's own id: unique names
  // repeat on a bus started again (the next session, the next boot).
  const std::string dueno =
      preguntarAlBus(bus, "GetNameOwner", g_variant_new("(s)", "org.freedesktop.Notifications"));
  const std::string delBus = preguntarAlBus(bus, "GetId", nullptr);
  g_object_unref(bus);
  if (!dueno.empty() && !delBus.empty()) demonio_ = delBus + " " + dueno;
  return demonio_;
}

void LibnotifyService::cerrarAnterior(std::uint32_t delDemonio) {
  auto* anterior =
      NOTIFY_NOTIFICATION(g_object_new(NOTIFY_TYPE_NOTIFICATION, "id", static_cast<gint>(delDemonio), nullptr));
  // It may be gone already (closed by the person, or expired): nothing to report.
  notify_notification_close(anterior, nullptr);
  g_object_unref(anterior);
}

void LibnotifyService::onDefaultAction(NotifyNotification*, char*, void* data) {
  auto* clicked = static_cast<Clicked*>(data);
  if (clicked->service->onClick_) clicked->service->onClick_(clicked->payload);
}

void LibnotifyService::show(int id, const std::string& title, const std::string& body,
                            const std::optional<std::string>& payload) {
  if (!notify_is_initted()) throw std::runtime_error("libnotify sin iniciar");
  NotifyNotification*& notification = shown_[id];
  if (notification) {
    notify_notification_update(notification, title.c_str(), body.c_str(), nullptr);
    notify_notification_clear_actions(notification);
  } else {
    // An earlier run's notification of this id is replaced, not stacked beside.
    notification = NOTIFY_NOTIFICATION(g_object_new(NOTIFY_TYPE_NOTIFICATION, "id",
                                                    static_cast<gint>(ids_.de(id).value_or(0)), "summary",
                                                    title.c_str(), "body", body.c_str(), nullptr));
    notify_notification_set_app_name(notification, "Zavilo");
  }
  notify_notification_set_timeout(notification, NOTIFY_EXPIRES_DEFAULT);
  notify_notification_add_action(
      notification, "default", "Abrir", &LibnotifyService::onDefaultAction, new Clicked{this, payload},
      [](void* data) { delete static_cast<Clicked*>(data); });
  GError* error = nullptr;
  if (!notify_notification_show(notification, &error)) throwGError(error);
  gint delDemonio = 0;
  g_object_get(notification, "id", &delDemonio, nullptr);
  if (delDemonio > 0) ids_.guardar(demonio(), id, static_cast<std::uint32_t>(delDemonio));
}

void LibnotifyService::cancel(int id) {
  const std::optional<std::uint32_t> guardado = ids_.de(id);
  ids_.olvidar(id);
  auto found = shown_.find(id);
  if (found == shown_.end()) {
    if (guardado) cerrarAnterior(*guardado);
    return;
  }
  NotifyNotification* notification = found->second;
  shown_.erase(found);
  GError* error = nullptr;
  const bool closed = notify_notification_close(notification, &error);
  g_object_unref(notification);
  if (!closed) throwGError(error);
}

void LibnotifyService::cancelAll() {
  auto shown = std::move(shown_);
  shown_.clear();
  for (auto& [id, notification] : shown) {
    notify_notification_close(notification, nullptr);
    g_object_unref(notification);
  }
  for (const auto& [id, delDemonio] : ids_.todos())
    if (!shown.contains(id)) cerrarAnterior(delDemonio);
  ids_.olvidarTodos();
}

}  // namespace zavilo
