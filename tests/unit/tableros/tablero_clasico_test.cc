/*
 * Checks the label board of a group chat, computed from the chat's JSON. boardColumns derives the
 * columns from the labels and a saved order, boardColumnOf assigns a task to one of them, and
 * boardTasks and boardTasksByColumn give the tasks in order, one column at a time or all at once.
 * Column keys such as "status:active" and "label:a" tie these together, so most tests compare keys
 * or task ids. Drag and drop, titles, widths, and the names and colours of columns come last.
 */
#include "features/tableros/domain/tablero_clasico.h"

#include <gtest/gtest.h>

#include "features/tableros/domain/estado_de_tablero.h"

namespace zavilo {
namespace {

Json etiqueta(const std::string& id, int position) {
  return {{"id", id}, {"name", "Etiqueta " + id}, {"color", "#112233"}, {"position", position}};
}

std::vector<std::string> claves(const std::vector<BoardColumn>& columnas) {
  std::vector<std::string> resultado;
  for (const BoardColumn& columna : columnas) resultado.push_back(columna.key());
  return resultado;
}

std::vector<std::string> ids(const std::vector<Json>& tareas) {
  std::vector<std::string> resultado;
  for (const Json& tarea : tareas) resultado.push_back(json::text(tarea, "id"));
  return resultado;
}

TEST(TableroClasico, ColumnasDelOrdenGuardado) {
  const Json ab = Json::array({etiqueta("a", 0), etiqueta("b", 1)});
  struct Caso {
    const char* nombre;
    Json labels;
    Json orden;  // null: no saved order
    std::vector<std::string> esperadas;
  };
  // Without a usable order, the three states come first and then the labels by position. A saved
  // order keeps its known keys, each once, and skips the rest, numbers included. What it lacks is
  // added: pending goes right before active if that was saved, even in the middle, and the others
  // go to the end, states before labels. An empty list or a value that is not a list counts as no
  // order.
  const std::vector<Caso> casos = {
      {"sin etiquetas ni orden", Json::array(), nullptr, {"status:pending", "status:active", "status:completed"}},
      {"etiquetas por posición",
       Json::array({etiqueta("dos", 2), etiqueta("cero", 0), etiqueta("uno", 1)}),
       nullptr,
       {"status:pending", "status:active", "status:completed", "label:cero", "label:uno", "label:dos"}},
      {"pendiente antes de activa",
       ab,
       Json::array({"status:completed", "label:b", "status:active"}),
       {"status:completed", "label:b", "status:pending", "status:active", "label:a"}},
      {"pendiente al final sin activa",
       ab,
       Json::array({"status:completed", "label:b"}),
       {"status:completed", "label:b", "status:pending", "status:active", "label:a"}},
      {"claves desconocidas y repetidas",
       ab,
       Json::array({"label:borrada", "status:nada", "sin prefijo", "label:a", "label:a", 7, "status:active"}),
       {"label:a", "status:pending", "status:active", "status:completed", "label:b"}},
      {"lista vacía", ab, Json::array(), {"status:pending", "status:active", "status:completed", "label:a", "label:b"}},
      {"no es una lista", ab, "label:b", {"status:pending", "status:active", "status:completed", "label:a", "label:b"}},
  };
  for (const Caso& caso : casos) {
    Json chat{{"labels", caso.labels}};
    // The key is set only when the case has an order, so null tests an absent key and not a null
    // value.
    if (!caso.orden.is_null()) chat["boardColumnOrder"] = caso.orden;
    EXPECT_EQ(claves(boardColumns(chat)), caso.esperadas) << caso.nombre;
  }
}

TEST(TableroClasico, ClavesDeColumna) {
  // An empty label id still parses as a label column, whereas an unknown state or prefix is
  // refused.
  EXPECT_EQ(BoardColumn::parse("label:")->labelId(), "");
  EXPECT_FALSE(BoardColumn::parse("status:hecha"));
  EXPECT_FALSE(BoardColumn::parse("estado:active"));
  EXPECT_EQ(BoardColumn::parse("status:completed")->workflow(), TaskWorkflow::completed);
  EXPECT_EQ(BoardColumn::etiqueta("x"), *BoardColumn::parse("label:x"));
}

TEST(TableroClasico, ColumnaDeCadaTarea) {
  const std::vector<std::string> existentes = {"a"};
  struct Caso {
    Json tarea;
    std::string columna;
  };
  // Completed wins over a label, and a label wins over the other states, but only if it still
  // exists: "borrada" is not in the list, so its task goes by its state. A critical task, one with
  // no state and one whose labelId is not text all fall to active.
  const std::vector<Caso> casos = {
      {{{"status", "completed"}, {"labelId", "a"}}, "status:completed"},
      {{{"workflowState", "pending"}, {"labelId", "borrada"}}, "status:pending"},
      {{{"workflowState", "pending"}, {"labelId", "a"}}, "label:a"},
      {{{"status", "critical"}}, "status:active"},
      {{{"labelId", 3}}, "status:active"},
  };
  for (const Caso& caso : casos) EXPECT_EQ(boardColumnOf(caso.tarea, existentes).key(), caso.columna) << caso.tarea;
}

TEST(TableroClasico, OrdenDeLasTareas) {
  const Json chat{{"labels", Json::array()},
                  {"milestones",
                   Json::array({{{"id", "sin-pos-1"}},
                                {{"id", "normal-0"}, {"position", 0}},
                                {{"id", "critica-9"}, {"status", "critical"}, {"position", 9}},
                                {{"id", "cerrada"}, {"status", "completed"}, {"closed", true}},
                                {{"id", "sin-pos-2"}},
                                {{"id", "real-1"}, {"position", 1.8}},
                                {{"id", "igual-1"}, {"position", 1}},
                                {{"id", "hecha"}, {"status", "completed"}}})}};
  // Critical tasks go first whatever their position, so 9 comes before 0. Then positions ascend,
  // and tasks without one follow in the chat's order. The 1.8 counts as 1 and ties with igual-1,
  // keeping the chat's order; compared as a fraction it would come second. Closed tasks are left
  // out.
  EXPECT_EQ(ids(boardTasks(chat, BoardColumn::estado(TaskWorkflow::active))),
            (std::vector<std::string>{"critica-9", "normal-0", "real-1", "igual-1", "sin-pos-1", "sin-pos-2"}));
  EXPECT_EQ(ids(boardTasks(chat, BoardColumn::estado(TaskWorkflow::completed))), std::vector<std::string>{"hecha"});
}

TEST(TableroClasico, ElTableroEnteroDeUnaPasadaTieneCadaColumnaEnSuOrden) {
  const Json chat{{"labels", Json::array({{{"id", "lab-a"}}, {{"id", "lab-b"}}})},
                  {"milestones",
                   Json::array({{{"id", "a-2"}, {"labelId", "lab-a"}, {"position", 2}},
                                {{"id", "activa"}},
                                {{"id", "a-1"}, {"labelId", "lab-a"}, {"position", 1}},
                                {{"id", "hecha-con-etiqueta"}, {"labelId", "lab-a"}, {"status", "completed"}},
                                {{"id", "etiqueta-ida"}, {"labelId", "lab-gone"}, {"status", "critical"}},
                                {{"id", "cerrada"}, {"labelId", "lab-b"}, {"closed", true}},
                                {{"id", "pendiente"}, {"workflowState", "pending"}}})}};
  const auto porColumna = boardTasksByColumn(chat);
  for (const BoardColumn& columna : boardColumns(chat)) {
    const auto de = porColumna.find(columna.key());
    // A column without open tasks has no entry in the map, so it is looked up with find and read
    // as empty.
    const std::vector<std::string> vistas = de == porColumna.end() ? std::vector<std::string>() : ids(de->second);
    EXPECT_EQ(vistas, ids(boardTasks(chat, columna))) << columna.key();
  }
  // Fixed lists as well, because the loop above would also pass if both functions made the same
  // mistake. The completed task left its label's column, and the critical one whose label is gone
  // leads active.
  EXPECT_EQ(ids(porColumna.at("label:lab-a")), (std::vector<std::string>{"a-1", "a-2"}));
  EXPECT_EQ(ids(porColumna.at("status:active")), (std::vector<std::string>{"etiqueta-ida", "activa"}));
  EXPECT_FALSE(porColumna.contains("label:lab-b")) << "a column of closed tasks only has none";
}

TEST(TableroClasico, SoltarYReordenar) {
  const std::vector<Json> abc = {{{"id", "A"}}, {{"id", "B"}}, {{"id", "C"}}};
  struct Caso {
    std::string id;
    int indice;
    std::vector<std::string> esperado;
  };
  // The index refers to the list once the task is taken out: moving A to 1 in A, B, C leaves B, C
  // and inserts between them. Indexes outside the list are held to its ends, and an id not in it,
  // as from another column, is inserted.
  for (const Caso& caso : std::vector<Caso>{{"A", 1, {"B", "A", "C"}},
                                            {"C", 0, {"C", "A", "B"}},
                                            {"A", 99, {"B", "C", "A"}},
                                            {"X", -3, {"X", "A", "B", "C"}}})
    EXPECT_EQ(ordenConTareaEn(abc, caso.id, caso.indice), caso.esperado) << caso.id << caso.indice;

  const std::vector<BoardColumn> columnas = {BoardColumn::etiqueta("A"), BoardColumn::etiqueta("B"),
                                             BoardColumn::etiqueta("C")};
  // Same rule for columns: taking A out leaves B and C, and place 2 is then the end. A starting
  // index past the last column gives no result.
  EXPECT_EQ(*clavesReordenadas(columnas, 0, 2), (std::vector<std::string>{"label:B", "label:C", "label:A"}));
  EXPECT_EQ(*clavesReordenadas(columnas, 2, 0), (std::vector<std::string>{"label:C", "label:A", "label:B"}));
  EXPECT_FALSE(clavesReordenadas(columnas, 3, 0));
}

TEST(TableroClasico, TituloYAnchos) {
  EXPECT_EQ(groupBoardTitle({{"name", "  Diseño  "}}), "Tablero de Diseño");
  EXPECT_EQ(groupBoardTitle({{"name", "   "}}), "Tablero del grupo");
  EXPECT_EQ(groupBoardTitle(Json::object()), "Tablero del grupo");
  EXPECT_DOUBLE_EQ(anchoDeColumna(false, 1248, 6), 280);
  // Six columns of 186.67 px use 1120 of the 1248; the rest does not go to the columns.
  EXPECT_NEAR(anchoDeColumna(true, 1248, 6), 186.67, 0.01);
  // Even the whole 1248 px would give twelve columns only 104 each, so the minimum of 160 applies.
  // It also answers for zero columns, where there is nothing to divide by.
  EXPECT_DOUBLE_EQ(anchoDeColumna(true, 1248, 12), 160);
  EXPECT_DOUBLE_EQ(anchoDeColumna(true, 1248, 0), 160);
}

TEST(EstadoDeTablero, ColoresYNombres) {
  // Only the completed colour depends on the theme, with dark and high contrast sharing one;
  // pending and active are the same in all three.
  EXPECT_EQ(workflowColor(ZaviloColors::light(), TaskWorkflow::completed), 0xFF288822u);
  EXPECT_EQ(workflowColor(ZaviloColors::dark(), TaskWorkflow::completed), 0xFF53F745u);
  EXPECT_EQ(workflowColor(ZaviloColors::altoContraste(), TaskWorkflow::completed), 0xFF53F745u);
  for (const ZaviloColors* tema : {&ZaviloColors::light(), &ZaviloColors::dark(), &ZaviloColors::altoContraste()}) {
    EXPECT_EQ(workflowColor(*tema, TaskWorkflow::pending), 0xFFF79045u);
    EXPECT_EQ(workflowColor(*tema, TaskWorkflow::active), 0xFF45ACF7u);
  }
  const Json chat{{"labels", Json::array({etiqueta("a", 0)})}};
  EXPECT_EQ(boardColumnState(ZaviloColors::dark(), chat, BoardColumn::etiqueta("a")).color, 0xFF112233u);
  // No label "z" exists in the chat, so the column gets a placeholder name, the theme's blue and
  // no icon instead of failing.
  const MilestoneState perdida = boardColumnState(ZaviloColors::dark(), chat, BoardColumn::etiqueta("z"));
  EXPECT_EQ(perdida.name, "?");
  EXPECT_EQ(perdida.color, ZaviloColors::dark().blue);
  EXPECT_FALSE(perdida.icon);
  EXPECT_EQ(boardColumnState(ZaviloColors::dark(), chat, BoardColumn::estado(TaskWorkflow::pending)).name, "Pendiente");
}

TEST(EstadoDeTablero, LecturaLaxaDeHex) {
  struct Caso {
    std::optional<std::string> texto;
    std::optional<Argb> color;
  };
  // Looser than colorFromHex: the # may be absent or stand anywhere, but just one is dropped, so
  // "##45ACF7" keeps seven characters and is refused. The six left must all be hex digits;
  // "-45ACF" has the right length, but a sign is not a digit.
  for (const Caso& caso : std::vector<Caso>{{"#45ACF7", 0xFF45ACF7},
                                            {"45acf7", 0xFF45ACF7},
                                            {"45#ACF7", 0xFF45ACF7},
                                            {"#45ACF", std::nullopt},
                                            {"##45ACF7", std::nullopt},
                                            {"#45ACG7", std::nullopt},
                                            {"-45ACF", std::nullopt},
                                            {std::nullopt, std::nullopt}})
    EXPECT_EQ(MilestoneState::parseHex(caso.texto), caso.color) << caso.texto.value_or("(none)");
}

}  // namespace
}  // namespace zavilo
