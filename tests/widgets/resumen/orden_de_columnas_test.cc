// The personal board's order sheet on the fake server of an account without
// columns by state: it reads the stored order before it shows or saves one
// (the desktop never read it), a state column moved among the others only
// changes the order kept on this device, and own columns passing each other
// reach the server.

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include "core/preferences/preferences.h"
#include "core/utils/json.h"
#include "features/resumen/presentation/widgets/barra_de_vista.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

const std::vector<std::string> kGuardado{"estado-completed", "estado-pending", "estado-active"};

class OrdenDeColumnasTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  OrdenDeColumnasTest() : ResumenEnPantalla(1200, 800) {
    Preferences::instance().setStringList("mi_tablero_orden", kGuardado);
    server.setColumnasPorEstado(false);
    resumenCargado();
    spawn(mostrarOrdenarColumnas(navegador(), resumen()), "[prueba] ");
    EXPECT_TRUE(esperarHasta([&] { return buscar(navegador(), "ordenar-columnas") != nullptr; }));
    dejarDibujar();
  }

  // The sheet's rows, top to bottom, by their column keys.
  std::vector<std::string> filas() {
    std::vector<std::pair<int, std::string>> vistas;
    Gtk::Widget* lista = buscar(navegador(), "ordenar-columnas");
    for (const ColumnaDelTablero& columna : columnasDeMiTablero(resumen().columnas(), OrdenMiTablero::instancia())) {
      Gtk::Widget* fila = buscar(*lista, "ordenar-" + columna.clave());
      if (fila == nullptr) continue;
      int x = 0, y = 0;
      fila->translate_coordinates(*lista, 0, 0, x, y);
      vistas.emplace_back(y, columna.clave());
    }
    std::sort(vistas.begin(), vistas.end());
    std::vector<std::string> claves;
    for (const auto& [y, clave] : vistas) claves.push_back(clave);
    return claves;
  }
  void bajar(const std::string& clave, unsigned keyval) {
    Gtk::Widget* asa = nullptr;
    ASSERT_TRUE(esperarHasta([&] { return (asa = buscar(navegador(), "ordenar-asa-" + clave)) != nullptr; })) << clave;
    asa->grab_focus();
    tecla(*asa, keyval);
  }
  std::vector<std::string> guardado() {
    return Preferences::instance().getStringList("mi_tablero_orden").value_or(std::vector<std::string>{});
  }

};

TEST_F(OrdenDeColumnasTest, ShowsAndSavesOverTheStoredOrder) {
  const auto propias = *resumen().columnas();
  ASSERT_GE(propias.size(), 2u);
  const std::vector<std::string> mostradas{"estado-completed", "estado-pending", "estado-active",
                                           "propia-" + propias[0].id, "propia-" + propias[1].id};
  ASSERT_TRUE(esperarHasta([&] { return filas() == mostradas; }));
  bajar("estado-completed", GDK_KEY_Down);
  const std::vector<std::string> esperado{"estado-pending", "estado-completed", "estado-active",
                                          "propia-" + propias[0].id, "propia-" + propias[1].id};
  ASSERT_TRUE(esperarHasta([&] { return guardado() == esperado; }));
  EXPECT_TRUE(esperarHasta([&] { return filas() == esperado; }));
  dejarDibujar();
  EXPECT_FALSE(server.lastRequest("PUT", "/api/me/tablero/columnas/orden")) << "own columns kept their order";
}

TEST_F(OrdenDeColumnasTest, OwnColumnsPassingEachOtherReachTheServer) {
  const auto propias = *resumen().columnas();
  ASSERT_GE(propias.size(), 2u);
  bajar("propia-" + propias[1].id, GDK_KEY_Up);
  ASSERT_TRUE(esperarHasta([&] { return server.lastRequest("PUT", "/api/me/tablero/columnas/orden") != nullptr; }));
  EXPECT_EQ(json::textList(server.lastRequest("PUT", "/api/me/tablero/columnas/orden")->json, "ids"),
            (std::vector<std::string>{propias[1].id, propias[0].id}));
  EXPECT_TRUE(esperarHasta([&] { return resumen().columnas()->front().id == propias[1].id; }));
}

}  // namespace
}  // namespace zavilo::testing
