/*
 * Follows a location search from the request to the address, using a source whose answers the test
 * releases by hand. buscar asks for a position and, once it arrives, for its address; each request
 * leaves a Completion in FuenteManual, and resolving it moves the search on at once, so the state
 * can be checked between steps. A second search or a close must keep late answers from changing
 * what is shown.
 */
#include "features/workspace/presentation/contenidos/busqueda_de_ubicacion.h"

#include <gtest/gtest.h>

#include <deque>

namespace zavilo::contenidos {
namespace {

// A source whose answers the test gives, one pending request at a time.
class FuenteManual : public FuenteDeUbicacion {
 public:
  Task<ResultadoDeUbicacion> obtener() override {
    fijos.emplace_back();
    return fijos.back().task();
  }
  Task<std::optional<std::string>> direccionDe(const Ubicacion&) override {
    direcciones.emplace_back();
    return direcciones.back().task();
  }
  Task<> resolver(ProblemaDeUbicacion problema) override {
    resueltos.push_back(problema);
    co_return;
  }
  void cancelar() override { ++cancelados; }
  // A deque keeps its existing elements in place when one is added at the end, so an earlier
  // Completion stays valid while a second request is queued.
  std::deque<Completion<ResultadoDeUbicacion>> fijos;
  int cancelados = 0;
  std::deque<Completion<std::optional<std::string>>> direcciones;
  std::vector<ProblemaDeUbicacion> resueltos;
};

const Ubicacion kSol(40.4168, -3.7038, 20.0);

TEST(BusquedaDeUbicacion, UnaUbicacionYDespuesSuDireccion) {
  FuenteManual fuente;
  BusquedaDeUbicacion busqueda(fuente);
  // The search runs up to its first wait inside spawn, which is why it already counts as searching
  // on the next line.
  spawn(busqueda.buscar(), "[prueba] ");
  EXPECT_TRUE(busqueda.buscando());
  fuente.fijos[0].resolve(ResultadoDeUbicacion::de(kSol));
  ASSERT_TRUE(busqueda.ubicacion());
  EXPECT_FALSE(busqueda.buscando());
  EXPECT_TRUE(busqueda.buscandoDireccion());
  EXPECT_EQ(lineaDeDireccion(*busqueda.ubicacion(), true), "Buscando la dirección…");
  fuente.direcciones[0].resolve(std::string("Puerta del Sol"));
  EXPECT_FALSE(busqueda.buscandoDireccion());
  EXPECT_EQ(busqueda.ubicacion()->address, "Puerta del Sol");
  // The address is added to the position already found, so its accuracy has to survive.
  EXPECT_EQ(busqueda.ubicacion()->accuracy, 20.0);
}

TEST(BusquedaDeUbicacion, VolverABuscarDejaCaerLaDireccionVieja) {
  FuenteManual fuente;
  BusquedaDeUbicacion busqueda(fuente);
  spawn(busqueda.buscar(), "[prueba] ");
  fuente.fijos[0].resolve(ResultadoDeUbicacion::de(kSol));
  spawn(busqueda.buscar(), "[prueba] ");
  EXPECT_TRUE(busqueda.buscando());
  // This answer belongs to the first search. It must neither end the second one nor bring back the
  // position that the new search cleared.
  fuente.direcciones[0].resolve(std::string("vieja"));
  EXPECT_TRUE(busqueda.buscando());
  EXPECT_FALSE(busqueda.ubicacion());
  fuente.fijos[1].resolve(ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::tiempoAgotado));
  EXPECT_EQ(busqueda.problema(), ProblemaDeUbicacion::tiempoAgotado);
  EXPECT_FALSE(busqueda.ubicacion());
}

TEST(BusquedaDeUbicacion, CerradaNoTomaNada) {
  FuenteManual fuente;
  BusquedaDeUbicacion busqueda(fuente);
  spawn(busqueda.buscar(), "[prueba] ");
  busqueda.cerrar();
  // The position was still pending at the close, so the source is told once to stop.
  EXPECT_EQ(fuente.cancelados, 1);
  fuente.fijos[0].resolve(ResultadoDeUbicacion::de(kSol));
  // A closed search freezes its state: the late position is ignored, and buscando stays true
  // because nothing is taken in any more.
  EXPECT_TRUE(busqueda.buscando());
  EXPECT_FALSE(busqueda.ubicacion());
}

TEST(BusquedaDeUbicacion, CerradaConUnaUbicacionNoCancelaLaFuente) {
  FuenteManual fuente;
  BusquedaDeUbicacion busqueda(fuente);
  spawn(busqueda.buscar(), "[prueba] ");
  fuente.fijos[0].resolve(ResultadoDeUbicacion::de(kSol));
  // With the position already delivered there is no request for one left to cancel, and closing
  // twice changes nothing.
  busqueda.cerrar();
  busqueda.cerrar();
  EXPECT_EQ(fuente.cancelados, 0);
  // The address asked for before the close still ends, for nobody.
  ASSERT_EQ(fuente.direcciones.size(), 1u);
  fuente.direcciones[0].resolve(std::string("Puerta del Sol"));
  ASSERT_TRUE(busqueda.ubicacion());
  EXPECT_EQ(busqueda.ubicacion()->address, std::nullopt);
}

TEST(BusquedaDeUbicacion, ProblemasSusTextosYBotones) {
  struct Caso {
    ProblemaDeUbicacion problema;
    const char* clave;
    // No value means that the problem is shown without a button; only permission denied for good
    // and GPS switched off offer one.
    std::optional<std::string> boton;
  };
  const Caso casos[] = {
      {ProblemaDeUbicacion::permisoNegado, "ubicacion-problema-permisoNegado", std::nullopt},
      {ProblemaDeUbicacion::permisoNegadoParaSiempre, "ubicacion-problema-permisoNegadoParaSiempre", "Abrir ajustes"},
      {ProblemaDeUbicacion::gpsApagado, "ubicacion-problema-gpsApagado", "Activar ubicación"},
      {ProblemaDeUbicacion::tiempoAgotado, "ubicacion-problema-tiempoAgotado", std::nullopt},
      {ProblemaDeUbicacion::error, "ubicacion-problema-error", std::nullopt},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(claveDeProblema(caso.problema), caso.clave);
    EXPECT_EQ(botonParaResolver(caso.problema), caso.boton) << caso.clave;
    EXPECT_FALSE(textoDeProblema(caso.problema).empty());
  }
  // With no address and no search for one, the line falls back to a general text.
  EXPECT_EQ(lineaDeDireccion(kSol, false), "Tu ubicación actual");
}

}  // namespace
}  // namespace zavilo::contenidos
