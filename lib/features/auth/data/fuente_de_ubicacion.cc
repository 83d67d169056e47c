/*
 * Gets the device's position from GeoClue over D-Bus, without blocking. obtener creates a Pedido,
 * starts its time limit and launches correr, which connects, creates a GeoClue client, sets it up,
 * listens for its signal and starts it; the signal leads to leerPosicion, which reads the fix. The
 * answer, the time limit, a cancellation and a bus failure all go through Pedido::acabar, where
 * the first one wins and the client is released. The connection lives in a shared Bus, so a
 * running request can outlast the source object. One request is current at a time: a new one ends
 * the previous one.
 */
#include "features/auth/data/fuente_de_ubicacion.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

#include <gio/gio.h>

#include "core/runtime/debug_log.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {
namespace {

constexpr std::string_view kTag = "[ubicacion] ";
constexpr std::string_view kSinGeocodificador = "no hay un servicio de direcciones en este equipo";
constexpr std::string_view kSinAjustes = "no hay ajustes de ubicación que abrir en este equipo";

constexpr const char* kServicio = "org.freedesktop.GeoClue2";
constexpr const char* kManager = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* kInterfazManager = "org.freedesktop.GeoClue2.Manager";
constexpr const char* kInterfazCliente = "org.freedesktop.GeoClue2.Client";
constexpr const char* kInterfazLugar = "org.freedesktop.GeoClue2.Location";
constexpr const char* kPropiedades = "org.freedesktop.DBus.Properties";
constexpr const char* kDesktopId = "com.zavilo.zavilo";
constexpr std::uint32_t kPrecisionExacta = 8;  // GCLUE_ACCURACY_LEVEL_EXACT
// A question to the bus itself is answered at once or not at all.
constexpr int kEsperaDelBusMs = 2000;

// Lets a unique_ptr own one reference to a GVariant, so replies are released on early returns and
// exceptions too.
struct SoltarVariante {
  void operator()(GVariant* v) const {
    if (v) g_variant_unref(v);
  }
};
using Variante = std::unique_ptr<GVariant, SoltarVariante>;

// A D-Bus failure, told apart where the answer depends on it.
struct FalloDeBus : std::runtime_error {
  // The message is copied into the exception, so the GError can be freed afterwards. Only the
  // bus's access-denied code sets negado; other errors count as plain failures.
  explicit FalloDeBus(const GError* error)
      : std::runtime_error(error->message), negado(g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_ACCESS_DENIED)) {}
  bool negado;
};

// Takes ownership of error and frees it, so callers must not touch it afterwards.
std::exception_ptr falloDe(GError* error) {
  auto fallo = std::make_exception_ptr(FalloDeBus(error));
  g_error_free(error);
  return fallo;
}

// The end of opening a connection (to the system bus or to an address).
template <GDBusConnection* (*terminar)(GAsyncResult*, GError**)>
void conexionLista(GObject*, GAsyncResult* resultado, gpointer datos) {
  // Takes back the completion that conectar allocated, so it is freed on both paths. On success
  // the connection is passed on with a reference that the receiver must keep or release.
  std::unique_ptr<Completion<GDBusConnection*>> fin(static_cast<Completion<GDBusConnection*>*>(datos));
  GError* error = nullptr;
  if (GDBusConnection* conexion = terminar(resultado, &error)) fin->resolve(conexion);
  else fin->reject(falloDe(error));
}

