// The colour of an availability status: the option's own code taken exactly
// as written, anything else the muted text colour; and the ring's size.

#include <gtest/gtest.h>

#include "features/resumen/domain/color_de_disponibilidad.h"

namespace zavilo::testing {
namespace {

// Checks two small display rules: the colour read from an availability option's code, and the ring
// drawn around an avatar for a given radius. Both are pure functions, so each table row is one
// input with its expected result. The constant here is the fallback passed in by the caller; it
// differs from the colour in the valid rows, so falling back cannot be mistaken for reading the
// code.
constexpr Argb kApagado = 0xFF777777;

struct CasoDeColor {
  const char* nombre;
  const char* codigo;
  Argb esperado;
};

class ColorDeDisponibilidadTest : public ::testing::TestWithParam<CasoDeColor> {};

// A valid code is a numeral sign and exactly six hexadecimal digits in either case, and the result
// gets full opacity: "#12AB9F" becomes 0xFF12AB9F. Nothing is trimmed or repaired, so one leading
// blank is enough to get the fallback.
TEST_P(ColorDeDisponibilidadTest, ReadsOnlyAnExactCode) {
  AvailabilityOption opcion{"o-1", "Libre", GetParam().codigo};
  EXPECT_EQ(colorDeDisponibilidad(opcion, kApagado), GetParam().esperado) << GetParam().nombre;
}

INSTANTIATE_TEST_SUITE_P(Casos, ColorDeDisponibilidadTest,
                         ::testing::Values(CasoDeColor{"mayusculas", "#12AB9F", 0xFF12AB9F},
                                           CasoDeColor{"minusculas", "#12ab9f", 0xFF12AB9F},
                                           CasoDeColor{"blanco delante", " #12AB9F", kApagado},
                                           CasoDeColor{"sin numeral", "12AB9F", kApagado},
                                           CasoDeColor{"cinco cifras", "#12AB9", kApagado},
                                           CasoDeColor{"siete cifras", "#12AB9F0", kApagado},
                                           CasoDeColor{"no hexadecimal", "#12AG9F", kApagado},
                                           CasoDeColor{"vacio", "", kApagado}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "cinco cifras" has to become "cinco_cifras".
                           std::string nombre = info.param.nombre;
                           for (char& c : nombre)
                             if (c == ' ') c = '_';
                           return nombre;
                         });

struct CasoDeAro {
  const char* nombre;
  double radio;
  AroDeAvatar aro;
};

class AroDeEquipoTest : public ::testing::TestWithParam<CasoDeAro> {};

// The limit belongs to the narrow side: a radius of 14 gives 2 and 1.5, while 14.5 already gives
// 2.5 and 2.5.
TEST_P(AroDeEquipoTest, TheRingNarrowsAtSmallRadii) {
  const AroDeAvatar aro = aroDeEquipo(GetParam().radio);
  EXPECT_DOUBLE_EQ(aro.grosor, GetParam().aro.grosor);
  EXPECT_DOUBLE_EQ(aro.hueco, GetParam().aro.hueco);
}

INSTANTIATE_TEST_SUITE_P(Radios, AroDeEquipoTest,
                         ::testing::Values(CasoDeAro{"fila_de_integrante_17", 17, {2.5, 2.5}},
                                           CasoDeAro{"mi_fila_18", 18, {2.5, 2.5}},
                                           CasoDeAro{"justo_pasado_14", 14.5, {2.5, 2.5}},
                                           CasoDeAro{"en_14", 14, {2, 1.5}},
                                           CasoDeAro{"caras_de_tarjeta_12", 12, {2, 1.5}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(AroDePersona, ThePeopleViewsInsetThePictureThree) { EXPECT_DOUBLE_EQ(kAroDePersona.margen(), 3); }

}  // namespace
}  // namespace zavilo::testing
