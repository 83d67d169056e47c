// The board switcher on its own in a window: a sheet below the desktop width
// (rows 52 px high, no keyboard highlight), a popup under its anchor above
// it (rows 44 px high, the keyboard's row highlighted), with screenshots of
// both for review.

#include <gtkmm/button.h>

#include "core/preferences/preferences.h"
#include "features/tableros/presentation/widgets/selector_de_tableros.h"
#include "support/task_outcome.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

struct CasoDeVentana {
  const char* nombre;
  int ancho, alto;
  int altoDeFila;
  bool resaltada;
};

class SelectorDeTablerosEnVentana : public EspacioEnPantalla, public ::testing::TestWithParam<CasoDeVentana> {
 protected:
  SelectorDeTablerosEnVentana() : EspacioEnPantalla(GetParam().ancho, GetParam().alto) {}
};

TEST_P(SelectorDeTablerosEnVentana, LaFormaSigueAlAncho) {
  const std::vector<GroupBoardSummary> tableros{{"g-1", "Diseño", 2, std::nullopt},
                                                {"g-2", "Soporte", 1, std::nullopt},
                                                {"g-3", "Ventas", 0, std::nullopt}};
  auto elegido = watch(mostrarSelectorDeTableros(raiz_, std::string("g-2"), Rectangulo{40, 20, 200, 44}, tableros, 1));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "selector-tablero-mio") != nullptr; }));
  Gtk::Widget& mio = *buscar(navegador_, "selector-tablero-mio");
  ASSERT_TRUE(esperarVisible(mio));
  dejarDibujar();
  EXPECT_EQ(mio.get_allocated_height(), GetParam().altoDeFila);
  EXPECT_EQ(mio.get_style_context()->has_class("selector-elegida"), GetParam().resaltada);
  // The board on screen is marked.
  EXPECT_TRUE(buscar(navegador_, "selector-tablero-g-2")->get_style_context()->has_class("selector-actual"));
  EXPECT_EQ(nombreAccesible(mio), "Mi tablero, 1 tuya");
  foto(std::string("selector-de-tableros-") + GetParam().nombre, "selector-de-tableros");
  tocar("selector-tablero-g-1");
  ASSERT_TRUE(esperarHasta([&] { return elegido->done; }));
  ASSERT_TRUE(elegido->value && *elegido->value);
  EXPECT_EQ((*elegido->value)->id, "g-1");
}

INSTANTIATE_TEST_SUITE_P(Ventanas, SelectorDeTablerosEnVentana,
                         ::testing::Values(CasoDeVentana{"escritorio", 1280, 800, 44, true},
                                           CasoDeVentana{"tablet", 800, 700, 52, false},
                                           CasoDeVentana{"telefono", 560, 800, 52, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
