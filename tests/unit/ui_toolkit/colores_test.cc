/*
 * Checks the colour rules of the themes: contrast between two colours, the choice of a readable
 * ink, and the correction of a colour that is too faint for its background. Most later checks
 * measure results with the same contrast function that the first test pins at its extremes, so a
 * fault there would blur the others. The rest covers author colours, blending between themes,
 * width limits and the CSS made from the tokens.
 */
#include "core/utils/css_de_tema.h"
#include "core/utils/zavilo_colors.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

const ZaviloColors& claro = ZaviloColors::light();
const ZaviloColors& oscuro = ZaviloColors::dark();
const ZaviloColors& contraste = ZaviloColors::altoContraste();

// The ends of the scale come from (1 + 0.05) / (0 + 0.05) = 21 for white on black, and from equal
// luminances giving 1.
TEST(Contraste, VaDeUnoAVeintiuno) {
  EXPECT_DOUBLE_EQ(ZaviloColors::contrast(0xFF000000, 0xFFFFFFFF), 21);
  EXPECT_DOUBLE_EQ(ZaviloColors::contrast(0xFFF79045, 0xFFF79045), 1);
  EXPECT_DOUBLE_EQ(ZaviloColors::contrast(0x00000000, 0xFFFFFFFF), 21) << "alpha is ignored";
}

TEST(InkOn, EligeLaTintaQueMasSeLee) {
  EXPECT_EQ(ZaviloColors::inkOn(0xFFFFFFFF), 0xFF14200Fu);
  EXPECT_EQ(ZaviloColors::inkOn(0xFF171D17), 0xFFFFFFFFu);
}

// An empty sobre means that the colour is judged against the surface of its theme.
struct CasoLegible {
  const char* nombre;
  const ZaviloColors* tema;
  Argb color;
  std::optional<Argb> sobre;
  double minimo;
  bool igual;  // returned unchanged
};

class Legible : public ::testing::TestWithParam<CasoLegible> {};

