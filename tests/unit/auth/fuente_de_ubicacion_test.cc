#include "features/auth/data/fuente_de_ubicacion.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include "core/runtime/debug_log.h"
#include "support/manual_clock.h"
#include "support/private_bus.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::ManualClock;
using testing::PrivateSessionBus;
using testing::pumpUntil;
using testing::watch;

constexpr const char* kGeoClue = "org.freedesktop.GeoClue2";
constexpr const char* kCliente1 = "/org/freedesktop/GeoClue2/Client/1";
constexpr const char* kCliente2 = "/org/freedesktop/GeoClue2/Client/2";

// The stand-in GeoClue of tests/support on the test's bus, for as long as it lives.
class GeoClueFalso {
 public:
  explicit GeoClueFalso(std::vector<std::string> argumentos) {
    std::vector<std::string> linea{"/usr/bin/python3", ZAVILO_GEOCLUE_FALSO, "--bus", bus().address()};
    linea.insert(linea.end(), argumentos.begin(), argumentos.end());
    // argv points into the strings of `linea`, so that vector must not change from here until the
    // spawn. The closing nullptr marks the end of the arguments.
    std::vector<char*> argv;
    for (auto& a : linea) argv.push_back(a.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    // G_SPAWN_DO_NOT_REAP_CHILD leaves the child for the destructor's waitpid; without it GLib
    // would not let this process collect its exit.
    if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid_, &error))
      throw std::runtime_error(error->message);
    // A started process is not yet a service on the bus. Returning before it owns the name would
    // let a test's first request fail as if GeoClue were missing.
    if (!bus().waitForName(kGeoClue)) throw std::runtime_error("GeoClue falso no arrancó");
  }
  // Ends the process, collects it so that no zombie stays, and then waits for the bus to notice
  // that the name is free. Without that last wait, the next test that expects no GeoClue could
  // still find this one.
  ~GeoClueFalso() {
    kill(pid_, SIGTERM);
    int estado = 0;
    waitpid(pid_, &estado, 0);
    g_spawn_close_pid(pid_);
    pumpUntil([] { return !bus().nameHasOwner(kGeoClue); });
  }

  static PrivateSessionBus& bus() { return PrivateSessionBus::shared(); }

  // Every call it got, as "Metodo [argumento]".
  std::vector<std::string> llamadas() const {
    // The expected type makes GLib turn a reply of any other shape into an error, so `r` is either
    // null or fits the format read below. A failed call gives an empty list.
    GVariant* r = g_dbus_connection_call_sync(bus().connection(), kGeoClue, "/org/freedesktop/GeoClue2/Manager",
                                              "com.zavilo.GeoClueFalso", "Llamadas", nullptr, G_VARIANT_TYPE("(as)"),
                                              G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    std::vector<std::string> lista;
    if (!r) return lista;
    GVariantIter* iter = nullptr;
    const char* texto = nullptr;
    // The iterator is allocated here and must be freed. "&s" lends pointers into `r`, so each text
    // is copied into the list before `r` is released.
    g_variant_get(r, "(as)", &iter);
    while (g_variant_iter_next(iter, "&s", &texto)) lista.emplace_back(texto);
    g_variant_iter_free(iter);
    g_variant_unref(r);
    return lista;
  }
  bool recibio(const std::string& llamada) const {
    const auto lista = llamadas();
    return std::find(lista.begin(), lista.end(), llamada) != lista.end();
  }
  // For calls that may still be on their way when the source has already given its result, such as
  // DeleteClient.
  bool esperar(const std::string& llamada) const {
    return pumpUntil([&] { return recibio(llamada); });
  }
  // Announces the location to every client still started.
  void emitir() const {
    GVariant* r = g_dbus_connection_call_sync(bus().connection(), kGeoClue, "/org/freedesktop/GeoClue2/Manager",
                                              "com.zavilo.GeoClueFalso", "Emitir", nullptr, nullptr,
                                              G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (r) g_variant_unref(r);
  }

 private:
  GPid pid_ = 0;
};

class FuenteDelSistemaTest : public ::testing::Test {
 protected:
  FuenteDelSistemaTest() {
    setDebugLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  // The sink holds `this` and writes to lines_, so it is removed before the members are destroyed.
  ~FuenteDelSistemaTest() override { setDebugLogSink(nullptr); }

  ResultadoDeUbicacion obtener() {
    auto resultado = watch(fuente_.obtener());
    EXPECT_TRUE(pumpUntil([&] { return resultado->done; }));
    return resultado->value.value_or(ResultadoDeUbicacion{});
  }

  // The clock comes before the source that is built with it, so it is also destroyed after it. A
  // test's GeoClueFalso is a local and goes before both.
  ManualClock reloj_;
  FuenteDeUbicacionDelSistema fuente_{reloj_, GeoClueFalso::bus().address()};
  std::vector<std::string> lines_;
};

TEST_F(FuenteDelSistemaTest, UnaPosicionDeGeoClueConSuPrecisionYElClienteSeSuelta) {
  GeoClueFalso geoclue({"--lat", "-34.6037", "--lng", "-58.3816", "--precision", "35"});
  const ResultadoDeUbicacion resultado = obtener();
  ASSERT_TRUE(resultado.ubicacion);
  EXPECT_FALSE(resultado.problema);
  EXPECT_DOUBLE_EQ(resultado.ubicacion->lat, -34.6037);
  EXPECT_DOUBLE_EQ(resultado.ubicacion->lng, -58.3816);
  EXPECT_EQ(resultado.ubicacion->accuracy, 35.0);
  EXPECT_FALSE(resultado.ubicacion->deTexto);
  // DeleteClient is the last call expected. Waiting for it first keeps the comparison below from
  // reading a list that is still growing.
  ASSERT_TRUE(geoclue.esperar(std::string("DeleteClient ") + kCliente1));
  // The order matters: both properties are set before Start, and the client is stopped before it
  // is deleted.
  EXPECT_EQ(geoclue.llamadas(),
            (std::vector<std::string>{"CreateClient", "Set DesktopId com.zavilo.zavilo", "Set RequestedAccuracyLevel 8",
                                      std::string("Start ") + kCliente1, std::string("Stop ") + kCliente1,
                                      std::string("DeleteClient ") + kCliente1}));
  EXPECT_TRUE(lines_.empty());
}

// `precision` is compared only when no problem is expected; in a row with a problem it has no
// effect.
struct CasoDeLectura {
  const char* nombre;
  std::vector<std::string> argumentos;
  std::optional<double> precision;
  std::optional<ProblemaDeUbicacion> problema;
};

class LecturasDeGeoClue : public FuenteDelSistemaTest, public ::testing::WithParamInterface<CasoDeLectura> {};

// What says nothing of the accuracy is left out; a point out of range is no position.
TEST_P(LecturasDeGeoClue, LaPosicionSeLeeComoDice) {
  GeoClueFalso geoclue(GetParam().argumentos);
  const ResultadoDeUbicacion resultado = obtener();
  EXPECT_EQ(resultado.problema, GetParam().problema);
  if (!GetParam().problema) {
    ASSERT_TRUE(resultado.ubicacion);
    EXPECT_EQ(resultado.ubicacion->accuracy, GetParam().precision);
  }
}

// Zero, negative and infinite accuracies still give a position, just without accuracy. Latitude 95
// is past the limit of 90, so the whole reading becomes an error.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LecturasDeGeoClue,
    ::testing::Values(CasoDeLectura{"PrecisionCero", {"--precision", "0"}, std::nullopt, std::nullopt},
                      CasoDeLectura{"PrecisionNegativa", {"--precision", "-3"}, std::nullopt, std::nullopt},
                      CasoDeLectura{"PrecisionInfinita", {"--precision", "inf"}, std::nullopt, std::nullopt},
                      CasoDeLectura{"LatitudFueraDeRango", {"--lat", "95"}, std::nullopt, ProblemaDeUbicacion::error}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(FuenteDelSistemaTest, SinGeoClueEnElBusEsErrorYNoSeOfrece) {
  const ResultadoDeUbicacion resultado = obtener();
  EXPECT_EQ(resultado.problema, ProblemaDeUbicacion::error);
  EXPECT_FALSE(resultado.ubicacion);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(lines_[0].starts_with("[ubicacion] no se pudo obtener: ")) << lines_[0];
  EXPECT_FALSE(testing::await(fuente_.puedeDarUbicacion()));
}

TEST_F(FuenteDelSistemaTest, ConGeoClueEnElBusSeOfrece) {
  GeoClueFalso geoclue({});
  EXPECT_TRUE(testing::await(fuente_.puedeDarUbicacion()));
}

TEST_F(FuenteDelSistemaTest, SinBusNoHayUbicacionNiSeOfrece) {
  FuenteDeUbicacionDelSistema sinBus(reloj_, "unix:path=/nonexistent/zavilo-bus");
  auto resultado = watch(sinBus.obtener());
  ASSERT_TRUE(pumpUntil([&] { return resultado->done; }));
  EXPECT_EQ(resultado->value->problema, ProblemaDeUbicacion::error);
  EXPECT_FALSE(testing::await(sinBus.puedeDarUbicacion()));
}

TEST_F(FuenteDelSistemaTest, GeoClueNiegaElPermisoYElClienteSeSuelta) {
  GeoClueFalso geoclue({"--responder", "negar"});
  EXPECT_EQ(obtener().problema, ProblemaDeUbicacion::permisoNegado);
  EXPECT_TRUE(geoclue.esperar(std::string("DeleteClient ") + kCliente1));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(FuenteDelSistemaTest, SinRespuestaEnVeinteSegundosSeAgotaElTiempoYSeDetiene) {
  GeoClueFalso geoclue({"--responder", "callar"});
  auto resultado = watch(fuente_.obtener());
  // The manual clock hasn't moved yet, so this wait takes nothing from the limit; it makes sure
  // there is a started client to stop.
  ASSERT_TRUE(geoclue.esperar(std::string("Start ") + kCliente1));
  reloj_.advance(FuenteDeUbicacionDelSistema::kLimite - Millis(1));
  EXPECT_FALSE(resultado->done);
  reloj_.advance(Millis(1));
  // Checked without pumping: the timer must end the request inside advance() itself. One
  // millisecond earlier it was still pending.
  ASSERT_TRUE(resultado->done);
  EXPECT_EQ(resultado->value->problema, ProblemaDeUbicacion::tiempoAgotado);
  EXPECT_TRUE(geoclue.esperar(std::string("DeleteClient ") + kCliente1));
  EXPECT_TRUE(geoclue.recibio(std::string("Stop ") + kCliente1));
}

TEST_F(FuenteDelSistemaTest, UnPedidoNuevoTerminaElAnteriorYSuRespuestaTardiaSeDescarta) {
  GeoClueFalso geoclue({"--responder", "callar"});
  auto primero = watch(fuente_.obtener());
  ASSERT_TRUE(geoclue.esperar(std::string("Start ") + kCliente1));
  auto segundo = watch(fuente_.obtener());
  // Asking again ends the first request at once, before any bus traffic is pumped.
  ASSERT_TRUE(primero->done);
  EXPECT_EQ(primero->value->problema, ProblemaDeUbicacion::error);
  ASSERT_TRUE(geoclue.esperar(std::string("Start ") + kCliente2));
  EXPECT_TRUE(geoclue.recibio(std::string("Stop ") + kCliente1));
  // Client 1 has been stopped by now, so the announcement is for client 2. The first result is
  // checked again afterwards to show that it keeps its error.
  geoclue.emitir();
  ASSERT_TRUE(pumpUntil([&] { return segundo->done; }));
  EXPECT_TRUE(segundo->value->ubicacion);
  EXPECT_EQ(primero->value->problema, ProblemaDeUbicacion::error);
}

TEST_F(FuenteDelSistemaTest, CancelarDetieneElClienteQueEspera) {
  GeoClueFalso geoclue({"--responder", "callar"});
  auto resultado = watch(fuente_.obtener());
  ASSERT_TRUE(geoclue.esperar(std::string("Start ") + kCliente1));
  fuente_.cancelar();
  ASSERT_TRUE(resultado->done);
  EXPECT_EQ(resultado->value->problema, ProblemaDeUbicacion::error);
  EXPECT_TRUE(geoclue.esperar(std::string("Stop ") + kCliente1));
  EXPECT_TRUE(lines_.empty());
}

TEST_F(FuenteDelSistemaTest, NoAddressAndNoSettingsToOpen) {
  auto address = watch(fuente_.direccionDe(Ubicacion(-34.6, -58.4)));
  auto resolved = watch(fuente_.resolver(ProblemaDeUbicacion::gpsApagado));
  ASSERT_TRUE(address->done && resolved->done);
  // Two levels of optional: the outer one holds a value because the task finished, and the inner
  // one is empty because there is no address.
  EXPECT_EQ(address->value, std::optional<std::optional<std::string>>(std::optional<std::string>()));
  EXPECT_FALSE(resolved->error);
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_TRUE(lines_[0].starts_with("[ubicacion] sin dirección: ")) << lines_[0];
  EXPECT_TRUE(lines_[1].starts_with("[ubicacion] no se pudieron abrir los ajustes: ")) << lines_[1];
}

TEST(ProblemaDeUbicacionTest, DebugTextNamesTheMember) {
  EXPECT_EQ(toString(ProblemaDeUbicacion::permisoNegadoParaSiempre), "ProblemaDeUbicacion.permisoNegadoParaSiempre");
  EXPECT_EQ(toString(ProblemaDeUbicacion::error), "ProblemaDeUbicacion.error");
}

}  // namespace
}  // namespace zavilo
