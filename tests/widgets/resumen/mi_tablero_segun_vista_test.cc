// "Mi tablero" in the view the view table picks, on the fake server of an
// account without columns by state: on a phone the saved view switches the
// list and the swipe board at once, and the desktop shows its classic board
// whatever view was saved.

#include <gtest/gtest.h>

#include "core/preferences/preferences.h"
#include "features/resumen/presentation/widgets/mi_tablero_segun_vista.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

class SegunVistaTest : public ResumenEnPantalla, public ::testing::TestWithParam<bool> {
 protected:
  SegunVistaTest() : ResumenEnPantalla(GetParam() ? 1400 : 560, 800) {
    server.setColumnasPorEstado(false);
    resumenCargado();
    vista_ = Gtk::make_managed<MiTableroSegunVista>(resumen(), EntradasDelResumen{},
                                                    MiTableroSegunVista::Opciones{GetParam(), nullptr});
    (void)navegador().push(*vista_);
    EXPECT_TRUE(esperarVisible(*vista_));
  }
  bool muestra(const char* nombre) {
    return esperarHasta([&] { return buscar(*vista_, nombre) != nullptr; });
  }

  MiTableroSegunVista* vista_ = nullptr;
};

TEST_P(SegunVistaTest, FollowsTheSavedViewOnAPhoneOnly) {
  const bool escritorio = GetParam();
  EXPECT_TRUE(muestra(escritorio ? "mi-tablero-escritorio" : "mi-tablero-vista-lista"));
  PreferenciaVistaMiTablero::instancia().elegir(VistaMiTablero::tablero);
  EXPECT_TRUE(muestra(escritorio ? "mi-tablero-escritorio" : "mi-tablero-vista-deslizable"));
  EXPECT_EQ(vista_->eleccion()->vista, escritorio ? VistaDelTablero::clasico : VistaDelTablero::deslizable);
  PreferenciaVistaMiTablero::instancia().elegir(VistaMiTablero::lista);
  EXPECT_TRUE(muestra(escritorio ? "mi-tablero-escritorio" : "mi-tablero-vista-lista"));
  // The phone's views read the saved order; the desktop's board never does.
  EXPECT_EQ(OrdenMiTablero::instancia().cargada(), !escritorio);
}

INSTANTIATE_TEST_SUITE_P(Disposiciones, SegunVistaTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "escritorio" : "telefono"); });

}  // namespace
}  // namespace zavilo::testing
