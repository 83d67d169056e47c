/*
 * Checks the geometry and small display rules of the views as plain arithmetic, with no window
 * open. It covers the place of a menu card, the enlarged touch zone of small controls and how
 * neighbours cut it, and the swipe that goes back. Further on come badges, toasts, word breaking,
 * the flower's scale and dragging a strip. Most groups are tables with one expected value per row,
 * and many rows sit exactly on a limit or just beside it.
 */
#include "core/utils/gesto_de_volver.h"
#include "core/utils/reglas_de_vistas.h"
#include "core/utils/posicion_menu.h"
#include "core/utils/zona_tactil.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// inferior is the height taken at the bottom, as by the keyboard; cw and ch are the width and
// height of the card.
struct CasoDeMenu {
  const char* nombre;
  std::optional<Rectangulo> ancla;
  double inferior;
  double cw, ch;
  Punto esperado;
};

class PosicionDelMenu : public ::testing::TestWithParam<CasoDeMenu> {};

// A 1000 x 600 view throughout.
TEST_P(PosicionDelMenu, UbicaLaTarjeta) {
  const CasoDeMenu& c = GetParam();
  EXPECT_EQ((PosicionMenu{c.ancla, c.inferior}.posicion(1000, 600, c.cw, c.ch)), c.esperado);
}