Task<Variante> llamar(GDBusConnection* bus, const char* destino, const char* ruta, const char* interfaz,
                      const char* metodo, GVariant* parametros, const char* tipo, int esperaMs = -1) {
  auto* fin = new Completion<Variante>();
  // The task is taken before the call starts because the callback deletes the completion; the task
  // must not depend on fin afterwards.
  auto task = fin->task();
  // A floating parametros is consumed by the call, so callers pass a fresh g_variant_new result
  // and do not release it. When tipo is given, a reply of another type arrives as an error, which
  // is why callers can unpack replies without checking them again. A wait of -1 means the D-Bus
  // default.
  g_dbus_connection_call(
      bus, destino, ruta, interfaz, metodo, parametros, tipo ? G_VARIANT_TYPE(tipo) : nullptr, G_DBUS_CALL_FLAGS_NONE,
      esperaMs, nullptr,
      +[](GObject* fuente, GAsyncResult* resultado, gpointer datos) {
        std::unique_ptr<Completion<Variante>> fin(static_cast<Completion<Variante>*>(datos));
        GError* error = nullptr;
        Variante respuesta(g_dbus_connection_call_finish(G_DBUS_CONNECTION(fuente), resultado, &error));
        if (respuesta) fin->resolve(std::move(respuesta));
        else fin->reject(falloDe(error));
      },
      fin);
  return task;
}

Task<Variante> llamarAGeoClue(GDBusConnection* bus, const char* ruta, const char* interfaz, const char* metodo,
                              GVariant* parametros = nullptr, const char* tipo = nullptr) {
  return llamar(bus, kServicio, ruta, interfaz, metodo, parametros, tipo);
}

// A call whose answer nobody waits for: the end of a client.
void avisarAGeoClue(GDBusConnection* bus, const char* ruta, const char* interfaz, const char* metodo,
                    GVariant* parametros = nullptr) {
  // With no callback the message is marked as expecting no reply, and nothing of the request has
  // to stay alive. That makes it usable from the Pedido destructor.
  g_dbus_connection_call(bus, kServicio, ruta, interfaz, metodo, parametros, nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                         nullptr, nullptr, nullptr);
}

Task<> ponerPropiedad(GDBusConnection* bus, const std::string& cliente, const char* nombre, GVariant* valor) {
  // The standard Set call takes the interface, the property name and the value boxed in a variant.
  // Packing consumes the floating reference of valor.
  co_await llamarAGeoClue(bus, cliente.c_str(), kPropiedades, "Set",
                          g_variant_new("(ssv)", kInterfazCliente, nombre, valor));
}

std::optional<double> numeroDe(GVariant* propiedades, const char* nombre) {
  double valor = 0;
  // A property of another type than double is treated like a missing one.
  if (!g_variant_lookup(propiedades, nombre, "d", &valor)) return std::nullopt;
  return valor;
}

// GeoClue's location object as a fix: its accuracy only when it says
// something (finite and above 0); out-of-range coordinates give nothing.
std::optional<Ubicacion> ubicacionDe(GVariant* propiedades) {
  const auto lat = numeroDe(propiedades, "Latitude");
  const auto lng = numeroDe(propiedades, "Longitude");
  if (!lat || !lng) return std::nullopt;
  auto precision = numeroDe(propiedades, "Accuracy");
  // Only the accuracy is dropped here, not the position: 25.0 is kept, while 0.0, a negative
  // number or NaN leaves a fix without accuracy.
  if (precision && !(std::isfinite(*precision) && *precision > 0)) precision.reset();
  Ubicacion ubicacion(*lat, *lng, precision);
  if (!ubicacion.valida()) return std::nullopt;
  return ubicacion;
}

ResultadoDeUbicacion problemaPor(const FalloDeBus& fallo) {
  // A refusal is an expected answer with its own problem value, so it is not logged; other bus
  // failures are logged and become the general error.
  if (fallo.negado) return ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::permisoNegado);
  debugLog(kTag, std::string("no se pudo obtener: ") + fallo.what());
  return ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::error);
}

}  // namespace

// The connection GeoClue is reached on, opened on first use and kept.
struct FuenteDeUbicacionDelSistema::Bus {
  // Empty means the system bus; otherwise the D-Bus address to connect to.
  std::string direccion;
  GObjectPtr<GDBusConnection> conexion;