TEST_P(Legible, AlcanzaElMinimoOCaeEnLaTinta) {
  const CasoLegible& c = GetParam();
  const Argb resultado = c.tema->legible(c.color, c.sobre, c.minimo);
  // A colour that already reaches the minimum has to come back bit for bit, so that the palette is
  // touched only where it must be.
  if (c.igual) {
    EXPECT_EQ(resultado, c.color);
    return;
  }
  EXPECT_NE(resultado, c.color);
  EXPECT_EQ(resultado >> 24, 0xFFu) << "opaque";
  EXPECT_GE(ZaviloColors::contrast(resultado, c.sobre.value_or(c.tema->surface)), c.minimo);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Legible,
    ::testing::Values(CasoLegible{"amarillo_en_claro", &claro, claro.yellow, std::nullopt, 3, false},
                      CasoLegible{"rojo_en_claro", &claro, claro.red, std::nullopt, 3, true},
                      CasoLegible{"rojo_en_oscuro", &oscuro, oscuro.red, std::nullopt, 3, true},
                      CasoLegible{"rojo_sobre_elevado_a_cuatro_y_medio", &claro, claro.red, claro.surfaceRaised, 4.5,
                                  false},
                      CasoLegible{"verde_en_oscuro", &oscuro, oscuro.green, std::nullopt, 3, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// No pair of colours can exceed 21, so a minimum of 22 is out of reach and forces the fallback to
// the ink.
TEST(Legible, SinSalidaDevuelveLaTinta) { EXPECT_EQ(claro.legible(claro.yellow, std::nullopt, 22), claro.ink); }

// The getters must hand out corrected colours rather than raw tokens. For vencida the background
// is the raised surface with a minimum of 4.5, the same pair that changes the red in the table
// above.
TEST(Legible, LosGettersPasanPorElMinimo) {
  EXPECT_EQ(claro.vencida(), claro.legible(claro.red, claro.surfaceRaised, 4.5));
  EXPECT_NE(claro.vencida(), claro.red);
  EXPECT_EQ(claro.adjuntarEncuesta(), claro.legible(claro.yellow));
  EXPECT_EQ(oscuro.adjuntarFotos(), oscuro.blue);
}

// The list includes a half-transparent colour, 0x80F74553, since the fill must come out opaque
// before its contrast means anything.
TEST(RellenoDeEncabezado, SiempreSeLeeConCuatroYMedio) {
  for (Argb color : {0xFFF79045u, 0xFF45ACF7u, 0xFFFDF52Au, 0x80F74553u, 0xFF808080u}) {
    const RellenoDeEncabezado r = RellenoDeEncabezado::de(color);
    EXPECT_EQ(r.relleno >> 24, 0xFFu);
    EXPECT_GE(ZaviloColors::contrast(r.relleno, r.tinta), 4.5) << std::hex << color;
  }
}

// The hash starts at 7, so an empty key gives 7 mod 8 = 7. In the check with two units the
// remainder is taken once at the end, which gives the same number as taking it after each step.
TEST(ColoresDeAutor, SonEstablesPorClave) {
  EXPECT_EQ(ColoresDeAutor::indice(""), 7);
  // h = (7*31 + 'a') mod 1000003 = 314; 314 mod 8 = 2
  EXPECT_EQ(ColoresDeAutor::indice("a"), 2);
  // One character above the BMP counts as its two UTF-16 units.
  EXPECT_EQ(ColoresDeAutor::indice("\xF0\x9F\x98\x80"), ((7 * 31 + 0xD83D) * 31 + 0xDE00) % 1000003 % 8);
  EXPECT_EQ(ColoresDeAutor::indice("u-42"), ColoresDeAutor::indice("u-42"));
  EXPECT_GE(ZaviloColors::contrast(ColoresDeAutor::de(claro, "u-42"), claro.bubble), 4.5);
}

TEST(Lerp, VaDeUnTemaAlOtro) {
  EXPECT_EQ(claro.lerp(oscuro, 0), claro);
  EXPECT_EQ(claro.lerp(oscuro, 1), oscuro);
  const ZaviloColors medio = oscuro.lerp(contraste, 0.5);
  // The border has alpha 0x73 = 115 in the high contrast theme and is absent in the dark one.
  // Halfway, 57.5 becomes 57 = 0x39, and the colour part stays F79045 instead of being mixed with
  // black.
  EXPECT_EQ(medio.bubbleMineBorder, 0x39F79045u) << "an absent token fades in";
  EXPECT_EQ(medio.primary, oscuro.primary);
}

struct CasoDeAncho {
  int ancho;
  bool escritorio, tableta;
  int letra;
};

// The limits are tested on both sides: 900 is still a tablet and 901 a desktop, 600 is a tablet
// and 599 neither. Only the desktop gets the smaller letter, 14.
TEST(AppBreakpoints, CortanEnNovecientosYSeiscientos) {
  for (const CasoDeAncho& c : {CasoDeAncho{901, true, false, 14}, CasoDeAncho{900, false, true, 15},
                               CasoDeAncho{600, false, true, 15}, CasoDeAncho{599, false, false, 15}}) {
    EXPECT_EQ(AppBreakpoints::isDesktop(c.ancho), c.escritorio) << c.ancho;
    EXPECT_EQ(AppBreakpoints::isTablet(c.ancho), c.tableta) << c.ancho;
    EXPECT_EQ(tamanoMensaje(c.ancho), c.letra) << c.ancho;
  }
}

// Opaque tokens are written as #rrggbb and translucent ones as rgba, with alpha 115 / 255 = 0.451.
// A token that the theme lacks is left out, so the light theme gives 20 names and the high
// contrast one 22.
TEST(CssDeTema, DefineCadaTokenComoColorConNombre) {
  const std::string css = cssDeTema(claro);
  EXPECT_NE(css.find("@define-color primary #a34a0e;"), std::string::npos);
  EXPECT_NE(css.find("@define-color background #f4f5f5;"), std::string::npos);
  EXPECT_EQ(css.find("bubbleMineBorder"), std::string::npos);
  const std::string alto = cssDeTema(contraste);
  EXPECT_NE(alto.find("@define-color bubbleMineBorder rgba(247,144,69,0.451);"), std::string::npos);
  EXPECT_EQ(claro.porNombre().size(), 20u);
  EXPECT_EQ(contraste.porNombre().size(), 22u);
}

}  // namespace
}  // namespace zavilo
