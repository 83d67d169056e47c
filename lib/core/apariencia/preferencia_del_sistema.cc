/*
 * Keeps a boolean notifier in step with the desktop's dark colour scheme. `iniciar()` subscribes
 * to the settings portal's change signal on the session bus, then asks for the present value.
 * GNOME's own setting is tried when there is no bus or the portal's answer holds no usable value.
 * The GLib callbacks receive a raw `Estado` pointer and write through its `duenio`, so the
 * lifetime of `Estado` bounds the pending call and the subscription.
 */
#include "core/apariencia/preferencia_del_sistema.h"

#include <gio/gio.h>

namespace zavilo {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kRuta = "/org/freedesktop/portal/desktop";
constexpr const char* kInterfaz = "org.freedesktop.portal.Settings";
constexpr const char* kEspacio = "org.freedesktop.appearance";
constexpr const char* kEsquemaGnome = "org.gnome.desktop.interface";

// The portal wraps the value in one or two variants depending on its version.
std::optional<std::uint32_t> valorDeVariante(GVariant* valor) {
  // Takes over the caller's reference: each pass frees the outer layer, and the innermost value is
  // freed before returning. A variant holding a variant holding uint32 1 takes two passes and
  // gives 1; null or another type gives none.
  while (valor && g_variant_is_of_type(valor, G_VARIANT_TYPE_VARIANT)) {
    GVariant* dentro = g_variant_get_variant(valor);
    g_variant_unref(valor);
    valor = dentro;
  }
  std::optional<std::uint32_t> resultado;
  if (valor && g_variant_is_of_type(valor, G_VARIANT_TYPE_UINT32)) resultado = g_variant_get_uint32(valor);
  if (valor) g_variant_unref(valor);
  return resultado;
}

}  // namespace

bool oscuroSegunPortal(std::uint32_t colorScheme) { return colorScheme == 1; }
bool oscuroSegunGnome(std::string_view colorScheme) { return colorScheme == "prefer-dark"; }

struct PreferenciaOscuraDelSistema::Estado {
  PreferenciaOscuraDelSistema* duenio;
  GCancellable* cancelar = g_cancellable_new();
  GDBusConnection* bus = nullptr;
  guint suscripcion = 0;
  GSettings* gnome = nullptr;

  ~Estado() {
    // Cancelling makes a reply still under way finish with the cancelled error, which the reply
    // handler checks before it touches this object.
    g_cancellable_cancel(cancelar);
    g_object_unref(cancelar);
    if (bus && suscripcion) g_dbus_connection_signal_unsubscribe(bus, suscripcion);
    if (bus) g_object_unref(bus);
    if (gnome) g_object_unref(gnome);
  }

  void usarGnome() {
    GSettingsSchemaSource* fuente = g_settings_schema_source_get_default();
    // `g_settings_new` aborts the process on a schema that is not installed, and so does reading
    // an absent key; both are looked up first. Without them the notifier keeps its value.
    GSettingsSchema* esquema = fuente ? g_settings_schema_source_lookup(fuente, kEsquemaGnome, TRUE) : nullptr;
    const bool tieneClave = esquema && g_settings_schema_has_key(esquema, "color-scheme");
    if (esquema) g_settings_schema_unref(esquema);
    if (!tieneClave) return;
    gnome = g_settings_new(kEsquemaGnome);
    auto leer = +[](GSettings* ajustes, const char*, gpointer datos) {
      gchar* valor = g_settings_get_string(ajustes, "color-scheme");
      static_cast<Estado*>(datos)->duenio->setValue(oscuroSegunGnome(valor));
      g_free(valor);
    };
    // Connected before the first read, because GLib reports changes only for a key read while a
    // handler is connected. The direct call below does that read and sets the present value.
    g_signal_connect(gnome, "changed::color-scheme", G_CALLBACK(leer), this);
    leer(gnome, nullptr, this);
  }
};

PreferenciaOscuraDelSistema::PreferenciaOscuraDelSistema() : ValueNotifier<bool>(false) {}

PreferenciaOscuraDelSistema::~PreferenciaOscuraDelSistema() = default;

void PreferenciaOscuraDelSistema::iniciar() {
  if (estado_) return;
  estado_ = std::make_shared<Estado>();
  estado_->duenio = this;
  GError* error = nullptr;
  estado_->bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!estado_->bus) {
    g_clear_error(&error);
    estado_->usarGnome();
    return;
  }
  auto cambio = +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parametros,
                    gpointer datos) {
    const char* espacio = nullptr;
    const char* clave = nullptr;
    GVariant* valor = nullptr;
    // `&s` borrows the strings from `parametros`, while `v` gives a new reference:
    // `valorDeVariante` consumes it for the matching key, the other branch frees it.
    g_variant_get(parametros, "(&s&sv)", &espacio, &clave, &valor);
    if (g_strcmp0(espacio, kEspacio) == 0 && g_strcmp0(clave, "color-scheme") == 0) {
      if (auto esquema = valorDeVariante(valor)) static_cast<Estado*>(datos)->duenio->setValue(oscuroSegunPortal(*esquema));
    } else if (valor) {
      g_variant_unref(valor);
    }
  };
  // Subscribed before the read below, so that a change made while that call is under way is not
  // missed.
  estado_->suscripcion = g_dbus_connection_signal_subscribe(estado_->bus, kPortal, kInterfaz, "SettingChanged", kRuta,
                                                            nullptr, G_DBUS_SIGNAL_FLAGS_NONE, cambio,
                                                            estado_.get(), nullptr);
  auto respuesta = +[](GObject* fuente, GAsyncResult* resultado, gpointer datos) {
    GError* fallo = nullptr;
    GVariant* r = g_dbus_connection_call_finish(G_DBUS_CONNECTION(fuente), resultado, &fallo);
    // Has to come before `datos` is used, which then points to a destroyed `Estado`.
    if (g_error_matches(fallo, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      g_error_free(fallo);
      return;  // the owner is gone
    }
    auto* estado = static_cast<Estado*>(datos);
    g_clear_error(&fallo);
    std::optional<std::uint32_t> esquema;
    if (r) {
      GVariant* valor = nullptr;
      g_variant_get(r, "(v)", &valor);
      esquema = valorDeVariante(valor);
      g_variant_unref(r);
    }
    if (esquema) estado->duenio->setValue(oscuroSegunPortal(*esquema));
    else estado->usarGnome();
  };
  // The flag keeps the call from starting the portal, and after 2000 ms it fails; either way the
  // handler gets an error and turns to GNOME's setting.
  g_dbus_connection_call(estado_->bus, kPortal, kRuta, kInterfaz, "Read", g_variant_new("(ss)", kEspacio, "color-scheme"),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, estado_->cancelar, respuesta,
                         estado_.get());
}

}  // namespace zavilo
