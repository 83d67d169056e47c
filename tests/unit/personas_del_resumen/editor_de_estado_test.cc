/*
 * Checks the rules of the editor for availability statuses, from the typed name and colour code to
 * the values that are saved. Names are validated against the existing options, and colours travel
 * between hex codes and HSV. ColorDelEstado holds the colour being edited: it starts from an
 * option or from the theme's accent, then changes through typed codes or the brightness. The last
 * test covers the preview texts and the swatches of each theme.
 */
#include <gtest/gtest.h>

#include "features/resumen/domain/editor_de_estado.h"

namespace zavilo {
namespace {

AvailabilityOption opcion(std::string id, std::string nombre, std::string color = "#53F745", bool propia = false) {
  return {std::move(id), std::move(nombre), std::move(color), propia, std::nullopt};
}

TEST(EditorDeEstado, NombreValidoOQueFalta) {
  const std::vector<AvailabilityOption> opciones{opcion("disponible", "Disponible"),
                                                 opcion("gym", "En el gimnasio", "#5E35B1", true)};
  struct Caso {
    const char* texto;
    std::optional<std::string> editado;
    std::optional<std::string> error;
  };
  // Names are trimmed and compared without case. The option being edited is skipped, so "En el
  // gimnasio" is valid while editing "gym" but a duplicate for a new status, and editing "gym"
  // still clashes with "Disponible".
  for (const Caso& caso : std::vector<Caso>{
           {"", std::nullopt, "Escribí un nombre."},
           {"   ", std::nullopt, "Escribí un nombre."},
           {"disponible", std::nullopt, "Ese nombre ya existe."},
           {"  DISPONIBLE ", "gym", "Ese nombre ya existe."},
           {"En el gimnasio", "gym", std::nullopt},
           {"en el GIMNASIO", std::nullopt, "Ese nombre ya existe."},
           {"ÁRBOL", std::nullopt, std::nullopt},
           {" Concentrado ", std::nullopt, std::nullopt},
       }) {
    std::optional<std::string_view> editado;
    // The view refers to the string inside caso, which lives for the whole iteration.
    if (caso.editado) editado = *caso.editado;
    EXPECT_EQ(validarNombreDeEstado(caso.texto, opciones, editado), caso.error) << "«" << caso.texto << "»";
  }
  // Accents are compared in lower case as well.
  EXPECT_EQ(validarNombreDeEstado("árbol", {opcion("a", "ÁRBOL")}, std::nullopt), "Ese nombre ya existe.");
}

TEST(EditorDeEstado, CodigosDeColor) {
  for (const char* bueno : {"#53f745", "#53F745", " #53F745 "}) EXPECT_EQ(validarCodigoDeColor(bueno), std::nullopt);
  // The hash and exactly six digits are required; the three-digit short form is refused. Blanks
  // around a good code are accepted above.
  for (const char* malo : {"53F745", "#53F74", "#53F7456", "red", "#FFF", ""})
    EXPECT_EQ(validarCodigoDeColor(malo), "Usá el formato #RRGGBB.") << malo;
  // Saving trims both values and writes the code in upper case, whatever way it was typed.
  EXPECT_EQ(estadoAGuardar("  Concentrado  ", " #53f745 ").nombre, "Concentrado");
  EXPECT_EQ(estadoAGuardar("  Concentrado  ", " #53f745 ").color, "#53F745");
}

TEST(EditorDeEstado, HsvYHexIdaYVuelta) {
  // Every code goes to HSV and back to itself.
  for (const char* codigo : {"#53F745", "#45ACF7", "#F74553", "#F79045", "#EA45F7", "#FDF52A", "#4D584F", "#000000",
                             "#FFFFFF", "#808080", "#050505", "#FF7416", "#FF9547", "#010203", "#FE0001"}) {
    const Hsv hsv = rgbAHsv(*colorFromHex(codigo));
    EXPECT_EQ(colorToHex(hsvARgb(hsv)), codigo);
    EXPECT_GE(hsv.hue, 0);
    // The hue stays below 360, where it would repeat 0. #FE0001 is the close case: 60 * (0 - 1) /
    // 254 is about -0.24, which has to wrap to about 359.76.
    EXPECT_LT(hsv.hue, 360);
  }
  struct Caso {
    const char* codigo;
    Hsv hsv;
  };
  // Known points of the colour wheel. Greys have no hue of their own, so hue and saturation are
  // expected as 0 and the value alone tells them apart.
  for (const Caso& caso : std::vector<Caso>{{"#FF0000", {0, 1, 1}},
                                            {"#00FF00", {120, 1, 1}},
                                            {"#0000FF", {240, 1, 1}},
                                            {"#FF00FF", {300, 1, 1}},
                                            {"#808080", {0, 0, 128 / 255.0}},
                                            {"#000000", {0, 0, 0}}}) {
    const Hsv hsv = rgbAHsv(*colorFromHex(caso.codigo));
    EXPECT_NEAR(hsv.hue, caso.hsv.hue, 1e-9) << caso.codigo;
    EXPECT_NEAR(hsv.saturation, caso.hsv.saturation, 1e-9) << caso.codigo;
    EXPECT_NEAR(hsv.value, caso.hsv.value, 1e-9) << caso.codigo;
  }
}

TEST(EditorDeEstado, ColorInicialPorTema) {
  // A new status starts at the accent at full brightness.
  EXPECT_EQ(ColorDelEstado::inicial(std::nullopt, ZaviloColors::light().primary).codigo(), "#FF7416");
  EXPECT_EQ(ColorDelEstado::inicial(std::nullopt, ZaviloColors::dark().primary).codigo(), "#FF9547");
  EXPECT_EQ(ColorDelEstado::inicial(std::nullopt, ZaviloColors::altoContraste().primary).codigo(), "#FF9547");
  // An edited one at its own colour, unless it does not parse.
  EXPECT_EQ(ColorDelEstado::inicial(opcion("a", "A", "#5e35b1"), 0xFFA34A0E).codigo(), "#5E35B1");
  // The fallback scales the accent until its largest channel is full: 163, 74 and 14 times 255 /
  // 163 give 255, 116 and 22, which is #FF7416.
  EXPECT_EQ(ColorDelEstado::inicial(opcion("a", "A", "red"), 0xFFA34A0E).codigo(), "#FF7416");
}

TEST(EditorDeEstado, UnGrisEscritoConservaElTono) {
  ColorDelEstado color = ColorDelEstado::inicial(opcion("a", "A", "#45ACF7"), 0);
  const double tono = color.hsv().hue;
  // A grey converted from scratch has hue 0, so the test needs a starting hue well away from it;
  // this blue is at about 205.
  ASSERT_GT(tono, 180);
  EXPECT_TRUE(color.alEscribirCodigo("#808080"));
  EXPECT_EQ(color.codigo(), "#808080");
  // Compared exactly, because the earlier hue must be kept and not computed again. Otherwise
  // raising the saturation after a grey would jump to red.
  EXPECT_EQ(color.hsv().hue, tono);
  EXPECT_EQ(color.hsv().saturation, 0);
  // What does not parse changes nothing.
  for (const char* malo : {"53F745", "#53F74", "#53F7456"}) {
    // A refused code returns false and leaves the last good colour, so the text can pass through
    // incomplete states while it is typed.
    EXPECT_FALSE(color.alEscribirCodigo(malo));
    EXPECT_EQ(color.codigo(), "#808080");
  }
  EXPECT_TRUE(color.alEscribirCodigo("#53f745"));
  EXPECT_EQ(color.codigo(), "#53F745");
}

TEST(EditorDeEstado, BrilloNuncaBajoDiezPorCiento) {
  ColorDelEstado color = ColorDelEstado::inicial(opcion("a", "A", "#050505"), 0);
  // The value is 5 / 255, about 0.02, but the brightness reported is raised to the floor of 0.1.
  EXPECT_EQ(color.brillo(), 0.1);
  EXPECT_NEAR(color.hsv().value, 5 / 255.0, 1e-9);  // kept until the slider moves
  // From here on the floor is written into the colour itself: asking for 0 stores 0.1.
  color.poner(color.conBrillo(0));
  EXPECT_EQ(color.hsv().value, 0.1);
  color.poner(color.conBrillo(0.5));
  EXPECT_EQ(color.brillo(), 0.5);
  EXPECT_EQ(textoDeBrillo(0.1), "Brillo 10 por ciento");
  // 55.5 rounds up to 56.
  EXPECT_EQ(textoDeBrillo(0.555), "Brillo 56 por ciento");
  EXPECT_EQ(textoDeBrillo(1), "Brillo 100 por ciento");
}

TEST(EditorDeEstado, MuestraYSwatches) {
  AvailabilityPerson yo;
  yo.name = "Ana Torres";
  EXPECT_EQ(textosDeMuestra(yo, "  Foco ", "#53F745").accesible, "Así se va a ver: Ana Torres, Foco, color #53F745");
  const TextosDeMuestra sinNada = textosDeMuestra(std::nullopt, "  ", "#000000");
  EXPECT_EQ(sinNada.accesible, "Así se va a ver: Vos, estado sin nombre, color #000000");
  EXPECT_EQ(sinNada.miNombre, "Vos");
  EXPECT_EQ(sinNada.estado, "Nombre del estado");
  struct Caso {
    const ZaviloColors& tema;
    const char* apagado;
  };
  // The first six swatches are the same in the three themes; the seventh, the muted one, follows
  // the theme. Their order is part of the check.
  for (const Caso& caso : std::vector<Caso>{{ZaviloColors::light(), "#4D584F"},
                                            {ZaviloColors::dark(), "#9AA69A"},
                                            {ZaviloColors::altoContraste(), "#B0B0B0"}}) {
    std::vector<std::string> codigos;
    for (Argb color : muestrasDeEstado(caso.tema)) codigos.push_back(colorToHex(color));
    EXPECT_EQ(codigos, (std::vector<std::string>{"#53F745", "#45ACF7", "#F74553", "#F79045", "#EA45F7", "#FDF52A",
                                                 caso.apagado}));
  }
}

}  // namespace
}  // namespace zavilo
