// The columns of a group's board by state: the board read from the chat,
// the order of a column's tasks, the column operations and moving a task,
// against the repository whose answers the test orders.

#include <gtest/gtest.h>

#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

using Columnas = ColumnasPorEstadoDelGrupo;

// Writes one group chat, "g", straight into its JSON and reads results back through the
// controller, that JSON and the calls the repository recorded. A test calls armarTablero first,
// then may order an answer, a failure or a hold from the repository, and then runs the operation
// through hacer or terminar. Labels stand on the board under their own ids, while a state's own
// column goes by "base:" plus the state, as in "base:active".
class ColumnasPorEstado : public TareasFixture {
 protected:
  // Active: L1 "Diseño", base, L2 "En revisión"; pending: base, P1 "Ideas".
  void armarTablero(bool conectado = true) {
    armar(conectado);
    controller_->usaColumnasPorEstado = true;
    Json& g = chat("g");
    g["labels"] = Json::array({{{"id", "L1"}, {"name", "Diseño"}, {"estado", "active"}, {"position", 0}},
                               {{"id", "L2"}, {"name", "En revisión"}, {"estado", "active"}, {"position", 1}},
                               {{"id", "P1"}, {"name", "Ideas"}, {"estado", "pending"}, {"position", 2}}});
    // One list orders the whole board, and each state picks its own columns out of it in sequence:
    // for active that leaves L1, status:active, L2. The labels' position values alone could not
    // place the base column between L1 and L2.
    g["boardColumnOrder"] = Json::array(
        {"status:pending", "label:P1", "label:L1", "status:active", "label:L2", "status:completed"});
    // Each task stands for one rule: "a" is plain, "b" critical, "c" has an explicit position, "d"
    // is closed and "e" is active but labelled with a pending column. Many expectations below rest
    // on these differences, so changing a task here shifts several tests.
    g["milestones"] = Json::array({con(tarea("a", "A", "active"), "labelId", "L2"),
                                   con(con(tarea("b", "B", "active"), "labelId", "L2"), "status", "critical"),
                                   con(con(tarea("c", "C", "active"), "labelId", "L2"), "position", 0),
                                   con(con(tarea("d", "D", "active"), "labelId", "L2"), "closed", true),
                                   con(tarea("e", "E", "active"), "labelId", "P1")});
  }

  std::vector<std::string> ids(TaskWorkflow estado) { return Columnas::idsDe(controller_->tareas().tableroPorEstado(), estado); }

  // Gives a column's task ids in display order, from a board built anew on each call, so it
  // reflects changes made since the last one. The id has to name a column on the board, because
  // the lookup is dereferenced directly.
  std::vector<std::string> tareasDe(const std::string& columnaId) {
    std::vector<std::string> out;
    for (const Json& task : controller_->tareas().tareasDeColumnaPorEstado(*controller_->tareas().tableroPorEstado().columna(columnaId)))
      out.push_back(task["id"]);
    return out;
  }

  // Success is an empty Texto, so tests write EXPECT_FALSE(hacer(...)). A task that never
  // completes yields the placeholder text instead of an empty value, which keeps a stalled
  // operation from passing as a success.
  Texto hacer(Task<Texto> task) { return terminar(std::move(task))->value.value_or("<sin terminar>"); }
};

TEST_F(ColumnasPorEstado, ElTableroYElOrdenDeUnaColumna) {
  armarTablero();
  EXPECT_EQ(ids(TaskWorkflow::active), (std::vector<std::string>{"L1", "base:active", "L2"}));
  // The critical "b" leads, then "c" with its position 0, then "a" without one; "d" is left out
  // because it is closed.
  EXPECT_EQ(tareasDe("L2"), (std::vector<std::string>{"b", "c", "a"}));
  // A column of another state does not hold the task: it stands in its base.
  EXPECT_EQ(controller_->tareas().columnaDeTareaEnGrupo(tareaDe("g", "e")).id, "base:active");
  chat("g")["visita"] = true;
  EXPECT_FALSE(controller_->tareas().puedoArmarColumnas());
}