  // `yo` is this same bus, kept while the connection opens.
  static Task<GDBusConnection*> conectar(std::shared_ptr<Bus> yo) {
    // A bus that went away (the system's restarted) is opened again.
    if (yo->conexion && !g_dbus_connection_is_closed(yo->conexion.get())) co_return yo->conexion.get();
    // The closed connection is dropped before waiting, so the check after the wait tells whether
    // another request has stored a new one meanwhile.
    yo->conexion.reset();
    auto* fin = new Completion<GDBusConnection*>();
    auto task = fin->task();
    if (yo->direccion.empty()) {
      g_bus_get(G_BUS_TYPE_SYSTEM, nullptr, conexionLista<g_bus_get_finish>, fin);
    } else {
      // A direct connection must be told that a message bus is at the other end, so that it greets
      // the bus and gets a name of its own.
      g_dbus_connection_new_for_address(yo->direccion.c_str(),
                                        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                        nullptr, nullptr, conexionLista<g_dbus_connection_new_for_address_finish>, fin);
    }
    GDBusConnection* nueva = co_await task;
    // The system bus going away must not end the program, as it would for
    // the process's shared connection.
    g_dbus_connection_set_exit_on_close(nueva, FALSE);
    // Two requests may have opened one each: the first kept stays.
    if (!yo->conexion) yo->conexion = adoptGObject(nueva);
    else g_object_unref(nueva);
    // The pointer is borrowed from the Bus, which may replace its connection later. Callers that
    // go on waiting take their own reference.
    co_return yo->conexion.get();
  }
};

// One request: its answer, its time limit and the GeoClue client it made,
// let go of (stopped, deleted, its signal no longer heard) however it ends.
struct FuenteDeUbicacionDelSistema::Pedido {
  Completion<ResultadoDeUbicacion> fin;
  // Null until the bus is connected; soltar has nothing to undo on the bus before that.
  GObjectPtr<GDBusConnection> conexion;
  // Object path of the GeoClue client, empty while there is none to delete.
  std::string cliente;
  bool arrancado = false;
  // Zero means not subscribed, as GDBus never hands out that id.
  unsigned suscripcion = 0;
  Timer limite;

  ~Pedido() { soltar(); }

  bool terminado() const { return fin.isDone(); }

  void acabar(ResultadoDeUbicacion resultado) {
    // Later endings are ignored, for example a position that arrives after the time limit.
    if (terminado()) return;
    // Let go first: whoever takes the answer may ask again at once.
    soltar();
    fin.resolve(std::move(resultado));
  }

  // Can run more than once: each part is marked as released when it is let go. correr relies on
  // this when a request ends before its client exists, since the first call finds no client and
  // the second deletes it.
  void soltar() {
    limite.cancel();
    if (!conexion) return;
    if (suscripcion) g_dbus_connection_signal_unsubscribe(conexion.get(), std::exchange(suscripcion, 0));
    if (cliente.empty()) return;
    if (arrancado) avisarAGeoClue(conexion.get(), cliente.c_str(), kInterfazCliente, "Stop");
    // Deleting comes after Stop and needs the path, so cliente is cleared only afterwards.
    avisarAGeoClue(conexion.get(), kManager, kInterfazManager, "DeleteClient",
                   g_variant_new("(o)", cliente.c_str()));
    cliente.clear();
    arrancado = false;
  }
};

FuenteDeUbicacionDelSistema::FuenteDeUbicacionDelSistema(Clock& reloj, std::string direccionDelBus)
    : reloj_(reloj), bus_(std::make_shared<Bus>()) {
  bus_->direccion = std::move(direccionDelBus);
}

FuenteDeUbicacionDelSistema::~FuenteDeUbicacionDelSistema() { cancelar(); }

void FuenteDeUbicacionDelSistema::cancelar() {
  // actual_ is emptied before the request ends, so a new request made by whoever receives the
  // answer is not overwritten. For a request that has already finished, acabar does nothing.
  if (auto pedido = std::move(actual_)) pedido->acabar(ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::error));
}

