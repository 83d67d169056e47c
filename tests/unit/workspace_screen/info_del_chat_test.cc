/*
 * Checks what a click on the chat title does on a computer. The decision comes back as a set of
 * independent steps, so more than one can be asked for at once, such as leaving a task and showing
 * the group information.
 */
#include "features/workspace/presentation/pantalla/info_del_chat.h"

#include <gtest/gtest.h>

#include <string>

namespace zavilo::pantalla {
namespace {

// The braces of the expected steps follow the order ocultarPanel, salirDeTarea, infoDelGrupo,
// dialogo.
struct CasoDeInfo {
  const char* nombre;
  bool grupo;
  const char* modo;
  bool mostrado;
  bool cabe;
  PasosDeInfo esperados;
};

class InfoEnComputadora : public ::testing::TestWithParam<CasoDeInfo> {};

TEST_P(InfoEnComputadora, ElTituloHaceLoQueCorresponde) {
  const CasoDeInfo& c = GetParam();
  const PasosDeInfo pasos = pasosDeInfoEnComputadora(c.grupo, c.modo, c.mostrado, c.cabe);
  EXPECT_EQ(pasos.ocultarPanel, c.esperados.ocultarPanel);
  EXPECT_EQ(pasos.salirDeTarea, c.esperados.salirDeTarea);
  EXPECT_EQ(pasos.infoDelGrupo, c.esperados.infoDelGrupo);
  EXPECT_EQ(pasos.dialogo, c.esperados.dialogo);
}

// Room is decisive: with cabe false a dialog opens even when the panel is marked as shown. With
// room, a shown panel is hidden for a direct chat, but for a group it is hidden when it already
// shows the information.
INSTANTIATE_TEST_SUITE_P(
    Casos, InfoEnComputadora,
    ::testing::Values(
        CasoDeInfo{"grupo_con_tareas_a_la_vista_pasa_a_la_info", true, "list", true, true, {false, false, true, false}},
        CasoDeInfo{"grupo_con_la_info_a_la_vista_la_oculta", true, "info", true, true, {true, false, false, false}},
        CasoDeInfo{"grupo_con_una_tarea_abierta_pide_salir", true, "details", true, true, {false, true, true, false}},
        CasoDeInfo{"directo_con_el_panel_a_la_vista_lo_oculta", false, "list", true, true, {true, false, false, false}},
        CasoDeInfo{"directo_sin_panel_lo_muestra", false, "list", false, true, {false, false, false, false}},
        CasoDeInfo{"directo_sin_lugar_abre_el_dialogo", false, "list", true, false, {false, false, false, true}},
        CasoDeInfo{"grupo_sin_lugar_abre_el_dialogo_de_la_info", true, "info", true, false, {false, false, true, true}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::pantalla
