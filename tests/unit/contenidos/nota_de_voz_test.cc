/*
 * Covers the voice note's pure calculations (time label, waveform bars, thumb position, keyboard
 * steps) and the throttle that limits seeks during a drag. Positions along the note travel as
 * fractions from 0 to 1, and durations are in seconds. The throttle runs on a manual clock, so its
 * 120 ms window is tested to the millisecond without waiting.
 */
#include "features/workspace/presentation/contenidos/nota_de_voz.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/manual_clock.h"

namespace zavilo::contenidos {
namespace {

struct CasoDeTiempo {
  const char* nombre;
  EstadoDeNota estado;
  const char* texto;
};

class TiempoDeNota : public ::testing::TestWithParam<CasoDeTiempo> {};

TEST_P(TiempoDeNota, MuestraLoReproducidoOLaDuracion) {
  EXPECT_EQ(textoDeTiempo(GetParam().estado), GetParam().texto);
}

// While playing, the real position is shown (7). Paused midway, the time comes from the fraction:
// 0.5 of 42 is 21. With no progress the full 75 seconds read 01:15, and a progress of 3 is capped
// at the end of the note.
INSTANTIATE_TEST_SUITE_P(Tabla, TiempoDeNota,
                         ::testing::Values(CasoDeTiempo{"enPausaALaMitad", {false, false, 0.5, 0, 42}, "00:21"},
                                           CasoDeTiempo{"sonando", {true, false, 0.5, 7, 42}, "00:07"},
                                           CasoDeTiempo{"sinEmpezar", {false, false, 0, 0, 75}, "01:15"},
                                           CasoDeTiempo{"progresoDeMas", {false, false, 3, 0, 10}, "00:10"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(OndaDeVoz, LasBarrasLlenanElAnchoYSeTinenHastaElProgreso) {
  const double ancho = 248;  // 25 bars of 8 with 24 gaps of 2
  const auto ultima = barraDeOnda(24, ancho, kAltoDeOnda, 0);
  EXPECT_DOUBLE_EQ(ultima.x + ultima.ancho, ancho - 2 * 24 + 48);
  EXPECT_DOUBLE_EQ(barraDeOnda(0, ancho, kAltoDeOnda, 0).ancho, 8);
  // Bar 5 is one that takes the full height, so it has to start at the top edge.
  const auto alta = barraDeOnda(5, ancho, kAltoDeOnda, 0);
  EXPECT_DOUBLE_EQ(alta.alto, kAltoDeOnda);
  EXPECT_DOUBLE_EQ(alta.y, 0);
  // Progress 0.5 falls in the middle of bar 12.
  EXPECT_DOUBLE_EQ(barraDeOnda(11, ancho, kAltoDeOnda, 0.5).reproducido, 1);
  // 0.5 of 25 bars is 12.5 bars: bars before 12 are full, bar 12 keeps the remaining 0.5 and later
  // ones get 0.
  EXPECT_DOUBLE_EQ(barraDeOnda(12, ancho, kAltoDeOnda, 0.5).reproducido, 0.5);
  EXPECT_DOUBLE_EQ(barraDeOnda(13, ancho, kAltoDeOnda, 0.5).reproducido, 0);
}

TEST(OndaDeVoz, ElPulgarQuedaDentroDeLaTira) {
  EXPECT_DOUBLE_EQ(xDelPulgar(0, 200, false), 5);
  // The flag widens the thumb's margin from 5 to 7 pixels, hence 200 - 7 = 193.
  EXPECT_DOUBLE_EQ(xDelPulgar(1, 200, true), 193);
  EXPECT_DOUBLE_EQ(xDelPulgar(0.5, 200, false), 100);
  // A strip of 12 cannot hold a margin of 7 on both sides, so the thumb sits in the middle.
  EXPECT_DOUBLE_EQ(xDelPulgar(0.5, 12, true), 6);
  EXPECT_DOUBLE_EQ(fraccionEn(50, 200), 0.25);
  EXPECT_DOUBLE_EQ(fraccionEn(-3, 200), 0);
  // A strip without width answers 0 instead of dividing by it.
  EXPECT_DOUBLE_EQ(fraccionEn(10, 0), 0);
}

struct CasoDePaso {
  const char* nombre;
  double progreso;
  std::int64_t duracion;
  int pasos;
  double fraccion;
};

class PasoDeTeclado : public ::testing::TestWithParam<CasoDePaso> {};

TEST_P(PasoDeTeclado, MueveCincoSegundosDentroDeLaNota) {
  EXPECT_NEAR(fraccionTrasPasos(GetParam().progreso, GetParam().duracion, GetParam().pasos), GetParam().fraccion,
              1e-12);
}

// One step is 5 seconds: 0.5 of 40 is 20, plus 5 is 25, and 25/40 = 0.625. Without a duration a
// step is a tenth of the note. An excessive progress is capped before stepping, so 3 becomes 40
// seconds and one step back gives 35/40 = 0.875.
INSTANTIATE_TEST_SUITE_P(Tabla, PasoDeTeclado,
                         ::testing::Values(CasoDePaso{"adelante", 0.5, 40, 1, 0.625},
                                           CasoDePaso{"atras", 0.5, 40, -2, 0.25},
                                           CasoDePaso{"noPasaDelFinal", 0.9, 40, 1, 1},
                                           CasoDePaso{"noBajaDeCero", 0.05, 40, -1, 0},
                                           CasoDePaso{"notaMasCortaQueUnPaso", 0, 3, 1, 1},
                                           CasoDePaso{"sinDuracionUnDecimo", 0.3, 0, 1, 0.4},
                                           CasoDePaso{"progresoDeMas", 3, 40, -1, 0.875}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(OndaDeVoz, LaPosicionSeDiceConLaDuracion) {
  EXPECT_EQ(textoDePosicion(5, 42), "00:05 de 00:42");
  EXPECT_EQ(textoDePosicion(0, 125), "00:00 de 02:05");
}

class Freno : public ::testing::Test {
 protected:
  // The clock and the list are declared before the throttle because its constructor uses the clock
  // and its callback writes to the list; they are also destroyed after it.
  testing::ManualClock reloj_;
  std::vector<double> busquedas_;
  FrenoDeBusqueda freno_{reloj_, [this](double f) { busquedas_.push_back(f); }};
};

TEST_F(Freno, UnaBusquedaCada120msYLaUltimaAlPasar) {
  freno_.empezar(0.1);
  freno_.mover(0.2);
  freno_.mover(0.3);
  // The first position goes out at once; 0.2 and 0.3 wait for the window to end, and 0.3 replaces
  // 0.2.
  EXPECT_EQ(busquedas_, std::vector<double>{0.1});
  reloj_.advance(Millis(119));
  EXPECT_EQ(busquedas_.size(), 1u);
  reloj_.advance(Millis(1));
  EXPECT_EQ(busquedas_, (std::vector<double>{0.1, 0.3}));
  reloj_.advance(Millis(120));
  // With nothing new to send, a second window passes without repeating the seek, yet the drag
  // stays open until soltar.
  EXPECT_EQ(busquedas_.size(), 2u);
  EXPECT_EQ(freno_.arrastre(), 0.3);
}

TEST_F(Freno, AlSoltarMandaLaPosicionFinalYNadaPendiente) {
  freno_.empezar(0.1);
  freno_.mover(0.6);
  freno_.soltar();
  EXPECT_EQ(busquedas_, (std::vector<double>{0.1, 0.6}));
  EXPECT_EQ(freno_.arrastre(), std::nullopt);
  // Releasing sent 0.6 inside the window, so the seek that was waiting must not fire later.
  reloj_.advance(Millis(500));
  EXPECT_EQ(busquedas_.size(), 2u);
}

TEST_F(Freno, UnToqueBuscaEnseguida) {
  freno_.tocar(0.4);
  // The clock has not moved between the two taps: the window does not hold them back.
  freno_.tocar(0.5);
  EXPECT_EQ(busquedas_, (std::vector<double>{0.4, 0.5}));
}

}  // namespace
}  // namespace zavilo::contenidos