// The one-pass reading agrees with each column asked alone, on a board whose
// tasks fall in their own columns, in their state's base (a column of
// another state, an unknown column, none) and not at all (closed).
TEST_F(ColumnasPorEstado, LasTareasDeTodasLasColumnasEnUnaPasadaSonLasDeCadaUna) {
  armarTablero();
  Json& tareas = chat("g")["milestones"];
  tareas.push_back(con(tarea("f", "F", "pending"), "labelId", "P1"));
  tareas.push_back(con(tarea("g", "G", "pending"), "labelId", "L1"));
  tareas.push_back(con(con(tarea("h", "H", "completed"), "labelId", "nadie"), "position", 3));
  tareas.push_back(con(con(tarea("i", "I", "active"), "position", 1), "status", "critical"));
  tareas.push_back(tarea("j", "J", "active"));
  // Both readings get their columns from this one board, so a difference can come only from how
  // the tasks are distributed.
  const TableroPorEstado tablero = controller_->tareas().tableroPorEstado();
  const auto todas = controller_->tareas().tareasPorColumnaPorEstado(tablero);
  // The loop below would not notice surplus keys in the map, so the sizes are compared first.
  // Empty columns need an entry too: L1 holds no task here, since "g" carries its label but is
  // pending.
  ASSERT_EQ(todas.size(), tablero.todas().size());
  for (const ColumnaDeEstado& columna : tablero.todas()) {
    SCOPED_TRACE(columna.id);
    ASSERT_TRUE(todas.contains(columna.id));
    EXPECT_EQ(todas.at(columna.id), controller_->tareas().tareasDeColumnaPorEstado(columna));
  }
  // These are "e" (label of a pending column), "i" and "j" (no label).
  EXPECT_EQ(todas.at("base:active").size(), 3u);
}

