/*
 * Checks three gesture rules of the feed with plain numbers: a double press on a message, a
 * sideways drag that ends in a reply, and a button that appears away from the bottom with a count
 * of pending messages. A test builds one rule object and sends it events in order, since the
 * answers depend on what came before. The badge tests also swap whole message lists, built from
 * short numbered ids, to see which messages count as new.
 */
#include "features/workspace/presentation/feed/gestos_del_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavilo::feed {
namespace {

struct Apreton {
  std::int64_t ms;
  double x, y;
  // An ordinary mouse press with button 1 leaves out the last two values; the touch case sets this
  // one to false.
  bool raton = true;
  unsigned boton = 1;
};

struct CasoDeDobleClic {
  const char* nombre;
  std::vector<Apreton> apretones;
  std::vector<bool> responde;  // one per press
};

class DobleClic : public ::testing::TestWithParam<CasoDeDobleClic> {};

// One rule object sees the whole sequence, so an answer can depend on earlier presses. Comparing
// the vectors also checks that there is one expected answer per press.
TEST_P(DobleClic, Responde) {
  DobleClicEnMensaje regla;
  std::vector<bool> respuestas;
  for (const auto& a : GetParam().apretones) respuestas.push_back(regla.apretar(a.ms, a.x, a.y, a.raton, a.boton));
  EXPECT_EQ(respuestas, GetParam().responde);
}

// Both limits are inclusive: 300 ms answers, and so does a move of (60, 80), which is exactly 100
// away, while 301 ms or 101 does not. A press that comes too late starts a new pair, so the one at
// 500 answers the one at 301. A pair that answered is used up, which leaves the third press of a
// triple without an answer. Button 3 does not answer itself, yet the left press after it still
// does.
INSTANTIATE_TEST_SUITE_P(
    Gestos, DobleClic,
    ::testing::Values(
        CasoDeDobleClic{"enElLimite", {{0, 0, 0}, {300, 60, 80}}, {false, true}},
        CasoDeDobleClic{"tarde", {{0, 0, 0}, {301, 0, 0}, {500, 0, 0}}, {false, false, true}},
        CasoDeDobleClic{"lejos", {{0, 0, 0}, {100, 101, 0}}, {false, false}},
        CasoDeDobleClic{"triple", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {false, true, false}},
        CasoDeDobleClic{"derechoEnMedio", {{0, 0, 0}, {50, 0, 0, true, 3}, {100, 0, 0}}, {false, false, true}},
        CasoDeDobleClic{"tactil", {{0, 0, 0, false}, {100, 0, 0, false}}, {false, false}}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeDeslizar {
  const char* nombre;
  std::vector<double> movimientos;
  double desplazamiento;
  bool responde;
};

class Deslizar : public ::testing::TestWithParam<CasoDeDeslizar> {};

TEST_P(Deslizar, RespondeDesdeElUmbral) {
  DeslizarParaResponder regla;
  for (double dx : GetParam().movimientos) regla.arrastrar(dx);
  // Read before soltar, because releasing puts the displacement back to 0.
  EXPECT_EQ(regla.desplazamiento(), GetParam().desplazamiento);
  EXPECT_EQ(regla.soltar(), GetParam().responde);
  EXPECT_EQ(regla.desplazamiento(), 0);
}

// The threshold is 52, reached by the sum of the moves: 30 + 22 replies and 51 does not. The sum
// stops at 72, and it stops at 0 on the left, so -30 followed by 20 gives 20 and not -10.
INSTANTIATE_TEST_SUITE_P(Gestos, Deslizar,
                         ::testing::Values(CasoDeDeslizar{"corto", {51}, 51, false},
                                           CasoDeDeslizar{"justo", {30, 22}, 52, true},
                                           CasoDeDeslizar{"topeDe72", {50, 50}, 72, true},
                                           CasoDeDeslizar{"nuncaALaIzquierda", {-30, 20}, 20, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Deslizar, ElIconoSeVeDesde4YEsOpacoEnElUmbral) {
  DeslizarParaResponder regla;
  regla.arrastrar(4);
  EXPECT_FALSE(regla.conIcono());
  regla.arrastrar(22);
  EXPECT_TRUE(regla.conIcono());
  // The moves add up to 26, half of the 52 needed to reply. The next one brings 66, where the
  // opacity stays at 1.
  EXPECT_DOUBLE_EQ(regla.opacidadDelIcono(), 0.5);
  regla.arrastrar(40);
  EXPECT_DOUBLE_EQ(regla.opacidadDelIcono(), 1);
}

// The ids "m<desde>" .. "m<hasta - 1>", oldest first.
std::vector<std::string> idsDe(int desde, int hasta, const std::string& prefijo = "m") {
  std::vector<std::string> lista;
  for (int i = desde; i < hasta; ++i) lista.push_back(prefijo + std::to_string(i));
  return lista;
}

// A list of messages with these ids, oldest first.
MensajesDeChat mensajesCon(const std::vector<std::string>& ids) {
  Json lista = Json::array();
  for (const auto& id : ids) lista.push_back({{"id", id}});
  return VersionDeMensajes::suelta(std::move(lista));
}

MensajesDeChat ids(int desde, int hasta, const std::string& prefijo = "m") {
  return mensajesCon(idsDe(desde, hasta, prefijo));
}

TEST(BotonAlFondo, AparecePasados300) {
  BotonAlFondo boton;
  boton.alReconstruir(ids(0, 10), 0);
  boton.alMover(300);
  EXPECT_FALSE(boton.visible());
  boton.alMover(300.5);
  EXPECT_TRUE(boton.visible());
}

TEST(BotonAlFondo, LosNoLeidosCuentanUnaVezYLuegoLosQueLlegan) {
  BotonAlFondo boton;
  boton.alReconstruir(ids(0, 20), 5);
  boton.alMover(400);
  EXPECT_EQ(boton.pendientes(), 5);
  boton.alMover(100);
  EXPECT_FALSE(boton.visible());
  EXPECT_EQ(boton.pendientes(), 0);
  boton.alMover(400);
  EXPECT_EQ(boton.pendientes(), 0);
  // The unread count is still 5 and was already cleared by going down, so only the two messages
  // added at the end are pending.
  boton.alReconstruir(ids(0, 22), 5);
  EXPECT_EQ(boton.pendientes(), 2);
  boton.alReconstruir(ids(0, 23), 5);
  EXPECT_EQ(boton.pendientes(), 3);
  // Back near the newest message the badge clears.
  boton.alMover(0);
  EXPECT_EQ(boton.pendientes(), 0);
}

TEST(BotonAlFondo, OtraCuentaDeNoLeidosSeCuentaDeNuevo) {
  BotonAlFondo boton;
  boton.alReconstruir(ids(0, 20), 5);
  boton.alMover(400);
  boton.alMover(0);
  // The list is the same; the unread count going from 5 to 2 is what makes it count again.
  boton.alReconstruir(ids(0, 20), 2);
  boton.alMover(400);
  EXPECT_EQ(boton.pendientes(), 2);
}

struct CasoDeCrecimiento {
  const char* nombre;
  std::vector<std::string> despues;
  int pendientes;
};

class CrecimientoDelFeed : public ::testing::TestWithParam<CasoDeCrecimiento> {};

// Only what comes after the newest known message waits below.
TEST_P(CrecimientoDelFeed, CuentaSoloLoNuevoAlFinal) {
  // Starts from m20 to m39, scrolled away and with no unread messages, so whatever is pending
  // comes from the second list alone.
  BotonAlFondo boton;
  boton.alReconstruir(ids(20, 40), 0);
  boton.alMover(400);
  boton.alReconstruir(mensajesCon(GetParam().despues), 0);
  EXPECT_EQ(boton.pendientes(), GetParam().pendientes);
}

std::vector<std::string> unidas(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An earlier page adds twenty messages before m20 and none count, as m39 is still the last. A list
// sharing no id with the known one counts nothing either. When m39 is gone but n1 follows m38,
// only n1 counts.
INSTANTIATE_TEST_SUITE_P(
    Casos, CrecimientoDelFeed,
    ::testing::Values(CasoDeCrecimiento{"PaginaAnterior", idsDe(0, 40), 0},
                      CasoDeCrecimiento{"PaginaYDosNuevos", idsDe(0, 42), 2},
                      CasoDeCrecimiento{"DosNuevos", idsDe(20, 42), 2},
                      // A pending copy confirmed under its server id is no older message.
                      CasoDeCrecimiento{"ElMasNuevoSeFue", idsDe(20, 39), 0},
                      CasoDeCrecimiento{"OtroChat", idsDe(0, 30, "x"), 0},
                      CasoDeCrecimiento{"NuevoTrasUnoQueSeFue", unidas(idsDe(20, 39), {"n1"}), 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::feed