Task<ResultadoDeUbicacion> FuenteDeUbicacionDelSistema::obtener() {
  // A caller still waiting on an earlier request gets the general error before the new request
  // begins.
  cancelar();
  auto pedido = std::make_shared<Pedido>();
  actual_ = pedido;
  // The timer is a member of the request, so a strong pointer in its callback would form a cycle
  // and keep the request alive.
  pedido->limite = reloj_.startTimer(kLimite, [debil = std::weak_ptr<Pedido>(pedido)] {
    if (auto p = debil.lock()) p->acabar(ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::tiempoAgotado));
  });
  // correr runs on its own because it ends once Start is answered, usually before there is a
  // position. The wait is therefore on fin, not on correr.
  spawn(correr(bus_, pedido), std::string(kTag));
  co_return co_await pedido->fin.task();
}

Task<> FuenteDeUbicacionDelSistema::correr(std::shared_ptr<Bus> bus, std::shared_ptr<Pedido> pedido) {
  try {
    GDBusConnection* conexion = co_await Bus::conectar(bus);
    // The time limit or a cancellation can end the request during any wait, so this check follows
    // each one that has further steps after it.
    if (pedido->terminado()) co_return;
    // The request keeps its own reference because soltar and leerPosicion need the connection
    // later, even if the Bus has changed to a new one.
    pedido->conexion = retainGObject(conexion);
    Variante creado = co_await llamarAGeoClue(conexion, kManager, kInterfazManager, "CreateClient", nullptr, "(o)");
    const char* ruta = nullptr;
    // The path points into creado, so it is copied into the request before the reply goes away.
    g_variant_get(creado.get(), "(&o)", &ruta);
    pedido->cliente = ruta;
    // Ended meanwhile: the client it got goes at once.
    if (pedido->terminado()) {
      pedido->soltar();
      co_return;
    }
    // GeoClue identifies the application by its desktop id and expects it before Start.
    co_await ponerPropiedad(conexion, pedido->cliente, "DesktopId", g_variant_new_string(kDesktopId));
    if (pedido->terminado()) co_return;
    co_await ponerPropiedad(conexion, pedido->cliente, "RequestedAccuracyLevel", g_variant_new_uint32(kPrecisionExacta));
    if (pedido->terminado()) co_return;
    auto alLlegar = +[](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parametros,
                        gpointer datos) {
      // The subscription holds only a weak pointer, so a late signal cannot revive a request that
      // is gone.
      auto pedido = static_cast<std::weak_ptr<Pedido>*>(datos)->lock();
      if (!pedido || pedido->terminado()) return;
      const char* nueva = nullptr;
      // The signal carries the old and the new location path; the null skips the old one. The new
      // one is borrowed from parametros, and leerPosicion takes it as a std::string copy because
      // its read outlasts this callback.
      g_variant_get(parametros, "(&o&o)", nullptr, &nueva);
      spawn(leerPosicion(pedido, nueva), std::string(kTag));
    };
    // Subscribing comes before Start, otherwise the first position could be announced with nobody
    // listening. The heap-allocated weak pointer is deleted by the last argument when GDBus drops
    // the subscription.
    pedido->suscripcion = g_dbus_connection_signal_subscribe(
        conexion, kServicio, kInterfazCliente, "LocationUpdated", pedido->cliente.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, alLlegar, new std::weak_ptr<Pedido>(pedido),
        +[](gpointer datos) { delete static_cast<std::weak_ptr<Pedido>*>(datos); });
    // Set before waiting, so that a request ended while Start is still unanswered also sends Stop.
    pedido->arrancado = true;
    co_await llamarAGeoClue(conexion, pedido->cliente.c_str(), kInterfazCliente, "Start");
  } catch (const FalloDeBus& fallo) {
    // acabar would ignore a late failure anyway; the check also keeps problemaPor from logging one
    // for a request that is already over.
    if (!pedido->terminado()) pedido->acabar(problemaPor(fallo));
  }
}