// The card keeps 4 from its anchor and 8 from the edges. Below an anchor at 100 that is 20 high,
// it starts at 100 + 20 + 4 = 124; above one at 500, at 500 - 4 - 100 = 396. If it fits on neither
// side it takes the roomier one, or below on a tie, and is pushed back inside: 600 - 8 - 400 =
// 192. At the right edge, 1000 - 8 - 200 = 792.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PosicionDelMenu,
    ::testing::Values(
        CasoDeMenu{"sin_ancla_centrada", std::nullopt, 0, 200, 100, {400, 250}},
        CasoDeMenu{"sin_ancla_sobre_el_teclado", std::nullopt, 200, 200, 100, {400, 150}},
        CasoDeMenu{"debajo", Rectangulo{100, 100, 40, 20}, 0, 200, 100, {100, 124}},
        CasoDeMenu{"encima_sin_lugar_debajo", Rectangulo{100, 500, 40, 20}, 0, 200, 100, {100, 396}},
        CasoDeMenu{"teclado_lo_sube", Rectangulo{100, 300, 40, 20}, 250, 200, 100, {100, 196}},
        CasoDeMenu{"sin_lugar_empate_abajo", Rectangulo{100, 270, 40, 60}, 0, 200, 400, {100, 192}},
        CasoDeMenu{"sin_lugar_mas_arriba", Rectangulo{100, 400, 40, 60}, 0, 200, 500, {100, 8}},
        CasoDeMenu{"sin_lugar_mas_abajo", Rectangulo{100, 100, 40, 60}, 0, 200, 500, {100, 92}},
        CasoDeMenu{"borde_derecho", Rectangulo{980, 100, 20, 20}, 0, 200, 100, {792, 124}},
        CasoDeMenu{"borde_izquierdo", Rectangulo{0, 100, 20, 20}, 0, 200, 100, {8, 124}},
        CasoDeMenu{"ancla_angosta_alinea_a_la_izquierda", Rectangulo{300, 100, 10, 10}, 0, 200, 100, {300, 114}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Both margins and the keyboard come off: 1000 - 16 = 984 and 600 - 100 - 16 = 484. A view too
// small for them gives 0, not a negative size.
TEST(PosicionDelMenu, ElTamanoDejaLosMargenes) {
  EXPECT_EQ((PosicionMenu{std::nullopt, 100}.tamanoMaximo(1000, 600)), (Punto{984, 484}));
  EXPECT_EQ((PosicionMenu{std::nullopt, 700}.tamanoMaximo(10, 600)), (Punto{0, 0}));
}

struct CasoDeContiene {
  const char* nombre;
  Punto punto;
  bool dentro;
};

class RectanguloQueContiene : public ::testing::TestWithParam<CasoDeContiene> {};

// Parts laid side by side share an edge: each point belongs to one of them.
TEST_P(RectanguloQueContiene, SuEsquinaSiSusBordesLejanosNo) {
  const CasoDeContiene& c = GetParam();
  // The rectangle covers x from 10 up to but not including 40, and y from 20 up to but not
  // including 60.
  EXPECT_EQ((Rectangulo{10, 20, 30, 40}.contiene(c.punto.x, c.punto.y)), c.dentro);
  EXPECT_FALSE((Rectangulo{10, 20, 0, 40}.contiene(c.punto.x, c.punto.y))) << "an empty one holds nothing";
}

INSTANTIATE_TEST_SUITE_P(Tabla, RectanguloQueContiene,
                         ::testing::Values(CasoDeContiene{"esquina_de_arriba_a_la_izquierda", {10, 20}, true},
                                           CasoDeContiene{"adentro", {25, 59.5}, true},
                                           CasoDeContiene{"borde_derecho", {40, 30}, false},
                                           CasoDeContiene{"borde_de_abajo", {20, 60}, false},
                                           CasoDeContiene{"a_la_izquierda", {9.9, 30}, false},
                                           CasoDeContiene{"encima", {20, 19.9}, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// acierto is the point passed on to the control, in its own coordinates; empty means that the
// touch missed.
struct CasoTactil {
  const char* nombre;
  ZonaTactil area;
  double ancho, alto;
  Punto toque;
  std::optional<Punto> acierto;
};

class AreaTactil : public ::testing::TestWithParam<CasoTactil> {};

TEST_P(AreaTactil, LlevaElToqueAlBorde) {
  const CasoTactil& c = GetParam();
  EXPECT_EQ(c.area.acierto(c.toque, c.ancho, c.alto), c.acierto);
}

// A side of 20 grows to 44, with 12 more at each end, so the zone runs from -12, included, to 32,
// left out. A touch outside the control is moved to its nearest point, with side - 1 as the last:
// (31, 31) becomes (19, 19). With the flag set to true only the height grows, so x = -1 misses.
INSTANTIATE_TEST_SUITE_P(
    Tabla, AreaTactil,
    ::testing::Values(CasoTactil{"dentro", {}, 20, 20, {5, 5}, Punto{5, 5}},
                      CasoTactil{"diez_a_la_izquierda", {}, 20, 20, {-10, 10}, Punto{0, 10}},
                      CasoTactil{"borde_izquierdo_de_la_zona_incluido", {}, 20, 20, {-12, 10}, Punto{0, 10}},
                      CasoTactil{"borde_derecho_de_la_zona_excluido", {}, 20, 20, {32, 10}, std::nullopt},
                      CasoTactil{"abajo_a_la_derecha", {}, 20, 20, {31, 31}, Punto{19, 19}},
                      CasoTactil{"solo_alto_no_ensancha", {44, true}, 100, 20, {-1, 10}, std::nullopt},
                      CasoTactil{"solo_alto_sube", {44, true}, 100, 20, {50, -12}, Punto{50, 0}},
                      CasoTactil{"grande_sin_zona", {}, 50, 50, {-1, 10}, std::nullopt},
                      CasoTactil{"lado_de_uno", {}, 1, 1, {-5, 3}, Punto{0, 0}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A control of 50 is already larger than 44, so its zone is the control itself and does not
// shrink.
TEST(AreaTactil, LaZonaSeCentraEnElControl) {
  EXPECT_EQ(ZonaTactil{}.zona(20, 20), (Rectangulo{-12, -12, 44, 44}));
  EXPECT_EQ((ZonaTactil{44, true}.zona(100, 20)), (Rectangulo{0, -12, 100, 44}));
  EXPECT_EQ(ZonaTactil{}.zona(50, 50), (Rectangulo{0, 0, 50, 50}));
}

// The neighbours are given in the coordinates of the control, so one to the left or above has
// negative values.
struct CasoDeVecinos {
  const char* nombre;
  ZonaTactil area;
  double ancho, alto;
  std::vector<Rectangulo> vecinos;
  Rectangulo zona;
};

class ZonaEntreVecinos : public ::testing::TestWithParam<CasoDeVecinos> {};

// A neighbour that reaches into the zone cuts it at its near edge: one ending at x = -6 leaves -6
// to 32, a width of 38. In the diagonal row two cuts are possible, and 40 x 44 = 1760 beats 44 x
// 34 = 1496, so the right side gives way. A neighbour that overlaps the control itself cuts
// nothing, since the control must stay reachable.
TEST_P(ZonaEntreVecinos, NoCubreLoDeAlLado) {
  const CasoDeVecinos& c = GetParam();
  EXPECT_EQ(c.area.zona(c.ancho, c.alto, c.vecinos), c.zona);
}

// A 20 x 20 control (zone -12..32 both ways), and a chat row's task badge of
// 36 x 22 whose preview line starts 4 px under it.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ZonaEntreVecinos,
    ::testing::Values(
        CasoDeVecinos{"sin_vecinos", {}, 20, 20, {}, {-12, -12, 44, 44}},
        CasoDeVecinos{"vecino_lejos", {}, 20, 20, {{-40, 0, 20, 20}, {0, 40, 20, 20}}, {-12, -12, 44, 44}},
        CasoDeVecinos{"a_la_izquierda", {}, 20, 20, {{-20, 0, 14, 20}}, {-6, -12, 38, 44}},
        CasoDeVecinos{"a_la_derecha", {}, 20, 20, {{26, 4, 30, 12}}, {-12, -12, 38, 44}},
        CasoDeVecinos{"arriba", {}, 20, 20, {{-30, -30, 80, 22}}, {-12, -8, 44, 40}},
        CasoDeVecinos{"uno_por_lado", {}, 20, 20, {{-20, 0, 14, 20}, {26, 4, 30, 12}}, {-6, -12, 32, 44}},
        CasoDeVecinos{"en_diagonal_corta_el_lado_que_deja_mas", {}, 20, 20, {{28, 22, 20, 20}}, {-12, -12, 40, 44}},
        CasoDeVecinos{"encima_del_control_no_corta", {}, 20, 20, {{10, 10, 30, 30}}, {-12, -12, 44, 44}},
        CasoDeVecinos{"la_vista_previa_bajo_el_indicador", {}, 36, 22, {{-162, 26, 262, 16}}, {-4, -11, 44, 37}},
        CasoDeVecinos{"solo_alto_entre_lineas", {44, true}, 100, 20, {{0, -10, 100, 6}, {0, 24, 100, 16}},
                      {0, -4, 100, 28}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The neighbour ends at x = -6. A touch at -8 lies in the uncut zone but belongs to the neighbour,
// while one at -5 is still moved to the control's edge.
TEST(ZonaEntreVecinos, UnToqueSobreElVecinoNoLlegaAlControl) {
  const std::vector<Rectangulo> nombre{{-20, 0, 14, 20}};
  EXPECT_EQ(ZonaTactil{}.acierto({-8, 10}, 20, 20, nombre), std::nullopt);
  EXPECT_EQ(ZonaTactil{}.acierto({-5, 10}, 20, 20, nombre), (Punto{0, 10}));
}

// progreso is the part of the width already covered, from 0 to 1; velocidad is in pixels per
// second, positive to the right.
struct CasoDeGesto {
  const char* nombre;
  double progreso, velocidad;
  bool completa;
};

class VolverDeslizando : public ::testing::TestWithParam<CasoDeGesto> {};

// A 400 px wide view: one width per second is 400 px/s.
TEST_P(VolverDeslizando, DecideAlSoltar) {
  EXPECT_EQ(GestoDeVolver(400).completa(GetParam().progreso, GetParam().velocidad), GetParam().completa);
}

// From one width per second on, the direction alone decides: 400 completes from 0.05 and -400 goes
// back from 0.95. Below that the progress decides, so 399 at 0.2 goes back.
INSTANTIATE_TEST_SUITE_P(Tabla, VolverDeslizando,
                         ::testing::Values(CasoDeGesto{"sesenta_lento_vuelve", 0.6, 100, true},
                                           CasoDeGesto{"cuarenta_lento_regresa", 0.4, 100, false},
                                           CasoDeGesto{"fling_derecha_desde_cero", 0.05, 400, true},
                                           CasoDeGesto{"fling_izquierda_desde_casi_todo", 0.95, -400, false},
                                           CasoDeGesto{"casi_fling_decide_el_progreso", 0.2, 399, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeArranque {
  const char* nombre;
  double dx, dy;
  GestoDeVolver::Arranque arranque;
};

class ArranqueDelGesto : public ::testing::TestWithParam<CasoDeArranque> {};

// Until the threshold is passed the answer is to keep waiting, so that a tap or a scroll is not
// taken over too early.
TEST_P(ArranqueDelGesto, SoloUnMovimientoDeCostadoPasadoElUmbralDesliza) {
  EXPECT_EQ(GestoDeVolver::arranque(GetParam().dx, GetParam().dy), GetParam().arranque);
}

using A = GestoDeVolver::Arranque;
// The threshold of 18 is itself not enough, and it is measured on each axis: (10, 15) is slightly
// over 18 long in a straight line and still waits. Past it the larger axis wins, so (20, 25) is
// discarded and left to vertical scrolling.
INSTANTIATE_TEST_SUITE_P(Tabla, ArranqueDelGesto,
                         ::testing::Values(CasoDeArranque{"quieto", 0, 0, A::esperar},
                                           CasoDeArranque{"en_el_umbral", 18, 0, A::esperar},
                                           CasoDeArranque{"pasado_el_umbral", 18.5, 3, A::empezar},
                                           CasoDeArranque{"a_la_izquierda", -30, 5, A::empezar},
                                           CasoDeArranque{"diagonal_mas_vertical", 20, 25, A::descartar},
                                           CasoDeArranque{"vertical", 2, 19, A::descartar},
                                           CasoDeArranque{"vertical_corto", 10, 15, A::esperar}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// mover adds the distance as a part of the width, 0.5 + 100 / 400 = 0.75, and holds the result
// between 0 and 1.
TEST(VolverDeslizando, ProgresoSeleccionYDuraciones) {
  const GestoDeVolver gesto(400);
  EXPECT_DOUBLE_EQ(gesto.mover(0.5, 100), 0.75);
  EXPECT_DOUBLE_EQ(gesto.mover(0.9, 100), 1);
  EXPECT_DOUBLE_EQ(gesto.mover(0.1, -100), 0);
  EXPECT_DOUBLE_EQ(GestoDeVolver(0).mover(0, 0.5), 0.5) << "no size yet counts as a width of 1";
  // The limit is strict: 121 across clears the selection and 120 does not.
  EXPECT_TRUE(gesto.limpiaSeleccion(121, 50));
  EXPECT_FALSE(gesto.limpiaSeleccion(120, 50));
  // The time follows the way still to go, at 350 ms for a full width: completing from 0.5 takes
  // 175, going back from 0.2 takes 70. With nothing left it is 1 and not 0.
  EXPECT_EQ(GestoDeVolver::duracionMs(0.5, true), 175);
  EXPECT_EQ(GestoDeVolver::duracionMs(1.0, true), 1);
  EXPECT_EQ(GestoDeVolver::duracionMs(0.2, false), 70);
}

}  // namespace
}  // namespace zavilo

#include "core/utils/reglas_de_vistas.h"

namespace zavilo {
namespace {

TEST(ReglasDeVistas, InsigniaYToast) {
  EXPECT_EQ(textoDeInsignia(0), "");
  EXPECT_EQ(textoDeInsignia(-3), "");
  EXPECT_EQ(textoDeInsignia(1), "1");
  EXPECT_EQ(textoDeInsignia(99), "99");
  EXPECT_EQ(textoDeInsignia(100), "99+");
  // The toast sits 88 above the bottom, counted from the top of the keyboard when there is one:
  // 300 + 88 = 388. With less than 208 left over the keyboard the gap drops to 8, giving 308.
  EXPECT_EQ(distanciaInferiorDelToast(0, 800), 88);
  EXPECT_EQ(distanciaInferiorDelToast(300, 508), 388) << "208 px left above the keyboard";
  EXPECT_EQ(distanciaInferiorDelToast(300, 507), 308);
  // The width stops at 356; a narrow view of 300 leaves 32 for the sides.
  EXPECT_EQ(anchoDelToast(1000), 356);
  EXPECT_EQ(anchoDelToast(300), 268);
}

// The limit applies to the longest word, not to the whole text, and a word of exactly twenty
// characters still stays in one piece.
TEST(ReglasDeVistas, SoloUnaPalabraDeMasDeVeinteLetrasSeCortaPorDentro) {
  const struct {
    const char* texto;
    bool porDentro;
  } casos[] = {
      {"", false},
      {"Tus conversaciones están en la lista de la izquierda.", false},
      {"veinteletrasexactas!", false},
      {"veintiunaletrasexacta", true},
      {"Sin resultados para «supercalifragilisticoespialidoso»", true},
      // Twenty letters of two bytes each are still twenty letters.
      {"ññññññññññññññññññññ y más", false},
      {"ñññññññññññññññññññññ", true},
      {"palabras\nen\tlineas cortas", false},
  };
  for (const auto& caso : casos) EXPECT_EQ(cortaDentroDePalabras(caso.texto), caso.porDentro) << caso.texto;
}

}  // namespace
}  // namespace zavilo

namespace zavilo {
namespace {

// The scale comes from the short side, 30 / 24 = 1.25, and the spare width is split evenly: (48 -
// 30) / 2 = 9.
TEST(ReglasDeVistas, LaFlorSeCentraEnSuLadoCorto) {
  const GeometriaDeFlor g = GeometriaDeFlor::para(48, 30);
  EXPECT_DOUBLE_EQ(g.escala, 1.25);
  EXPECT_DOUBLE_EQ(g.dx, 9);
  EXPECT_DOUBLE_EQ(g.dy, 0);
}

// inferior and superior bound the whole content and pagina is the visible part, so the furthest
// offset is superior - pagina.
struct CasoDeArrastre {
  const char* nombre;
  double inicio, dx, inferior, superior, pagina;
  double esperado;
};

class ArrastreDeTira : public ::testing::TestWithParam<CasoDeArrastre> {};

// The content follows the pointer and stops at either end.
TEST_P(ArrastreDeTira, SigueAlPunteroDentroDelRecorrido) {
  const CasoDeArrastre& c = GetParam();
  EXPECT_DOUBLE_EQ(desplazamientoTrasArrastrar(c.inicio, c.dx, c.inferior, c.superior, c.pagina), c.esperado);
}

// Dragging left raises the offset: 0 - (-60) = 60. Dragging from 150 by -100 would give 250, but
// the end is 300 - 100 = 200. When the content is shorter than the page that end would be 80 - 100
// = -20, so the lower limit has to win and the strip stays at 0.
INSTANTIATE_TEST_SUITE_P(Tabla, ArrastreDeTira,
                         ::testing::Values(CasoDeArrastre{"hacia_la_izquierda", 0, -60, 0, 300, 100, 60},
                                           CasoDeArrastre{"antes_del_comienzo", 20, 60, 0, 300, 100, 0},
                                           CasoDeArrastre{"pasado_el_final", 150, -100, 0, 300, 100, 200},
                                           CasoDeArrastre{"contenido_mas_corto", 0, -50, 0, 80, 100, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
