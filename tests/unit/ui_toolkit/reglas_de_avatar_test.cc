/*
 * Checks the rules that pick an avatar's letter, gradient and colours, and that tell an SVG
 * address from other images. A name is reduced to one upper-case letter, the letter is hashed to
 * one of seven gradient pairs, and that pair, or a given background, leads to a base colour
 * against which the ink is judged.
 */
#include "core/utils/reglas_de_avatar.h"

#include <gtest/gtest.h>

namespace zavilo::avatar {
namespace {

struct CasoDeLetra {
  const char* nombre;
  const char* texto;
  const char* letra;
  int par;
};

class LetraYGradiente : public ::testing::TestWithParam<CasoDeLetra> {};

TEST_P(LetraYGradiente, LaLetraDelNombreEligeSuPar) {
  const auto& caso = GetParam();
  const std::string letra = letraDe(caso.texto);
  EXPECT_EQ(letra, caso.letra);
  EXPECT_EQ(indiceDeGradiente(letra), caso.par);
}

// The pair is the UTF-16 unit modulo 7 for a one-unit letter: A is 65, giving 2, and Á is 193,
// giving 4. Blank names become ?, which is 63 and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, LetraYGradiente,
    ::testing::Values(CasoDeLetra{"vacio", "", "?", 0}, CasoDeLetra{"blancos", "   ", "?", 0},
                      CasoDeLetra{"a_con_blancos_delante", "  ana", "A", 2}, CasoDeLetra{"otra_a", "Alberto", "A", 2},
                      CasoDeLetra{"eme", "Marta", "M", 0}, CasoDeLetra{"ele", "luis", "L", 6},
                      CasoDeLetra{"zeta", "Zoe", "Z", 6}, CasoDeLetra{"a_acentuada", "ábaco", "Á", 4}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Each unit is folded in as h * 31 + unit. The full pair gives 2, while the high unit alone would
// give 1 and the low one 6, so dropping either half is caught.
TEST(Gradiente, UnaLetraDeVariasUnidadesLasCuentaTodas) {
  // U+1F600 is the surrogate pair D83D DE00.
  const std::uint32_t h = ((0xD83Du * 31u) + 0xDE00u) & 0x7FFFFFFFu;
  EXPECT_EQ(indiceDeGradiente("\xF0\x9F\x98\x80"), static_cast<int>(h % 7));
  EXPECT_EQ(indiceDeGradiente(""), 0);
}

struct CasoDeSvg {
  const char* nombre;
  const char* url;
  bool svg;
};

class Svg : public ::testing::TestWithParam<CasoDeSvg> {};

TEST_P(Svg, SeMiraElCaminoEnMinusculas) { EXPECT_EQ(esSvg(GetParam().url), GetParam().svg); }

// Only the path is examined, so a .svg inside the query does not count and a query after the path
// does not hide it.
INSTANTIATE_TEST_SUITE_P(
    Casos, Svg,
    ::testing::Values(CasoDeSvg{"simple", "https://x.test/a/b.svg", true},
                      CasoDeSvg{"mayusculas", "https://x.test/a/B.SVG", true},
                      CasoDeSvg{"con_consulta", "https://x.test/a.SVG?v=2#f", true},
                      CasoDeSvg{"png", "https://x.test/a.png", false},
                      CasoDeSvg{"svg_solo_en_la_consulta", "https://x.test/a.png?f=.svg", false},
                      CasoDeSvg{"camino_vacio", "https://x.test", false},
                      CasoDeSvg{"sin_esquema", "fotos/a.svg", true}, CasoDeSvg{"vacia", "", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Without the given background, A would take gradient pair 2; with it both stops are equal, which
// paints a flat circle.
TEST(ColoresDeLetra, UnFondoDadoDaUnCirculoPlanoYSuSombra) {
  const auto colores = coloresDeLetra("A", 0xFF336699, std::nullopt, 0xFFFFFFFF);
  EXPECT_EQ(colores.primero, 0xFF336699u);
  EXPECT_EQ(colores.segundo, 0xFF336699u);
  EXPECT_EQ(colores.base, 0xFF336699u);
}

// Orange ink on the orange-red base is replaced by inkOn(base), while black contrasts enough and
// is kept as asked.
TEST(ColoresDeLetra, LaTintaPedidaSeUsaSoloSiSeLee) {
  const Argb superficie = 0xFFFFFFFF;
  // Pair 0 (M): orange to red, midpoint about 0xF76A4C.
  const auto poca = coloresDeLetra("M", std::nullopt, 0xFFF79045, superficie);
  EXPECT_EQ(poca.tinta, ZaviloColors::inkOn(poca.base));
  const auto buena = coloresDeLetra("M", std::nullopt, 0xFF000000, superficie);
  EXPECT_EQ(buena.tinta, 0xFF000000u);
}

// Alpha 0x26 is about 15%. The base must come out opaque, since ink contrast is measured against
// what is really seen.
TEST(ColoresDeLetra, ElFondoTranslucidoSeMezclaSobreLaSuperficie) {
  const auto colores = coloresDeLetra("L", 0x26F79045, std::nullopt, 0xFFFFFFFF);
  EXPECT_EQ(colores.base, sobre(0x26F79045, 0xFFFFFFFF));
  EXPECT_EQ(colores.base >> 24, 0xFFu);
}

TEST(Anillo, ElContenidoSeAchicaDentroDelAnilloYElMargen) { EXPECT_DOUBLE_EQ(ladoDentroDelAnillo(23), 34); }

}  // namespace
}  // namespace zavilo::avatar