Task<> FuenteDeUbicacionDelSistema::leerPosicion(std::shared_ptr<Pedido> pedido, std::string ruta) {
  try {
    Variante respuesta = co_await llamarAGeoClue(pedido->conexion.get(), ruta.c_str(), kPropiedades, "GetAll",
                                                 g_variant_new("(s)", kInterfazLugar), "(a{sv})");
    // The reply is a tuple with one element, and child 0 is the property dictionary. The call
    // returns a new reference, which this variable owns.
    Variante propiedades(g_variant_get_child_value(respuesta.get(), 0));
    const auto ubicacion = ubicacionDe(propiedades.get());
    // A position that cannot be used ends the request with an error instead of waiting for a
    // further update.
    pedido->acabar(ubicacion ? ResultadoDeUbicacion::de(*ubicacion)
                             : ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::error));
  } catch (const FalloDeBus& fallo) {
    if (!pedido->terminado()) pedido->acabar(problemaPor(fallo));
  }
}

Task<bool> FuenteDeUbicacionDelSistema::puedeDarUbicacion() {
  try {
    GDBusConnection* conexion = co_await Bus::conectar(bus_);
    // Another call may replace the shared connection while this one waits, so it holds its own
    // reference to the end.
    auto sostenida = retainGObject(conexion);
    // The question goes to the bus itself, so asking does not start GeoClue, and it waits at most
    // 2 seconds.
    Variante tiene = co_await llamar(conexion, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "NameHasOwner", g_variant_new("(s)", kServicio), "(b)", kEsperaDelBusMs);
    gboolean hayDuenio = FALSE;
    g_variant_get(tiene.get(), "(b)", &hayDuenio);
    if (hayDuenio) co_return true;
    // GeoClue usually sleeps until someone asks: the bus starts it.
    Variante activables = co_await llamar(conexion, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "ListActivatableNames", nullptr, "(as)",
                                          kEsperaDelBusMs);
    GVariantIter* nombres = nullptr;
    // This allocates the iterator, which is freed after the loop. The names read with "&s" are
    // borrowed from activables and must not be freed.
    g_variant_get(activables.get(), "(as)", &nombres);
    bool activable = false;
    const char* nombre = nullptr;
    while (!activable && g_variant_iter_next(nombres, "&s", &nombre)) activable = g_strcmp0(nombre, kServicio) == 0;
    g_variant_iter_free(nombres);
    co_return activable;
  } catch (const FalloDeBus&) {
    // A bus that cannot be reached, refuses or takes too long counts as no location service,
    // without a log line.
    co_return false;
  }
}

Task<std::optional<std::string>> FuenteDeUbicacionDelSistema::direccionDe(const Ubicacion&) {
  // No lookup is attempted: the result is always empty, and callers must be able to show a
  // position without an address.
  debugLog(kTag, "sin dirección: " + std::string(kSinGeocodificador));
  co_return std::nullopt;
}

Task<> FuenteDeUbicacionDelSistema::resolver(ProblemaDeUbicacion) {
  // Whatever the problem, this only logs and finishes normally, so its end does not mean that the
  // problem was solved.
  debugLog(kTag, "no se pudieron abrir los ajustes: " + std::string(kSinAjustes));
  co_return;
}

std::string toString(ProblemaDeUbicacion problema) {
  switch (problema) {
    case ProblemaDeUbicacion::permisoNegado:
      return "ProblemaDeUbicacion.permisoNegado";
    case ProblemaDeUbicacion::permisoNegadoParaSiempre:
      return "ProblemaDeUbicacion.permisoNegadoParaSiempre";
    case ProblemaDeUbicacion::gpsApagado:
      return "ProblemaDeUbicacion.gpsApagado";
    case ProblemaDeUbicacion::tiempoAgotado:
      return "ProblemaDeUbicacion.tiempoAgotado";
    case ProblemaDeUbicacion::error:
      // Falls to the return below, which also covers values outside the enumeration. With no
      // default branch, the compiler can warn about an enumerator left out.
      break;
  }
  return "ProblemaDeUbicacion.error";
}

}  // namespace zavilo
