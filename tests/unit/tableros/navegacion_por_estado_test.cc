/*
 * Checks how a board of three states, each holding columns of task ids, becomes pages to swipe
 * through. States built by tablero go into paginasPorEstado for the page list,
 * paginaTrasReconstruir picks the page to show after a change, and destinoAlDeslizar says where
 * one swipe takes a task. The remaining tests cover how a board is turned into states, the screen
 * reader texts, and the timer that turns pages while a drag rests at an edge. Whether a state is
 * split decides most results: unsplit, it is a single page and a single stop.
 */
#include "features/tableros/domain/navegacion_por_estado.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/manual_clock.h"

namespace zavilo {
namespace {

using Ids = std::vector<std::string>;
// The states come in this order on the board, and the tests index them by it: 0 pending, 1 active,
// 2 completed.
constexpr auto P = TaskWorkflow::pending;
constexpr auto A = TaskWorkflow::active;
constexpr auto R = TaskWorkflow::completed;

// entrada marks the column that receives a task swiped forward into its state; it matters only
// where the state is split.
ColumnaNav<std::string> col(std::string id, std::string nombreDeColumna, Ids items = {}, bool entrada = false) {
  return {std::move(id), std::move(nombreDeColumna), std::move(items), entrada};
}

// Each state as a list of its columns; `dividido` where said.
std::vector<EstadoDeIds> tablero(std::vector<ColumnaNav<std::string>> p, bool pd,
                                 std::vector<ColumnaNav<std::string>> a, bool ad,
                                 std::vector<ColumnaNav<std::string>> r, bool rd) {
  return {{P, std::move(p), pd}, {A, std::move(a), ad}, {R, std::move(r), rd}};
}

// Pages are compared in text form, where "todas" stands for the page of the whole state and
// otherwise the column's id follows the state.
std::vector<std::string> textos(const std::vector<PaginaNav>& paginas) {
  std::vector<std::string> t;
  for (const PaginaNav& p : paginas) t.push_back(p.texto());
  return t;
}

struct CasoDePaginas {
  const char* nombre;
  std::vector<EstadoDeIds> estados;
  std::vector<std::string> paginas;
  std::string inicial;
};

class PaginasPorEstado : public ::testing::TestWithParam<CasoDePaginas> {};

TEST_P(PaginasPorEstado, ListaYPaginaInicial) {
  const CasoDePaginas& c = GetParam();
  const std::vector<PaginaNav> paginas = paginasPorEstado(c.estados);
  EXPECT_EQ(textos(paginas), c.paginas);
  // No current page and a board just opened, so this exercises the choice of the first page alone,
  // without any page to hold on to.
  EXPECT_EQ(paginaTrasReconstruir(c.estados, paginas, std::nullopt, true).texto(), c.inicial);
}

// An unsplit state gives one page however many columns it has; a split one gives "todas" plus a
// page per column, or just the column's page when there is only one. The board opens on active if
// it has tasks or if no state has; otherwise on pending, then completed. Tasks count over all
// columns of the state, as the label column in the last case shows. The case names become test
// names, so they must be unique and made of ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PaginasPorEstado,
    ::testing::Values(
        CasoDePaginas{"sin_tareas_abre_activa",
                      tablero({col("p", "Pendiente")}, false, {col("a", "Activa")}, false, {col("r", "Realizada")}, false),
                      {"PaginaNav(pending, todas)", "PaginaNav(active, todas)", "PaginaNav(completed, todas)"},
                      "PaginaNav(active, todas)"},
        CasoDePaginas{"activa_vacia_abre_pendiente",
                      tablero({col("p", "Pendiente", {"1"})}, false, {col("a", "Activa")}, false,
                              {col("r", "Realizada", {"2"})}, false),
                      {"PaginaNav(pending, todas)", "PaginaNav(active, todas)", "PaginaNav(completed, todas)"},
                      "PaginaNav(pending, todas)"},
        CasoDePaginas{"solo_realizada_abre_realizada",
                      tablero({col("p", "Pendiente")}, false, {col("a", "Activa")}, false,
                              {col("r", "Realizada", {"2"})}, false),
                      {"PaginaNav(pending, todas)", "PaginaNav(active, todas)", "PaginaNav(completed, todas)"},
                      "PaginaNav(completed, todas)"},
        CasoDePaginas{"activa_con_tareas_gana",
                      tablero({col("p", "Pendiente", {"1"})}, false, {col("a", "Activa", {"3"})}, false,
                              {col("r", "Realizada")}, false),
                      {"PaginaNav(pending, todas)", "PaginaNav(active, todas)", "PaginaNav(completed, todas)"},
                      "PaginaNav(active, todas)"},
        CasoDePaginas{"dividido_con_una_columna_sin_todas",
                      tablero({col("q", "Bandeja", {"1"})}, true, {col("a", "Activa")}, false, {col("r", "Realizada")},
                              false),
                      {"PaginaNav(pending, q)", "PaginaNav(active, todas)", "PaginaNav(completed, todas)"},
                      "PaginaNav(pending, q)"},
        CasoDePaginas{"dividido_con_tres_columnas",
                      tablero({col("p", "Pendiente")}, false,
                              {col("a1", "Haciendo", {"1"}, true), col("a2", "Revisión"), col("a3", "Listo")}, true,
                              {col("r", "Realizada")}, false),
                      {"PaginaNav(pending, todas)", "PaginaNav(active, todas)", "PaginaNav(active, a1)",
                       "PaginaNav(active, a2)", "PaginaNav(active, a3)", "PaginaNav(completed, todas)"},
                      "PaginaNav(active, todas)"},
        CasoDePaginas{"sin_dividir_con_varias_columnas_una_pagina",
                      tablero({col("status:pending", "Pendiente"), col("label:x", "Diseño", {"1"})}, false,
                              {col("status:active", "Activa")}, false, {col("status:completed", "Realizada")}, false),
                      {"PaginaNav(pending, todas)", "PaginaNav(active, todas)", "PaginaNav(completed, todas)"},
                      "PaginaNav(pending, todas)"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(EnOrden, UnEstadoQueFaltaQuedaVacio) {
  const std::vector<EstadoDeIds> estados = enOrden({{R, {col("r", "Realizada", {"1"})}, false}});
  // Stops the test here if a state is lacking, since the lines below index up to 2.
  ASSERT_EQ(estados.size(), 3u);
  EXPECT_EQ(estados[0].estado, P);
  EXPECT_TRUE(estados[0].columnas.empty());
  EXPECT_EQ(estados[2].cantidad(), 1);
  EXPECT_EQ(textos(paginasPorEstado(estados)).size(), 3u) << "every state keeps its page";
}

TEST(PaginaTrasReconstruir, SigueLaActualHastaQueSuColumnaSeVa) {
  auto estados = tablero({col("p", "Pendiente", {"1"})}, false,
                         {col("a1", "Haciendo", {}, true), col("a2", "Revisión", {"2"})}, true,
                         {col("r", "Realizada")}, false);
  const PaginaNav revision{A, "a2"};
  // Active's pages are "todas", a1 and a2. With the same board the current page stays, although
  // the opening rule would choose "todas".
  EXPECT_EQ(paginaTrasReconstruir(estados, paginasPorEstado(estados), revision, false), revision);
  EXPECT_EQ(paginaTrasReconstruir(estados, paginasPorEstado(estados), revision, true), (PaginaNav{A, std::nullopt}))
      << "another board starts over even where the same page exists";
  // The split flag stays true, so active is left with the single page a1 and no "todas". It now
  // has no tasks while pending has one, and the result still stays in active: losing a column does
  // not bring back the opening rule.
  estados[1].columnas.pop_back();
  EXPECT_EQ(paginaTrasReconstruir(estados, paginasPorEstado(estados), revision, false), (PaginaNav{A, "a1"}))
      << "its column gone, the first page of its state";
}

// direccion is 1 for forward and -1 for back. Without a destino the last two fields are not looked
// at.
struct CasoDeDestino {
  const char* nombre;
  std::string id;
  int direccion;
  std::optional<std::string> destino;  // its text form
  std::string rotulo;
  bool cambiaDeEstado;
};

// Pendiente split in two, Activa split in three with its entry named like
// the state, Realizada not split.
const std::vector<EstadoDeIds>& tableroDeDestinos() {
  // Built once and handed out by const reference, so tests share it without copying. The entry
  // column a1 sits in the middle of active, which tells "the entry" apart from both "the first"
  // and "the last" column.
  static const auto t = tablero({col("p1", "Bandeja", {"x"}), col("p2", "Por hacer", {"y"})}, true,
                                {col("a0", "Listo para revisar", {"v"}), col("a1", "Activa", {}, true),
                                 col("a2", "Revisión", {"w"})},
                                true, {col("r", "Realizada", {"z"})}, false);
  return t;
}

class DestinoAlDeslizar : public ::testing::TestWithParam<CasoDeDestino> {};

TEST_P(DestinoAlDeslizar, UnPasoPorColumnaYLuegoDeEstado) {
  const CasoDeDestino& c = GetParam();
  const std::optional<DestinoNav> d = destinoAlDeslizar(tableroDeDestinos(), c.id, c.direccion);
  // Compares presence first, so that neither optional is dereferenced empty below.
  ASSERT_EQ(d.has_value(), c.destino.has_value());
  if (!d) return;
  EXPECT_EQ(d->texto(), *c.destino);
  EXPECT_EQ(d->nombre, c.rotulo);
  EXPECT_EQ(d->cambiaDeEstado, c.cambiaDeEstado);
}

// Inside a split state a swipe moves one column. Crossing forward lands on the next state's entry,
// so "y" goes to a1 and not a0; crossing back lands on the last column, so "z" goes to a2. Within
// a state the label is the column's name alone; across states it is "Activa · Revisión", shortened
// to "Activa" when the entry bears the state's name. Past either end, or for an id not on the
// board, there is no destination.
INSTANTIATE_TEST_SUITE_P(
    Tabla, DestinoAlDeslizar,
    ::testing::Values(
        CasoDeDestino{"dentro_del_estado", "x", 1, "DestinoNav(pending, p2)", "Por hacer", false},
        CasoDeDestino{"primera_columna_hacia_atras_no_hay", "x", -1, std::nullopt, "", false},
        CasoDeDestino{"ultima_columna_a_la_entrada_con_nombre_del_estado", "y", 1, "DestinoNav(active, a1)", "Activa",
                      true},
        CasoDeDestino{"de_vuelta_a_la_ultima_columna", "v", -1, "DestinoNav(pending, p2)", "Pendiente · Por hacer",
                      true},
        CasoDeDestino{"al_estado_sin_dividir", "w", 1, "DestinoNav(completed, entrada)", "Realizada", true},
        CasoDeDestino{"ultimo_estado_sin_dividir_no_avanza", "z", 1, std::nullopt, "", false},
        CasoDeDestino{"desde_realizada_a_la_ultima_de_activa", "z", -1, "DestinoNav(active, a2)",
                      "Activa · Revisión", true},
        CasoDeDestino{"item_desconocido", "nadie", 1, std::nullopt, "", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(DestinoAlDeslizar, LaEntradaConOtroNombreLlevaElDelEstadoDelante) {
  const auto t = tablero({col("p", "Pendiente", {"x"})}, false,
                         {col("a1", "Haciendo", {}, true), col("a2", "Revisión")}, true, {col("r", "Realizada")}, false);
  const auto d = destinoAlDeslizar(t, "x", 1);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->nombre, "Activa · Haciendo");
  EXPECT_EQ(origenDe(t, "x")->texto(), "DestinoNav(pending, entrada)") << "unsplit: the state alone";
}

TEST(EstadosDelTablero, DivideConVariasColumnasOConOtroNombre) {
  // Completed is given no column here, yet the result has to hold all three states.
  const TableroPorEstado t({{P, {ColumnaDeEstado{.id = "c1", .nombre = "Bandeja", .estado = P}}},
                            {A, {ColumnaDeEstado{.id = "base:active", .nombre = "activa ", .estado = A, .base = true}, ColumnaDeEstado{.id = "c2", .nombre = "Revisión", .estado = A}}}});
  // The callback fills each column with as many zeros as its id has characters, so "c2" must end
  // up with two items.
  const auto estados =
      estadosDelTablero<int>(t, [](const ColumnaDeEstado& c) { return std::vector<int>(c.id.size(), 0); });
  ASSERT_EQ(estados.size(), 3u);
  EXPECT_TRUE(estados[0].dividido) << "its only column is named otherwise";
  EXPECT_FALSE(estados[0].columnas[0].entrada) << "entry marked only among two or more";
  EXPECT_TRUE(estados[1].dividido);
  EXPECT_TRUE(estados[1].columnas[0].entrada);
  EXPECT_FALSE(estados[1].columnas[1].entrada);
  EXPECT_FALSE(estados[2].dividido) << "a base column named like its state";
  EXPECT_EQ(estados[1].columnas[1].items.size(), 2u) << "the caller's items";
}

TEST(Etiquetas, LoQueLeeElLectorDePantalla) {
  const auto& t = tableroDeDestinos();
  EXPECT_EQ(textoDeTareas(1), "1 tarea");
  EXPECT_EQ(textoDeTareas(0), "0 tareas");
  // The count adds up the state's columns: x and y here, and v and w for active, whose entry is
  // empty.
  EXPECT_EQ(etiquetaDeEstadoCerrado(t[0]), "Pendiente, 2 tareas");
  EXPECT_EQ(etiquetaDeTodas(t[1]), "Activa, 2 tareas, todas las columnas");
  // The 3 counts columns from one, so it names a2, whose own count follows the state's.
  EXPECT_EQ(etiquetaDePestana(t[1], 3), "Activa, 2 tareas, columna 3 de 3: Revisión, 1 tarea");
  EXPECT_EQ(etiquetaDeSubrotulo("Bandeja", 1), "Bandeja, 1 tarea");
}

TEST(PaginadoDeBorde, PasaCadaSeiscientosCincuentaMientrasSigueEnElBorde) {
  // The clock and the vector come before the pager because its callback writes to pasos by
  // reference: locals die in reverse order, so the pager goes first.
  testing::ManualClock reloj;
  std::vector<int> pasos;
  PaginadoDeBorde borde(reloj, [&](int lado) { pasos.push_back(lado); });
  borde.puntero(200, 0);
  EXPECT_EQ(borde.lado(), 0) << "nothing before the pager has a width";
  // 10 px from the right edge of a 400 px pager. Reaching the zone turns nothing by itself; the
  // first turn comes after exactly 650 ms, hence the steps of 649 and 1.
  borde.puntero(390, 400);
  reloj.advance(Millis(649));
  EXPECT_TRUE(pasos.empty());
  reloj.advance(Millis(1));
  EXPECT_EQ(pasos, std::vector<int>{1});
  borde.puntero(380, 400);  // still inside the zone: the timer runs on
  reloj.advance(Millis(650));
  EXPECT_EQ(pasos, (std::vector<int>{1, 1}));
  borde.puntero(200, 400);
  reloj.advance(Millis(2000));
  EXPECT_EQ(pasos.size(), 2u) << "back in the middle, no more turns";
  // 10 px from the left edge, where the turns go back and are reported as -1.
  borde.puntero(10, 400);
  reloj.advance(Millis(650));
  EXPECT_EQ(pasos.back(), -1);
  // The pointer is still in the left zone, so only parar can be what ends the turns.
  borde.parar();
  reloj.advance(Millis(2000));
  EXPECT_EQ(pasos.size(), 3u);
}

}  // namespace
}  // namespace zavilo
