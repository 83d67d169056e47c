// Which view shows the personal board, for every layout, with and without
// the board by state, on both sides of the 600-pixel line and with either
// saved view.

#include <gtest/gtest.h>

#include "features/resumen/domain/vista_de_mi_tablero.h"

namespace zavilo::testing {
namespace {

using V = VistaDelTablero;

// One row: the conditions, and the whole choice expected for them. The choice is compared with ==,
// so a wrong margin or flag fails the row even when the view is right.
struct CasoDeVista {
  const char* nombre;
  CondicionesDeVista condiciones;
  EleccionDeVista esperada;
};

class Vistas : public ::testing::TestWithParam<CasoDeVista> {};

TEST_P(Vistas, FollowTheLayoutTheBoardByStateAndTheSavedView) {
  EXPECT_EQ(vistaDeMiTablero(GetParam().condiciones), GetParam().esperada);
}

// Short names for the saved view, to keep the rows below readable.
constexpr auto kLista = VistaMiTablero::lista;
constexpr auto kTablero = VistaMiTablero::tablero;

// The 600 line matters only with the board by state: 599 gives the mobile view and 600 the desktop
// one, while the classic board at 850 still follows the saved view. Outside the desktop layout the
// fifth and sixth conditions are ignored: the row at 800 passes 12 and true and gets 16 and false.
// On the desktop both come back unchanged and the saved view has no say. Rows with just {V::lista}
// or {V::deslizable} expect the defaults for the rest.
INSTANTIATE_TEST_SUITE_P(
    Casos, Vistas,
    ::testing::Values(
        CasoDeVista{"telefono_por_estado", {false, true, 420, kTablero}, {V::porEstadoMovil, 16, false, false}},
        CasoDeVista{"telefono_por_estado_a_599", {false, true, 599, kLista}, {V::porEstadoMovil, 16, false, false}},
        CasoDeVista{"tableta_por_estado_desde_600", {false, true, 600, kTablero},
                    {V::porEstadoEscritorio, 16, false, false}},
        CasoDeVista{"tableta_por_estado_ignora_el_panoramico", {false, true, 800, kLista, 12, true},
                    {V::porEstadoEscritorio, 16, false, false}},
        CasoDeVista{"telefono_clasico_lista", {false, false, 420, kLista}, {V::lista}},
        CasoDeVista{"telefono_clasico_tablero", {false, false, 420, kTablero}, {V::deslizable}},
        CasoDeVista{"tableta_clasica_tablero", {false, false, 850, kTablero}, {V::deslizable}},
        CasoDeVista{"tableta_clasica_lista", {false, false, 850, kLista}, {V::lista}},
        CasoDeVista{"escritorio_por_estado", {true, true, 1280, kLista, 24, false},
                    {V::porEstadoEscritorio, 24, false, true}},
        CasoDeVista{"escritorio_por_estado_panoramico", {true, true, 1280, kTablero, 12, true},
                    {V::porEstadoEscritorio, 12, true, true}},
        CasoDeVista{"escritorio_clasico_ignora_la_vista_guardada", {true, false, 1280, kTablero, 24, false},
                    {V::clasico, 24, false, false}},
        CasoDeVista{"escritorio_clasico_panoramico", {true, false, 1600, kLista, 12, true},
                    {V::clasico, 12, true, false}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
