/*
 * Checks how a window's place on screen is kept between runs as one line of text: x, y, width,
 * height and a maximized flag. On the way in, the text is decoded into edges, tested against the
 * displays and grown to a minimum size before it reaches the window. On the way out, window events
 * wait for a pause and are then encoded and stored. The first suites call the free functions on
 * tables of values; the last fixture runs the whole service on fakes and a manual clock, with
 * saved text put in place before `init()` reads it.
 */
#include "core/desktop/ventana_service.h"

#include "support/fake_window_plugins.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zavilo {
namespace {

using plugins::Limites;

struct CasoDeTexto {
  const char* nombre;
  std::optional<std::string> texto;
  std::optional<VentanaGuardada> esperado;
};

class DecodificarVentana : public ::testing::TestWithParam<CasoDeTexto> {};

TEST_P(DecodificarVentana, LeeCincoNumerosONada) {
  const std::optional<VentanaGuardada> leida = decodificarVentana(GetParam().texto);
  ASSERT_EQ(leida.has_value(), GetParam().esperado.has_value());
  // Past the assertion above, an empty result means the case expected none, so neither optional is
  // dereferenced while empty.
  if (!leida) return;
  EXPECT_EQ(leida->limites, GetParam().esperado->limites);
  EXPECT_EQ(leida->maximizada, GetParam().esperado->maximizada);
}

// The text carries a size but `Limites` carries edges, so right and bottom are sums: 100 + 1000 =
// 1100 and 50 + 700 = 750; with fractions, 1.5 + 1e3 = 1001.5 and -2 + 7E2 = 698. One bad part
// rejects the whole text, while a flag other than 1 just reads as not maximized.
INSTANTIATE_TEST_SUITE_P(
    Textos, DecodificarVentana,
    ::testing::Values(CasoDeTexto{"normal", "100,50,1000,700,0", VentanaGuardada{{100, 50, 1100, 750}, false}},
                      CasoDeTexto{"maximizada", "100,50,300,200,1", VentanaGuardada{{100, 50, 400, 250}, true}},
                      CasoDeTexto{"fracciones_y_exponente", "1.5,-2,1e3,7E2,0",
                                  VentanaGuardada{{1.5, -2, 1001.5, 698}, false}},
                      CasoDeTexto{"bandera_distinta_de_uno", "0,0,500,600,2", VentanaGuardada{{0, 0, 500, 600}, false}},
                      CasoDeTexto{"cuatro_partes", "100,50,1000,700", std::nullopt},
                      CasoDeTexto{"seis_partes", "100,50,1000,700,0,0", std::nullopt},
                      CasoDeTexto{"letra", "a,50,1000,700,0", std::nullopt},
                      CasoDeTexto{"vacio", "", std::nullopt},
                      CasoDeTexto{"ausente", std::nullopt, std::nullopt},
                      CasoDeTexto{"parte_vacia", "100,,1000,700,0", std::nullopt},
                      CasoDeTexto{"blancos", " 100,50,1000,700,0", std::nullopt},
                      CasoDeTexto{"nan", "nan,50,1000,700,0", std::nullopt},
                      CasoDeTexto{"hexadecimal", "0x10,50,1000,700,0", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeLimites {
  const char* nombre;
  Limites limites;
  std::optional<Limites> esperado;
};

class LimitesARestaurar : public ::testing::TestWithParam<CasoDeLimites> {};

// One display of 1920 x 1080 at the origin.
TEST_P(LimitesARestaurar, AceptaOEchaEnteros) {
  EXPECT_EQ(limitesARestaurar(GetParam().limites, {{0, 0, 1920, 1080}}), GetParam().esperado);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// At least 120 x 80 px must lie on the display. A left edge of 1801 leaves 1920 - 1801 = 119 and
// fails; 1800 leaves 120, with 1080 - 1000 = 80 of height, and passes; a top of 1001 leaves 79 and
// fails. A small window keeps its top left corner and grows to 400 x 560, hence 500 and 610.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimitesARestaurar,
    ::testing::Values(CasoDeLimites{"cabe", {100, 50, 1100, 750}, Limites{100, 50, 1100, 750}},
                      CasoDeLimites{"chica_se_agranda_al_minimo", {100, 50, 400, 250}, Limites{100, 50, 500, 610}},
                      CasoDeLimites{"solape_119_de_ancho", {1801, 0, 2301, 600}, std::nullopt},
                      CasoDeLimites{"solape_120_por_80", {1800, 1000, 2300, 1600}, Limites{1800, 1000, 2300, 1600}},
                      CasoDeLimites{"solape_79_de_alto", {0, 1001, 500, 1600}, std::nullopt},
                      CasoDeLimites{"ancho_cero", {100, 50, 100, 750}, std::nullopt},
                      CasoDeLimites{"ancho_negativo", {100, 50, 50, 750}, std::nullopt},
                      CasoDeLimites{"fuera_de_toda_pantalla", {-3000, 0, -2000, 700}, std::nullopt},
                      CasoDeLimites{"nan", {kNaN, 0, 500, 700}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The first display ends at x = 1920 and this window starts at 2000, so it is accepted only if the
// second display is tried too.
TEST(LimitesARestaurarVariasPantallas, LaSegundaPantallaTambienAcepta) {
  const std::vector<Limites> pantallas{{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
  EXPECT_EQ(limitesARestaurar({2000, 100, 2800, 800}, pantallas), (Limites{2000, 100, 2800, 800}));
}

struct CasoDeCodificar {
  const char* nombre;
  Limites limites;
  bool maximizada;
  const char* esperado;
};

class CodificarVentana : public ::testing::TestWithParam<CasoDeCodificar> {};

TEST_P(CodificarVentana, RedondeaLejosDeCero) {
  EXPECT_EQ(codificarVentana(GetParam().limites, GetParam().maximizada), GetParam().esperado);
}

// The size is taken from the exact edges and rounded afterwards: 589.5 + 10.5 = 600, where
// rounding the edges first would give 590 + 11 = 601. Halves move away from zero, so -10.5 is
// written -11 and 400.5 is written 401.
INSTANTIATE_TEST_SUITE_P(Casos, CodificarVentana,
                         ::testing::Values(CasoDeCodificar{"enteros", {100, 50, 1100, 750}, false, "100,50,1000,700,0"},
                                           CasoDeCodificar{"medios", {10.5, -10.5, 510.5, 589.5}, true,
                                                           "11,-11,500,600,1"},
                                           CasoDeCodificar{"anchos_con_medio", {0, 0, 400.5, 560.5}, false,
                                                           "0,0,401,561,0"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

class ServicioDeVentana : public ::testing::Test {
 protected:
  void guardar(const std::string& texto) { preferencias.setString(kClaveVentana, texto); }
  std::optional<std::string> guardado() const { return preferencias.getString(kClaveVentana); }

  testing::TempDir dir;
  Preferences preferencias{dir / "preferences.json"};
  testing::ManualClock reloj;
  testing::FakeWindowManager ventana;
  testing::FakeDisplayList pantallas;
  VentanaService servicio{ventana, pantallas, preferencias, reloj};
};

// A second `init()` must not add a second listener, or each window event would be handled twice.
TEST_F(ServicioDeVentana, PreparaTituloYMinimoUnaSolaVez) {
  servicio.init();
  servicio.init();
  EXPECT_EQ(ventana.inicializaciones, 1);
  EXPECT_EQ(ventana.titulo, "Zavilo");
  EXPECT_EQ(ventana.minimo, (Limites{0, 0, 400, 560}));
  EXPECT_EQ(ventana.oyentes.size(), 1u);
}

TEST_F(ServicioDeVentana, RestauraUnaVentanaNormal) {
  guardar("100,50,1000,700,0");
  servicio.init();
  EXPECT_EQ(ventana.limites, (Limites{100, 50, 1100, 750}));
  EXPECT_FALSE(ventana.maximizada);
}

TEST_F(ServicioDeVentana, AgrandaAlMinimoYMaximiza) {
  guardar("100,50,300,200,1");
  servicio.init();
  EXPECT_EQ(ventana.limites, (Limites{100, 50, 500, 610}));
  EXPECT_TRUE(ventana.maximizada);
}

TEST_F(ServicioDeVentana, UnaPantallaSinAreaVisibleCuentaDesdeElOrigen) {
  pantallas.pantallas = {{{500, 500, 1500, 1300}, std::nullopt}};
  guardar("100,50,1000,700,0");
  servicio.init();
  EXPECT_EQ(ventana.limites, (Limites{100, 50, 1100, 750}));
}

// A text that does not decode leaves the bounds unset, yet the listener is still added, so later
// moves can be saved.
TEST_F(ServicioDeVentana, NadaValidoDejaLaVentanaComoEsta) {
  guardar("a,50,1000,700,0");
  servicio.init();
  EXPECT_EQ(ventana.limitesPuestos, 0);
  EXPECT_EQ(ventana.oyentes.size(), 1u);
}

// The resize at 400 ms restarts the 500 ms wait begun by the move, so nothing is stored at 899 ms
// and the save comes at 900 ms.
TEST_F(ServicioDeVentana, GuardaSoloElUltimoEventoDeUnaRafaga) {
  servicio.init();
  ventana.limites = {10.5, -10.5, 810.5, 589.5};
  ventana.avisar(&plugins::OyenteDeVentana::onWindowMoved);
  reloj.advance(Millis(400));
  ventana.avisar(&plugins::OyenteDeVentana::onWindowResized);
  reloj.advance(Millis(499));
  EXPECT_FALSE(guardado());
  reloj.advance(Millis(1));
  EXPECT_EQ(guardado(), "11,-11,800,600,0");
}

// Bounds read while maximized cover the display, so the text keeps the last normal ones,
// 100,50,1000,700, and only the flag turns to 1.
TEST_F(ServicioDeVentana, MaximizarGuardaLosLimitesNormalesDeAntes) {
  servicio.init();
  ventana.limites = {100, 50, 1100, 750};
  ventana.avisar(&plugins::OyenteDeVentana::onWindowResized);
  reloj.advance(Millis(500));
  ventana.maximizada = true;
  ventana.limites = {0, 0, 1920, 1080};
  ventana.avisar(&plugins::OyenteDeVentana::onWindowMaximize);
  reloj.advance(Millis(500));
  EXPECT_EQ(guardado(), "100,50,1000,700,1");
}

TEST_F(ServicioDeVentana, MaximizadaSinLimitesConocidosNoGuarda) {
  servicio.init();
  ventana.maximizada = true;
  ventana.avisar(&plugins::OyenteDeVentana::onWindowMaximize);
  reloj.advance(Millis(500));
  EXPECT_FALSE(guardado());
}

}  // namespace
}  // namespace zavilo
