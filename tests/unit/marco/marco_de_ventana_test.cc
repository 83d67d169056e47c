/*
 * Checks the window frame logic in three parts: where the window buttons sit, how much room a
 * panel must leave for them, and what the mouse does over the top band. The first two, and the
 * sorting of a point by what lies under it, are plain functions tested with tables. That sorting
 * yields the place which the gesture detector takes with each press. The detector's callbacks
 * append a word to one list, so comparing the list checks which gestures fired, how often and in
 * what order. Times and positions are passed in as arguments, so no test waits on a clock.
 */
#include "core/utils/marco_de_ventana.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavilo {
namespace {

TEST(RectDeControles, ArribaALaDerechaOVacioEnPantallaCompleta) {
  // A Rect is left, top, right, bottom: the buttons take the last 120 px of the width (1280 - 120
  // = 1160) and the top 30 px.
  EXPECT_EQ(rectDeControles(false, 1280), (Rect{1160, 0, 1280, 30}));
  EXPECT_TRUE(rectDeControles(true, 1280).vacio());
}

// Both rectangles share one coordinate space. The expected padding is left first, then right, so
// {0, 120} keeps the buttons clear on the right.
struct CasoDeHueco {
  const char* nombre;
  Rect propio;
  Rect controles;
  Relleno esperado;
};

class HuecoParaControles : public ::testing::TestWithParam<CasoDeHueco> {};

TEST_P(HuecoParaControles, DejaLibresLosBotones) {
  EXPECT_EQ(huecoParaControles(GetParam().propio, GetParam().controles), GetParam().esperado);
}

constexpr Rect kBotones{1160, 0, 1280, 30};

// Touching edges do not count as overlap: a panel starting at y 30 or ending at x 1160 needs no
// padding. The two sliding cases show that the padding is capped at the buttons' width: the header
// ending at 1580 reaches 1580 - 1160 = 420 px past their left edge, yet gets 120.
INSTANTIATE_TEST_SUITE_P(
    Casos, HuecoParaControles,
    ::testing::Values(CasoDeHueco{"cabecera_de_todo_el_ancho", {0, 0, 1280, 60}, kBotones, {0, 120}},
                      CasoDeHueco{"desde_y_30_ninguno", {0, 30, 1280, 90}, kBotones, {}},
                      CasoDeHueco{"borde_que_toca_cero", {0, 0, 1160, 60}, kBotones, {0, 0}},
                      CasoDeHueco{"a_la_izquierda_lejos", {0, 0, 1000, 60}, kBotones, {}},
                      CasoDeHueco{"botones_vacios", {0, 0, 1280, 60}, Rect{}, {}},
                      CasoDeHueco{"botones_a_la_izquierda", {0, 0, 800, 60}, Rect{0, 0, 120, 30}, {120, 0}},
                      CasoDeHueco{"panel_derecho", {900, 0, 1280, 400}, kBotones, {0, 120}},
                      // A header sliding in from the right, 300 px short of where it rests.
                      CasoDeHueco{"entrando_desde_la_derecha", {300, 0, 1580, 60}, kBotones, {0, 120}},
                      CasoDeHueco{"entrando_desde_la_izquierda", {-300, 0, 500, 60}, Rect{0, 0, 120, 30}, {120, 0}}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDePunto {
  const char* nombre;
  Blanco blanco;
  double y;
  ArrastreEnPunto esperado;
};

class ArrastreEnPuntoTest : public ::testing::TestWithParam<CasoDePunto> {};

TEST_P(ArrastreEnPuntoTest, Clasifica) {
  // 86 is the height of the draggable band and 30 that of the button strip. Both ends are
  // exclusive, so 85.9 still drags and 86 does not.
  EXPECT_EQ(arrastreEnPunto(GetParam().blanco, GetParam().y, 86, 30), GetParam().esperado);
}

// The third flag of the target shortens the band from 86 to 60. The first flag turns dragging off,
// unless the second is set too, which leaves it on above y 30. A hand cursor makes the point a
// touchable control, while another cursor, such as the one over text, rules dragging out.
INSTANTIATE_TEST_SUITE_P(
    Casos, ArrastreEnPuntoTest,
    ::testing::Values(
        CasoDePunto{"fondo_en_la_banda", {}, 10, ArrastreEnPunto::fondo},
        CasoDePunto{"fondo_al_borde_de_la_banda", {}, 85.9, ArrastreEnPunto::fondo},
        CasoDePunto{"bajo_la_banda", {}, 86, ArrastreEnPunto::no},
        CasoDePunto{"integrado_hasta_60", {false, false, true}, 59, ArrastreEnPunto::fondo},
        CasoDePunto{"integrado_desde_60", {false, false, true}, 60, ArrastreEnPunto::no},
        CasoDePunto{"mano", {false, false, false, Blanco::Cursor::mano}, 10, ArrastreEnPunto::tocable},
        CasoDePunto{"cursor_de_texto", {false, false, false, Blanco::Cursor::otro}, 10, ArrastreEnPunto::no},
        CasoDePunto{"sin_arrastre", {true, false}, 5, ArrastreEnPunto::no},
        CasoDePunto{"sin_arrastre_solo_bajo_la_franja_arriba", {true, true}, 29, ArrastreEnPunto::fondo},
        CasoDePunto{"sin_arrastre_solo_bajo_la_franja_abajo", {true, true}, 30, ArrastreEnPunto::no}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The detector with its gestures written down in order.
class Detector : public ::testing::Test {
 protected:
  using Boton = DetectorDeArrastre::Boton;
  // The pointer id is fixed at 1, so a test that needs a second pointer calls the detector
  // directly.
  void apretar(ArrastreEnPunto lugar, double x, double y, std::int64_t ms, Boton boton = Boton::primario,
               bool conRaton = true) {
    detector.alApretar(1, conRaton, boton, lugar, x, y, ms);
  }
  // Declared before the detector, whose callbacks write into it, so that it is built first and
  // destroyed last.
  std::vector<std::string> gestos;
  DetectorDeArrastre detector{{[this] { gestos.push_back("arrastrar"); }, [this] { gestos.push_back("doble"); },
                               [this] { gestos.push_back("menu"); }}};
};

struct CasoDeDobleClic {
  const char* nombre;
  std::int64_t separacionMs;
  double distancia;
  bool doble;
};

// Detector already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DobleClic : public Detector, public ::testing::WithParamInterface<CasoDeDobleClic> {};

TEST_P(DobleClic, DentroDe300msY8px) {
  apretar(ArrastreEnPunto::fondo, 100, 10, 1000);
  detector.alSoltar(1);
  // The second press alone decides the double click; no second release is needed.
  apretar(ArrastreEnPunto::fondo, 100 + GetParam().distancia, 10, 1000 + GetParam().separacionMs);
  EXPECT_EQ(gestos, GetParam().doble ? std::vector<std::string>{"doble"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Casos, DobleClic,
                         ::testing::Values(CasoDeDobleClic{"a_300ms_y_8px", 300, 8, true},
                                           CasoDeDobleClic{"a_301ms", 301, 0, false},
                                           CasoDeDobleClic{"a_8_1px", 0, 8.1, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Detector, UnTercerClicEmpiezaOtraSecuencia) {
  apretar(ArrastreEnPunto::fondo, 100, 10, 1000);
  apretar(ArrastreEnPunto::fondo, 100, 10, 1100);
  // This press is 100 ms after the second one at the same spot, but that one was used up by the
  // double. Were it kept as a first click, the list would hold two doubles.
  apretar(ArrastreEnPunto::fondo, 100, 10, 1200);
  EXPECT_EQ(gestos, std::vector<std::string>{"doble"});
}

// Both presses are close enough in time and place for a double, so the place of the first is what
// prevents it.
TEST_F(Detector, UnClicEnUnControlNoCuentaParaElDoble) {
  apretar(ArrastreEnPunto::tocable, 100, 10, 1000);
  apretar(ArrastreEnPunto::fondo, 100, 10, 1100);
  EXPECT_TRUE(gestos.empty());
}

struct CasoDeMovimiento {
  const char* nombre;
  ArrastreEnPunto lugar;
  double distancia;
  bool mueve;
};

class Movimiento : public Detector, public ::testing::WithParamInterface<CasoDeMovimiento> {};

TEST_P(Movimiento, PasaElUmbral) {
  apretar(GetParam().lugar, 100, 10, 1000);
  detector.alMover(1, 100 + GetParam().distancia, 10);
  EXPECT_EQ(gestos, GetParam().mueve ? std::vector<std::string>{"arrastrar"} : std::vector<std::string>{});
}

// The distance must be exceeded, not just reached: 4 px on the background and 18 px on a control,
// which leaves a shaky click on a button its slack. Over a text field even 50 px moves nothing.
INSTANTIATE_TEST_SUITE_P(Casos, Movimiento,
                         ::testing::Values(CasoDeMovimiento{"fondo_4px", ArrastreEnPunto::fondo, 4, false},
                                           CasoDeMovimiento{"fondo_4_1px", ArrastreEnPunto::fondo, 4.1, true},
                                           CasoDeMovimiento{"control_18px", ArrastreEnPunto::tocable, 18, false},
                                           CasoDeMovimiento{"control_18_1px", ArrastreEnPunto::tocable, 18.1, true},
                                           CasoDeMovimiento{"campo_de_texto", ArrastreEnPunto::no, 50, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Detector, UnArrastreNoEsLaPrimeraMitadDeUnDoble) {
  apretar(ArrastreEnPunto::fondo, 100, 10, 1000);
  // 10 px is past the background's 4 px limit, so the drag starts here and the press that follows
  // adds no double.
  detector.alMover(1, 110, 10);
  apretar(ArrastreEnPunto::fondo, 110, 10, 1100);
  EXPECT_EQ(gestos, std::vector<std::string>{"arrastrar"});
}

TEST_F(Detector, ElTactilNuncaMueve) {
  // The last argument says the press did not come from a mouse; the 100 px move would otherwise be
  // ample for a drag.
  apretar(ArrastreEnPunto::fondo, 100, 10, 1000, Boton::primario, false);
  detector.alMover(1, 200, 10);
  EXPECT_TRUE(gestos.empty());
}

TEST_F(Detector, SoltarDesarmaYOtroPunteroNoMueve) {
  apretar(ArrastreEnPunto::fondo, 100, 10, 1000);
  // Pointer 1 holds the press, so a move of pointer 2 is ignored however long it is. After the
  // release, pointer 1 no longer drags either.
  detector.alMover(2, 200, 10);
  detector.alSoltar(1);
  detector.alMover(1, 200, 10);
  EXPECT_TRUE(gestos.empty());
}

TEST_F(Detector, ElSecundarioAbreElMenuSoloEnElFondo) {
  apretar(ArrastreEnPunto::tocable, 100, 10, 1000, Boton::secundario);
  apretar(ArrastreEnPunto::no, 100, 100, 1100, Boton::secundario);
  apretar(ArrastreEnPunto::fondo, 100, 10, 1200, Boton::secundario);
  EXPECT_EQ(gestos, std::vector<std::string>{"menu"});
  // The menu opens on the press itself, and a secondary press must not leave a drag waiting for
  // movement.
  EXPECT_FALSE(detector.armado());
}

}  // namespace
}  // namespace zavilo
