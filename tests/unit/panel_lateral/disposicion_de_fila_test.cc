/*
 * Checks the geometry of one chat list row without depending on real fonts. The tests hand
 * DisposicionDeFila::de the row's content, a width and a measuring function with fixed sizes, so
 * each expected position can be worked out by hand. A table covers the order and horizontal place
 * of the parts, a second one the width at which the task badge turns compact, and the last tests
 * the row's height and vertical centring.
 */
#include "features/workspace/presentation/sidebar/disposicion_de_fila.h"

#include <gtest/gtest.h>

#include <vector>

namespace zavilo::panel {
namespace {

using P = ParteDeFila;

// Texts of fixed sizes: the name 100 wide, the time 30, the tick 12, the
// preview 200, the typing line 90, the count 20, "Visita" 40, the badge 60
// whole and 24 compact.
Tamano medidor(ParteDeFila parte, bool compacta) {
  // Parts that fall to the default measure zero here, so the 46 of the avatar, the 13 of the pin
  // and mute marks and the 12 of the dot in the tables come from the layout itself.
  switch (parte) {
    case P::nombre: return {100, 17};
    case P::hora: return {30, 13};
    case P::tilde: return {12, 13};
    case P::vista: return {200, 15};
    case P::escritura: return {90, 15};
    case P::noLeidos: return {20, 15};
    case P::visita: return {40, 16};
    case P::tareas: return compacta ? Tamano{24, 16} : Tamano{60, 16};
    default: return {};
  }
}

struct Lugar {
  ParteDeFila parte;
  double x, ancho;
};

struct CasoDeLugares {
  const char* nombre;
  ContenidoDeFila contenido;
  double ancho;
  std::vector<Lugar> lugares;  // every part, in the order laid out
};

class LugaresDeLaFila : public ::testing::TestWithParam<CasoDeLugares> {};

// The text starts at 68 (10 of padding, the 46 avatar, 12); the row's end is
// 10 in from its width; the time ends there, 8 after the name and its marks.
TEST_P(LugaresDeLaFila, CadaParteVaEnSuLugar) {
  const CasoDeLugares& caso = GetParam();
  const DisposicionDeFila d = DisposicionDeFila::de(caso.contenido, caso.ancho, medidor);
  // Comparing the complete order first catches an extra or missing part, which the loop over the
  // expected places would not notice by itself.
  std::vector<ParteDeFila> orden;
  for (const auto& [parte, rect] : d.partes()) orden.push_back(parte);
  std::vector<ParteDeFila> esperado;
  for (const Lugar& lugar : caso.lugares) esperado.push_back(lugar.parte);
  EXPECT_EQ(orden, esperado);
  for (const Lugar& lugar : caso.lugares) {
    SCOPED_TRACE(static_cast<int>(lugar.parte));
    const auto r = d.rect(lugar.parte);
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->x, lugar.x);
    EXPECT_DOUBLE_EQ(r->ancho, lugar.ancho);
  }
}

// With all marks at 600: the name ends at 168, the visit badge runs from 172 to 212, the pin from
// 216 to 229, the mute mark from 233 to 246, and the task badge starts at 256. At 200 the time
// starts at 160, so 160 - 8 - 13 - 4 - 68 leaves the name 67. The preview stops 4 short of the
// count or dot. At 60 the right edge is held at 68, where the text starts, instead of 50, so the
// time lands at 38 and the name and preview get width 0.
INSTANTIATE_TEST_SUITE_P(
    Filas, LugaresDeLaFila,
    ::testing::Values(
        CasoDeLugares{"solo_nombre_hora_y_vista",
                      {},
                      300,
                      {{P::avatar, 10, 46}, {P::nombre, 68, 100}, {P::hora, 260, 30}, {P::vista, 68, 222}}},
        CasoDeLugares{"las_marcas_siguen_al_nombre_cada_una_a_4_y_el_indicador_a_10",
                      {.visita = true, .fijado = true, .silenciado = true, .tareas = true},
                      600,
                      {{P::avatar, 10, 46},
                       {P::nombre, 68, 100},
                       {P::visita, 172, 40},
                       {P::fijado, 216, 13},
                       {P::silenciado, 233, 13},
                       {P::tareas, 256, 60},
                       {P::hora, 560, 30},
                       {P::vista, 68, 522}}},
        CasoDeLugares{"sin_lugar_el_nombre_cede_y_las_marcas_quedan",
                      {.fijado = true},
                      200,
                      {{P::avatar, 10, 46}, {P::nombre, 68, 67}, {P::fijado, 139, 13}, {P::hora, 160, 30},
                       {P::vista, 68, 122}}},
        CasoDeLugares{"la_tilde_antes_de_la_vista_y_la_cuenta_al_final",
                      {.tilde = true, .noLeidos = true},
                      300,
                      {{P::avatar, 10, 46},
                       {P::nombre, 68, 100},
                       {P::hora, 260, 30},
                       {P::noLeidos, 270, 20},
                       {P::tilde, 68, 12},
                       {P::vista, 84, 182}}},
        CasoDeLugares{"escribiendo_no_hay_tilde_y_la_linea_llena_hasta_el_punto",
                      {.tilde = true, .escribiendo = true, .punto = true},
                      300,
                      {{P::avatar, 10, 46}, {P::nombre, 68, 100}, {P::hora, 260, 30}, {P::punto, 278, 12},
                       {P::escritura, 68, 206}}},
        CasoDeLugares{"mas_angosta_que_el_avatar_nada_queda_con_ancho_negativo",
                      {.noLeidos = true},
                      60,
                      {{P::avatar, 10, 46}, {P::nombre, 68, 0}, {P::hora, 38, 30}, {P::noLeidos, 48, 20},
                       {P::vista, 68, 0}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(IndicadorDeLaFila, SeAchicaCuandoLaLineaNoLoCabeEntero) {
  struct Caso {
    const char* nombre;
    ContenidoDeFila contenido;
    double ancho;
    bool compacto;
  };
  // Whole, the name line needs 100 + 4 + 6 + 60, plus the marks, before the
  // 8 and the time's 30 and the 68 and 10 around the text.
  const Caso casos[] = {
      {"cabe_justo", {.tareas = true}, 286, false},
      {"un_pixel_menos", {.tareas = true}, 285, true},
      {"visita_suma_su_pildora_y_su_espacio", {.visita = true, .tareas = true}, 329, true},
      {"visita_con_lugar", {.visita = true, .tareas = true}, 330, false},
      {"fijado_y_silenciado_suman_17_cada_uno", {.fijado = true, .silenciado = true, .tareas = true}, 320, false},
      {"fijado_y_silenciado_sin_lugar", {.fijado = true, .silenciado = true, .tareas = true}, 319, true},
  };
  // The threshold for the badge alone is 68 + 100 + 4 + 6 + 60 + 8 + 30 + 10 = 286. The visit
  // badge adds 40 + 4 and moves it to 330; the pin and mute marks add 13 + 4 each and move it to
  // 320. One unit less in each case must give the compact form.
  for (const auto& caso : casos) {
    const DisposicionDeFila d = DisposicionDeFila::de(caso.contenido, caso.ancho, medidor);
    EXPECT_EQ(d.tareasCompactas(), caso.compacto) << caso.nombre;
    EXPECT_DOUBLE_EQ(d.rect(P::tareas)->ancho, caso.compacto ? 24 : 60) << caso.nombre;
  }
}

TEST(AltoDeLaFila, ElAvatarDecideYLasLineasVanAlMedio) {
  const DisposicionDeFila d = DisposicionDeFila::de({.tilde = true, .noLeidos = true}, 300, medidor);
  // 8 + 46 + 8; the lines (22, 4 and 15) centred in it.
  EXPECT_DOUBLE_EQ(d.alto(), 62);
  EXPECT_EQ(d.rect(P::avatar), (Rectangulo{10, 8, 46, 46}));
  // The three heights add up to 41, so the block starts at 10.5 in a row of 62, and the avatar's
  // 46 plus its padding sets that height.
  const double arriba = (62 - 41) / 2.0;
  EXPECT_DOUBLE_EQ(d.rect(P::nombre)->y, arriba + (22 - 17) / 2.0);
  EXPECT_DOUBLE_EQ(d.rect(P::hora)->y, arriba + (22 - 13) / 2.0);
  // The lower line keeps the full text width, 300 - 10 - 68 = 222, even though the tick and the
  // count share it.
  EXPECT_EQ(d.lineaInferior(), (Rectangulo{68, arriba + 26, 222, 15}));
  EXPECT_DOUBLE_EQ(d.rect(P::tilde)->y, arriba + 26 + 1);
  // Ends at the same right edge as the time, 242 + 48 = 290, and takes the height of the name
  // line.
  EXPECT_EQ(d.chevron(), (Rectangulo{242, arriba, 48, 22}));
}

TEST(AltoDeLaFila, UnaLineaInferiorAltaEstiraLaFila) {
  // Changes just the preview's height and leaves the other sizes to medidor. The lines then need
  // 66, more than the avatar's 46, so they decide the row's height.
  const auto alta = [](ParteDeFila parte, bool compacta) {
    return parte == P::vista ? Tamano{200, 40} : medidor(parte, compacta);
  };
  EXPECT_DOUBLE_EQ(DisposicionDeFila::de({}, 300, alta).alto(), 8 + 22 + 4 + 40 + 8);
}

}  // namespace
}  // namespace zavilo::panel