// One requested name and the error it must give; an empty error means the name is accepted. The
// field nombre becomes the suffix of the test's name, so it has to be unique and free of spaces
// and punctuation.
struct CasoDeNombre {
  const char* nombre;
  const char* pedido;
  std::optional<std::string> error;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's.
class NombreDeColumna : public ColumnasPorEstado, public ::testing::WithParamInterface<CasoDeNombre> {};

TEST_P(NombreDeColumna, AlCrear) {
  armarTablero();
  repo_->responderSiempre("crearColumnaDeTablero", {{"columna", {{"id", "N1"}}}});
  auto hecho = terminar(controller_->tareas().crearColumnaPorEstado(GetParam().pedido, TaskWorkflow::completed));
  EXPECT_EQ(hecho->value->first, GetParam().error);
  // A bad name is refused before anything is sent, so the repository must see no call in those
  // cases.
  EXPECT_EQ(repo_->cuantas("crearColumnaDeTablero"), GetParam().error ? 0 : 1);
  if (!GetParam().error) EXPECT_EQ(hecho->value->second, "N1");
}

// Names are compared across the whole board, ignoring case, accents and extra spaces: "  en
// REVISION " clashes with "En revisión", and "pendiente" clashes with the pending base column
// although the new column is meant for completed.
INSTANTIATE_TEST_SUITE_P(
    Nombres, NombreDeColumna,
    ::testing::Values(CasoDeNombre{"enBlanco", "   ", "Poné un nombre"},
                      CasoDeNombre{"mayusculasYAcentos", "  en   REVISION ", "Ya hay una columna con ese nombre"},
                      CasoDeNombre{"baseDeOtroEstado", "pendiente", "Ya hay una columna con ese nombre"},
                      CasoDeNombre{"nuevo", "Entregado", std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The column being renamed is left out of the duplicate check, otherwise changing only the
// capitals of its name would be refused.
TEST_F(ColumnasPorEstado, RenombrarASuMismoNombreConOtrasMayusculas) {
  armarTablero();
  EXPECT_FALSE(hacer(controller_->tareas().renombrarColumnaPorEstado("L2", "EN REVISIÓN")));
  // The dash stands for an argument that was not given: a rename sends no state, just as a pass to
  // another state sends "L2 - completed" without a name.
  EXPECT_EQ(argumentos("cambiarColumnaDeTablero"), std::vector<std::string>{"L2 EN REVISIÓN -"});
  EXPECT_EQ(controller_->tareas().tableroPorEstado().columna("L2")->nombre, "EN REVISIÓN");
  EXPECT_EQ(hacer(controller_->tareas().renombrarColumnaPorEstado("base:active", "X")),
            "La columna de base de un estado no se renombra");
  EXPECT_EQ(hacer(controller_->tareas().renombrarColumnaPorEstado("zz", "X")), "Esa columna ya no está");
}

TEST_F(ColumnasPorEstado, PasarMueveLasAbiertasYDeshacerVuelveAlLugar) {
  armarTablero();
  // L1 is already active, so the pass succeeds without a call.
  auto paso = terminar(controller_->tareas().pasarColumnaAEstado("L1", TaskWorkflow::active));
  EXPECT_FALSE(paso->value->error);
  EXPECT_TRUE(repo_->llamadas.empty());

  // The result is copied out because the undo below needs it as its record of the pass.
  PasoDeColumna hecho = *terminar(controller_->tareas().pasarColumnaAEstado("L2", TaskWorkflow::completed))->value;
  EXPECT_FALSE(hecho.error);
  EXPECT_EQ(argumentos("cambiarColumnaDeTablero"), std::vector<std::string>{"L2 - completed"});
  EXPECT_EQ(tareaDe("g", "a")["status"], "completed");
  EXPECT_EQ(tareaDe("g", "b")["status"], "completed");
  EXPECT_EQ(tareaDe("g", "d")["status"], "active");
  EXPECT_EQ(tareaDe("g", "d")["labelId"], "L2");
  EXPECT_EQ(ids(TaskWorkflow::completed), (std::vector<std::string>{"base:completed", "L2"}));

  EXPECT_FALSE(hacer(controller_->tareas().deshacerPasoDeColumna(hecho)));
  EXPECT_EQ(ids(TaskWorkflow::active), (std::vector<std::string>{"L1", "base:active", "L2"}));
  EXPECT_EQ(argumentos("ordenarColumnasDeTablero").size(), 0u);  // appended at the end is its old place
  EXPECT_EQ(tareaDe("g", "b")["status"], "active");
}

// Counterpart to the undo above: L1 stood at index 0, but returning to active appends it, giving
// base:active, L2, L1. One more call with the full order is therefore needed to put it first
// again.
TEST_F(ColumnasPorEstado, DeshacerDevuelveElIndiceAnterior) {
  armarTablero();
  PasoDeColumna hecho = *terminar(controller_->tareas().pasarColumnaAEstado("L1", TaskWorkflow::pending))->value;
  EXPECT_FALSE(hacer(controller_->tareas().deshacerPasoDeColumna(hecho)));
  EXPECT_EQ(ids(TaskWorkflow::active), (std::vector<std::string>{"L1", "base:active", "L2"}));
  EXPECT_EQ(argumentos("ordenarColumnasDeTablero"),
            std::vector<std::string>{R"(g active ["L1","base:active","L2"])"});
}

TEST_F(ColumnasPorEstado, OrdenIgualNoMandaNada) {
  armarTablero();
  // The unknown id "zz" is dropped and the columns not named follow in their present order, so the
  // result is again L1, base:active, L2 and nothing is sent.
  EXPECT_FALSE(hacer(controller_->tareas().ordenarColumnasDeEstado(TaskWorkflow::active, {"L1", "zz"})));
  EXPECT_FALSE(hacer(controller_->tareas().moverColumnaEnSuEstado("L1", -1)));
  EXPECT_TRUE(repo_->llamadas.empty());
  // L1 goes from index 0 to index 2, behind base:active and L2.
  EXPECT_FALSE(hacer(controller_->tareas().moverColumnaEnSuEstado("L1", 2)));
  EXPECT_EQ(ids(TaskWorkflow::active), (std::vector<std::string>{"base:active", "L2", "L1"}));
}

TEST_F(ColumnasPorEstado, BorrarSinDestinoNoLoManda) {
  armarTablero();
  EXPECT_FALSE(hacer(controller_->tareas().borrarColumnaPorEstado("L2")));
  EXPECT_EQ(argumentos("borrarColumnaDeTablero"), std::vector<std::string>{"L2 -"});
  // With no destination given, the request leaves it open, while the local copy puts the tasks in
  // L1, the first column left in that state.
  EXPECT_EQ(tareaDe("g", "a")["labelId"], "L1");
  EXPECT_EQ(hacer(controller_->tareas().borrarColumnaPorEstado("L1", "L1")), "Elegí otra columna para sus tareas");
  EXPECT_EQ(hacer(controller_->tareas().borrarColumnaPorEstado("base:active")), "La columna de base de un estado no se borra");
  EXPECT_FALSE(hacer(controller_->tareas().borrarColumnaPorEstado("L1", "base:active")));
  // Index 1 is the second delete that was sent; the two refusals in between made no call. The base
  // column travels by its id, but locally its tasks carry a null labelId.
  EXPECT_EQ(argumentos("borrarColumnaDeTablero")[1], "L1 base:active");
  EXPECT_TRUE(tareaDe("g", "a")["labelId"].is_null());
}

TEST_F(ColumnasPorEstado, FalloDevuelveLaFotoYDaElTexto) {
  armarTablero();
  // A full copy of the chat, so the comparison after the failure covers labels, order and tasks
  // together.
  const Json antes = chat("g");
  repo_->fallarSiempre("borrarColumnaDeTablero", 0, "");
  EXPECT_EQ(hacer(controller_->tareas().borrarColumnaPorEstado("L2")),
            "No se pudo borrar la columna. Revisá la conexión y probá de nuevo.");
  EXPECT_EQ(chat("g"), antes);
  EXPECT_TRUE(hayLinea("[tablero] No se pudo borrar la columna"));
}

TEST_F(ColumnasPorEstado, LaRespuestaDelServidorReemplazaElTablero) {
  armarTablero();
  repo_->responderSiempre(
      "ordenarColumnasDeTablero",
      {{"tablero",
        {{"estados", Json::array({{{"estado", "active"}, {"columnas", Json::array({{{"id", "L9"}, {"nombre", "X"}}})}}})}}}});
  // Putting L2 first really changes the order, which is what makes the call go out and its answer
  // arrive. L9 exists only in that answer, so finding it shows that the server's board was taken
  // over.
  EXPECT_FALSE(hacer(controller_->tareas().ordenarColumnasDeEstado(TaskWorkflow::active, {"L2"})));
  EXPECT_TRUE(controller_->tareas().tableroPorEstado().columna("L9"));
}

TEST_F(ColumnasPorEstado, MoverDentroDeLaColumnaSoloPosiciones) {
  armarTablero();
  EXPECT_TRUE(*terminar(controller_->tareas().moverTareaAColumnaPorEstado(
                            "a", *controller_->tareas().tableroPorEstado().columna("L2"), std::vector<std::string>{"a", "c"}))
                   ->value);
  // "a" already stands in L2, so no column move is sent, just one position patch for each id in
  // the list: "a" takes 0 and "c" goes from 0 to 1.
  EXPECT_EQ(metodos(), (std::vector<std::string>{"patchMilestone", "patchMilestone"}));
}

TEST_F(ColumnasPorEstado, MoverABaseMandaSuIdYNoGuardaColumna) {
  armarTablero();
  EXPECT_TRUE(*terminar(controller_->tareas().moverTareaAColumnaPorEstado(
                            "a", controller_->tareas().tableroPorEstado().base(TaskWorkflow::completed),
                            std::vector<std::string>{"x", "a"}))
                   ->value);
  // The moved task's place travels with the move itself: "a" is at index 1 of the given list. Its
  // neighbour "x" gets a separate position patch.
  EXPECT_EQ(argumentos("moverTareaAColumna"), std::vector<std::string>{"a base:completed 1"});
  EXPECT_EQ(argumentos("patchMilestone"), std::vector<std::string>{R"(x {"position":0})"});
  EXPECT_TRUE(tareaDe("g", "a")["labelId"].is_null());
  EXPECT_EQ(tareaDe("g", "a")["status"], "completed");
}

TEST_F(ColumnasPorEstado, MovidaRechazadaRestauraTodo) {
  armarTablero();
  const Json antes = chat("g");
  repo_->fallarSiempre("moverTareaAColumna", 500, "no");
  EXPECT_FALSE(*terminar(controller_->tareas().moverTareaAColumnaPorEstado(
                             "a", *controller_->tareas().tableroPorEstado().columna("L1"), std::vector<std::string>{"a", "c"}))
                    ->value);
  EXPECT_EQ(chat("g"), antes);
  EXPECT_TRUE(hayLinea("[tablero] no se pudo mover a a L1"));
}

// Without a connection the new column gets a locally made id with the "col_" prefix, and it is
// placed after the state's existing columns.
TEST_F(ColumnasPorEstado, DemoCreaLaColumnaAlFinalDelEstado) {
  armarTablero(false);
  auto hecho = terminar(controller_->tareas().crearColumnaPorEstado(" Listas ", TaskWorkflow::active));
  EXPECT_FALSE(hecho->value->first);
  EXPECT_EQ(ids(TaskWorkflow::active).back(), *hecho->value->second);
  EXPECT_TRUE(hecho->value->second->starts_with("col_"));
}

// A refused pass or delete puts back only its own change: a task moved
// meanwhile and a column renamed meanwhile stay as they are now.
struct CasoDeRechazo {
  // A change to start and the repository method whose call is held back and then refused. Both
  // changes are reduced to the same result, an optional error text, so one test body serves them.
  const char* nombre;
  std::function<Task<std::optional<std::string>>(WorkspaceController&)> cambio;
  const char* metodo;
};

class RechazoDeColumna : public ColumnasPorEstado, public ::testing::WithParamInterface<CasoDeRechazo> {};

TEST_P(RechazoDeColumna, SoloDeshaceLoSuyo) {
  armarTablero();
  repo_->retenidos.insert(GetParam().metodo);
  auto cambio = GetParam().cambio(*controller_);
  // The change has to be waiting on its call by now, with its local effects applied. Edits made
  // before that point would not count as having happened meanwhile.
  ASSERT_EQ(repo_->esperando(GetParam().metodo).size(), 1u);
  // Meanwhile: task "c" moves on to Pendiente's "Ideas" and "b" is reranked
  // by someone else, and "Diseño" is renamed.
  Json& tareas = chat("g")["milestones"];
  for (Json& t : tareas) {
    if (t["id"] == "c") t = con(con(t, "labelId", "P1"), "workflowState", "pending");
    if (t["id"] == "b") t = con(t, "position", 7);
  }
  Json& labels = chat("g")["labels"];
  for (Json& l : labels)
    if (l["id"] == "L1") l["name"] = "Bocetos";
  repo_->esperando(GetParam().metodo)[0]->fallar(500, "no");
  // An unfinished task and a missing error both collapse to an empty value here, so this passes
  // only if the refusal was reported.
  EXPECT_TRUE(terminar(std::move(cambio))->value.value_or(std::nullopt));
  // The refused column is back where it was, with its open tasks.
  EXPECT_EQ(ids(TaskWorkflow::active), (std::vector<std::string>{"L1", "base:active", "L2"}));
  // "c" has left for P1 and stays there; "b" is still critical and so still leads, even with
  // position 7.
  EXPECT_EQ(tareasDe("L2"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(tareaDe("g", "a")["workflowState"], "active");
  // What happened since is still there.
  EXPECT_EQ(tareaDe("g", "c")["labelId"], "P1");
  EXPECT_EQ(tareaDe("g", "b")["position"], 7);
  EXPECT_EQ(controller_->tareas().tableroPorEstado().columna("L1")->nombre, "Bocetos");
}

INSTANTIATE_TEST_SUITE_P(
    Cambios, RechazoDeColumna,
    ::testing::Values(
        CasoDeRechazo{"borrar",
                      [](WorkspaceController& c) { return c.tareas().borrarColumnaPorEstado("L2", std::string("L1")); },
                      "borrarColumnaDeTablero"},
        CasoDeRechazo{"pasar",
                      [](WorkspaceController& c) -> Task<std::optional<std::string>> {
                        // pasarColumnaAEstado yields a PasoDeColumna, so this coroutine awaits it
                        // and passes on just the error.
                        PasoDeColumna paso = co_await c.tareas().pasarColumnaAEstado("L2", TaskWorkflow::completed);
                        co_return paso.error;
                      },
                      "cambiarColumnaDeTablero"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The chosen column may belong to another state. The open tasks then take on that state as well as
// the label: P1 is pending, so "a", "b" and "c" become pending.
TEST_F(ColumnasPorEstado, BorrarLlevaLasTareasAlDestinoElegido) {
  armarTablero();
  EXPECT_FALSE(hacer(controller_->tareas().borrarColumnaPorEstado("L2", std::string("P1"))));
  EXPECT_EQ(argumentos("borrarColumnaDeTablero"), std::vector<std::string>{"L2 P1"});
  EXPECT_FALSE(controller_->tareas().tableroPorEstado().columna("L2"));
  for (const char* id : {"a", "b", "c"}) {
    EXPECT_EQ(tareaDe("g", id)["labelId"], "P1") << id;
    EXPECT_EQ(tareaDe("g", id)["workflowState"], "pending") << id;
  }
  // The closed task is not moved.
  EXPECT_EQ(tareaDe("g", "d")["labelId"], "L2");
}

}  // namespace
}  // namespace zavilo::testing
