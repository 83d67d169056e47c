// The rules of the entries from outside: which team a chat link may offer to
// visit, whether a task link's task is in its chat, and what a failed visit says.

#include "features/workspace/presentation/pantalla/entradas_de_afuera.h"

#include <gtest/gtest.h>

namespace zavilo::pantalla {
namespace {

// Each team shows one reason to be offered or refused. Keys left out count as their defaults:
// eq-soporte says nothing of membership or visibility and is treated as open and not ours.
EquiposEstado equipos(bool permitirVisitas) {
  return EquiposEstado::fromJson(Json{
      {"habilitado", true},
      {"organizacion", {{"nombre", "Zavilo SRL"}, {"permitirVisitas", permitirVisitas}}},
      {"equipos",
       {{{"id", "eq-mio"}, {"nombre", "Mío"}, {"chatId", "c-mio"}, {"soyMiembro", true}},
        {{"id", "eq-reservado"}, {"nombre", "Dirección"}, {"chatId", "c-direccion"}, {"visibilidad", "reservado"}},
        {{"id", "eq-sin-chat"}, {"nombre", "Sin chat"}},
        {{"id", "eq-soporte"}, {"nombre", "Soporte"}, {"chatId", "c-soporte"}},
        {{"id", "eq-soporte-bis"}, {"nombre", "Soporte bis"}, {"chatId", "c-soporte"}}}}});
}

struct CasoDeVisita {
  const char* nombre;
  bool permitirVisitas;
  const char* chatId;
  // The id of the team offered, or nullopt when there must be none.
  std::optional<std::string> equipo;
};

class Visitas : public ::testing::TestWithParam<CasoDeVisita> {};

TEST_P(Visitas, SoloUnEquipoAjenoAbiertoConChatSeOfrece) {
  const std::optional<Equipo> equipo = equipoParaVisitarDesdeLink(equipos(GetParam().permitirVisitas), GetParam().chatId);
  // Only the id is compared, which is enough to tell the teams apart.
  EXPECT_EQ(equipo ? std::optional<std::string>(equipo->id) : std::nullopt, GetParam().equipo);
}

// Two teams share "c-soporte", and the first in the list wins. The empty chat id must not match
// eq-sin-chat, the team that has no chat. The organization's switch overrides everything: without
// visits, even an open team is not offered.
INSTANTIATE_TEST_SUITE_P(
    Casos, Visitas,
    ::testing::Values(CasoDeVisita{"ajeno", true, "c-soporte", "eq-soporte"},
                      CasoDeVisita{"sin_visitas_en_la_organizacion", false, "c-soporte", std::nullopt},
                      CasoDeVisita{"mio", true, "c-mio", std::nullopt},
                      CasoDeVisita{"reservado", true, "c-direccion", std::nullopt},
                      CasoDeVisita{"de_ningun_equipo", true, "c-otro", std::nullopt},
                      CasoDeVisita{"sin_id", true, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Visitas, SinEquiposNoHayNadaQueOfrecer) {
  // A null JSON gives a state without teams, not a failure.
  EXPECT_EQ(equipoParaVisitarDesdeLink(EquiposEstado::fromJson(nullptr), "c-soporte"), std::nullopt);
}

TEST(TareaEnSuChat, BuscaSoloEnLasTareasConIdDeTexto) {
  // The second id is the number 2, and it must not match the text "2"; the entry with no id is
  // passed over.
  const Json chat{{"id", "c-1"}, {"milestones", {{{"id", "t-1"}}, {{"id", 2}}, {{"title", "sin id"}}}}};
  EXPECT_TRUE(tareaEnSuChat(&chat, "t-1"));
  EXPECT_FALSE(tareaEnSuChat(&chat, "2"));
  EXPECT_FALSE(tareaEnSuChat(&chat, "t-9"));
  EXPECT_FALSE(tareaEnSuChat(nullptr, "t-1"));
  // A value that is not a list counts as having no tasks.
  const Json sinLista{{"id", "c-1"}, {"milestones", "no es una lista"}};
  EXPECT_FALSE(tareaEnSuChat(&sinLista, "t-1"));
}

// Only 403 and 409 have a text of their own. Other failures, and a missing status, share the one
// that invites another try.
TEST(VisitaFallida, ElTextoDependeDelEstado) {
  EXPECT_EQ(textoDeVisitaFallida(403), "Este equipo no recibe visitas.");
  EXPECT_EQ(textoDeVisitaFallida(409), "Ya sos parte de este equipo.");
  EXPECT_EQ(textoDeVisitaFallida(500), "No pudimos entrar de visita. Volvé a intentar.");
  EXPECT_EQ(textoDeVisitaFallida(std::nullopt), "No pudimos entrar de visita. Volvé a intentar.");
}

}  // namespace
}  // namespace zavilo::pantalla
