/*
 * Checks how the classic board of a chat, given as JSON, is divided into states with their
 * columns, and which id a task has there. The first test builds a chat out of small tasks, runs it
 * through estadosDelTableroClasico and flattens the result to strings, so that one comparison
 * covers the states, the columns and the order of the tasks. The table test then takes single
 * tasks and checks the id used to show them against the id used to move them.
 */
#include "features/tableros/domain/tablero_movil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavilo {
namespace {

// "status" is "completed" or "active" and nothing else, so a pending task is told apart by
// "workflowState" alone. An empty id leaves the key out instead of storing an empty text.
Json tarea(std::string id, std::string estado, std::optional<std::string> etiqueta = std::nullopt) {
  Json t{{"title", "Tarea " + id}, {"status", estado == "completed" ? "completed" : "active"},
         {"workflowState", estado}, {"position", 0}};
  if (!id.empty()) t["id"] = id;
  if (etiqueta) t["labelId"] = *etiqueta;
  return t;
}

// Each state's columns as "<column id>: <item ids>".
std::vector<std::vector<std::string>> forma(const std::vector<EstadoNav<Json>>& estados) {
  std::vector<std::vector<std::string>> f;
  for (const auto& e : estados) {
    EXPECT_FALSE(e.dividido) << "the classic board never splits a state";
    std::vector<std::string> columnas;
    for (const auto& c : e.columnas) {
      std::string texto = c.id + ":";
      // A task without an id appears by its title, which is why the expected pending column ends
      // in "Tarea " with its trailing space.
      for (const Json& t : c.items) texto += " " + idDeTareaEnNavegador(t);
      columnas.push_back(texto);
    }
    f.push_back(columnas);
  }
  return f;
}

TEST(EstadosDelTableroClasico, CadaEtiquetaSoloDondeTieneTareasDeEseEstado) {
  const Json chat{{"id", "c"},
                  {"labels", Json::array({{{"id", "diseno"}, {"name", "Diseño"}, {"position", 0}},
                                          {{"id", "vacia"}, {"name", "Vacía"}, {"position", 1}}})},
                  {"milestones", Json::array({tarea("a1", "active", "diseno"), tarea("a2", "active", "diseno"),
                                              tarea("p1", "pending"), tarea("", "pending"),
                                              tarea("r1", "completed", "diseno")})}};
  const auto estados = estadosDelTableroClasico(chat, ZaviloColors::light());
  EXPECT_EQ(forma(estados), (std::vector<std::vector<std::string>>{
                                {"status:pending: p1 Tarea "},
                                {"status:active:", "label:diseno: a1 a2"},
                                {"status:completed: r1"}}))
      << "a label whose tasks are all active shows only under Activa, one without tasks nowhere; a done task "
         "stands in Realizada's own column, as on the board";
  // The state's own column comes first and the labels follow it.
  EXPECT_EQ(estados[1].columnas[0].nombre, "Activa");
  EXPECT_EQ(estados[1].columnas[1].nombre, "Diseño");
}

struct CasoDeIds {
  const char* nombre;
  Json tarea;
  std::string idDelNavegador;
  std::optional<std::string> movible;
};

class IdsDeTarea : public ::testing::TestWithParam<CasoDeIds> {};

TEST_P(IdsDeTarea, ElTituloSoloNombraLaTarjeta) {
  EXPECT_EQ(idDeTareaEnNavegador(GetParam().tarea), GetParam().idDelNavegador);
  EXPECT_EQ(idMovibleDeTarea(GetParam().tarea), GetParam().movible);
}

// A missing id falls back to the title, but an id that is present and empty stays empty. Neither
// task can be moved.
INSTANTIATE_TEST_SUITE_P(
    Tabla, IdsDeTarea,
    ::testing::Values(CasoDeIds{"con_id", Json{{"id", "t-1"}, {"title", "Uno"}}, "t-1", "t-1"},
                      CasoDeIds{"sin_id", Json{{"title", "Uno"}}, "Uno", std::nullopt},
                      CasoDeIds{"id_vacio", Json{{"id", ""}, {"title", "Uno"}}, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
