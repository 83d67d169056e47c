/*
 * Checks the geometry of a message bubble without any real text engine. Text is faked by a
 * measurer that wraps given line widths, and column parts by functions that cap a fixed width, so
 * the expected sizes can be worked out by hand. The cases cover the hour beside or below the text,
 * parts stacked in a column and the footer's row of parts.
 */
#include "features/workspace/presentation/feed/disposicion_de_burbuja.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zavilo::feed {
namespace {

constexpr double kRenglon = 20;

// A text given by the widths of its lines; a line wider than the space
// wraps into full lines and a remainder, 20 high each.
MedidorDeTexto textoDeRenglones(std::vector<double> renglones) {
  return [renglones](double maximo) {
    TextoMedido medido;
    double ultimo = 0;
    int cuantos = 0;
    for (double ancho : renglones) {
      // A line exactly as wide as maximo stays whole. The loop needs a positive maximo, since each
      // turn takes that much off ancho: 700 in 300 gives 300, 300 and a last line of 100.
      while (ancho > maximo) {
        medido.tamano.ancho = std::max(medido.tamano.ancho, maximo);
        ancho -= maximo;
        ++cuantos;
      }
      medido.tamano.ancho = std::max(medido.tamano.ancho, ancho);
      ultimo = ancho;
      ++cuantos;
    }
    medido.tamano.alto = cuantos * kRenglon;
    medido.finDelUltimoRenglon = ultimo;
    return medido;
  };
}

const Tamano kHora{40, 14};

struct CasoDeHora {
  // Becomes the suffix of the test's name, so GoogleTest needs it unique within the suite and made
  // of ASCII letters, digits and underscores.
  const char* nombre;
  std::vector<double> renglones;
  bool alLado;
  Tamano tamano;
};

class TextoConHora : public ::testing::TestWithParam<CasoDeHora> {};

TEST_P(TextoConHora, PoneLaHoraAlFinalDelUltimoRenglonSiCabe) {
  const auto& caso = GetParam();
  Restricciones r;
  r.maxAncho = 300;
  const auto medido = medirTextoConHora(textoDeRenglones(caso.renglones), kHora, r);
  EXPECT_EQ(medido.horaAlLado, caso.alLado);
  EXPECT_EQ(medido.tamano, caso.tamano);
  // Always in the bottom-right corner.
  EXPECT_EQ(medido.xHora, caso.tamano.ancho - kHora.ancho);
  EXPECT_EQ(medido.yHora, caso.tamano.alto - kHora.alto);
}

// The hour fits when the last line + 6 + 40 is at most 300: 254 gives exactly 300, while 255 gives
// 301 and sends the hour below, 20 + 14 = 34 high. Only the last line counts, so {280, 50} keeps
// its width of 280. With no text the size is 6 + 40 by the hour's own height.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoConHora,
    ::testing::Values(
        CasoDeHora{"una_linea_corta", {100}, true, {146, 20}},
        CasoDeHora{"justo_cabe", {254}, true, {300, 20}},
        CasoDeHora{"no_cabe_por_un_pixel", {255}, false, {255, 34}},
        CasoDeHora{"ultimo_renglon_corto_tras_uno_largo", {280, 50}, true, {280, 40}},
        CasoDeHora{"termina_en_salto_de_linea", {120, 0}, true, {120, 40}},
        CasoDeHora{"texto_que_envuelve", {700}, true, {300, 60}},
        CasoDeHora{"sin_texto", {}, true, {46, 14}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The same text measures 146 x 20 in the full layout, where the hour fits beside it; the dry size
// takes the taller form, 20 + 14.
TEST(TextoConHora, ElTamanoSecoSiemprePoneLaHoraDebajo) {
  Restricciones r;
  r.maxAncho = 300;
  EXPECT_EQ(tamanoSecoDeTextoConHora(textoDeRenglones({100}), kHora, r), (Tamano{100, 34}));
}

ParteDeColumna parte(double ancho, double alto, bool estirar = false) {
  return {[ancho, alto](double maximo) { return Tamano{std::min(ancho, maximo), alto}; }, estirar};
}

TEST(Columna, EsTanAnchaComoSuParteMasAncha) {
  Restricciones r;
  r.maxAncho = 320;
  const auto columna = medirColumna({parte(40, 20), parte(250, 60)}, r);
  EXPECT_EQ(columna.tamano, (Tamano{250, 80}));
  EXPECT_EQ(columna.partes[0], (Tamano{40, 20}));
  EXPECT_EQ(columna.arriba, (std::vector<double>{0, 20}));
}

// A stretched part takes the column's final width, which is known only once the other parts have
// been measured.
TEST(Columna, LaCitaSeEstiraAlAnchoDelTexto) {
  Restricciones r;
  r.maxAncho = 320;
  // The quote alone would be 90 wide; the text is 180.
  const auto columna = medirColumna({parte(90, 30, true), parte(180, 20)}, r);
  EXPECT_EQ(columna.partes[0], (Tamano{180, 30}));
  EXPECT_EQ(columna.tamano, (Tamano{180, 50}));
}

TEST(Columna, LaParteMasAnchaQueElMaximoSeLimita) {
  Restricciones r;
  r.maxAncho = 200;
  EXPECT_EQ(medirColumna({parte(500, 10)}, r).tamano, (Tamano{200, 10}));
}

TEST(Columna, SinPartesTomaLasRestriccionesMinimas) {
  Restricciones r;
  r.minAncho = 24;
  r.minAlto = 12;
  r.maxAncho = 200;
  EXPECT_EQ(medirColumna({}, r).tamano, (Tamano{24, 12}));
}

struct CasoDePie {
  const char* nombre;
  std::vector<Tamano> partes;
  PieMedido esperado;
};

class PieDeBurbuja : public ::testing::TestWithParam<CasoDePie> {};

TEST_P(PieDeBurbuja, PonePartesSeguidasYCentradasEnLaMasAlta) {
  const CasoDePie& caso = GetParam();
  const PieMedido pie = disponerPie(caso.partes);
  EXPECT_EQ(pie.tamano, caso.esperado.tamano);
  EXPECT_EQ(pie.x, caso.esperado.x);
  EXPECT_EQ(pie.y, caso.esperado.y);
}

// Parts sit 4 apart and the total width is rounded up, 30.2 to 31. With four parts the starts are
// 0, 38 + 4 = 42, 42 + 11 + 4 = 57 and 57 + 31 + 4 = 92, and the width is 92 + 16 = 108. Shorter
// parts are centred: (15 - 11) / 2 = 2.
INSTANTIATE_TEST_SUITE_P(
    Casos, PieDeBurbuja,
    ::testing::Values(CasoDePie{"solo_la_hora", {{30.2, 13}}, {{31, 13}, {0}, {0}}},
                      CasoDePie{"hora_y_tilde_mas_alta", {{31, 13}, {9, 15}}, {{44, 15}, {0, 35}, {1, 0}}},
                      CasoDePie{"editado_flor_hora_tilde",
                                {{38, 13}, {11, 11}, {31, 13}, {16, 15}},
                                {{108, 15}, {0, 42, 57, 92}, {1, 2, 1, 0}}},
                      CasoDePie{"sin_partes", {}, {{0, 0}, {}, {}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::feed
