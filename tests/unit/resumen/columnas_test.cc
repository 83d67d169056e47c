// "Mi tablero": own columns, placements, and the board by state, every
// change optimistic and taken back alone when refused.

#include "unit/resumen/resumen_fixture.h"

namespace zavilo::testing {
namespace {

// Checks the changes a person makes to the personal board, both its own columns and its columns by
// state. SetUp loads one seeded board and clears the record of calls, so a test sees just the
// requests its own steps cause. Most tests start a change, look at the board while the request is
// held, then accept or refuse it and look again. A refusal comes back as a text, or as false with
// the text in actionError().
class ColumnasTest : public ResumenTest {
 protected:
  // The seeded board: t1 is pending and placed in the own column k1; t2 is active and placed in
  // e-b; t3 is active with no placement. The completed state has no columns, which brings in its
  // base column. Many expected values below rest on this layout.
  void SetUp() override {
    l_.responderSiempre("tasks", Json::array({tarea("t1", "pending"), tarea("t2", "active"), tarea("t3", "active")}));
    l_.responderSiempre(
        "cargar",
        Json{{"columnas", {{{"id", "k1"}, {"nombre", "Hoy"}, {"color", "#111111"}},
                           {{"id", "k2"}, {"nombre", "Semana"}, {"color", "#222222"}}}},
             {"ubicaciones", {{"t1", "k1"}}},
             {"estados",
              {{{"estado", "pending"}, {"columnas", {{{"id", "e-p"}, {"nombre", "Por arrancar"}}}}},
               {{"estado", "active"},
                {"columnas", {{{"id", "e-a"}, {"nombre", "En curso"}}, {{"id", "e-b"}, {"nombre", "Esperando"}}}}},
               {{"estado", "completed"}, {"columnas", Json::array()}}}},
             {"colocacion", {{"t2", "e-b"}}}});
    crear();
    cargar();
    // Forgets the calls of the first load, so counts and todas.front() refer to the test's own
    // requests.
    l_.todas.clear();
  }

  std::vector<std::string> nombres() const {
    std::vector<std::string> out;
    for (const ColumnaPropia& columna : *c_->columnas()) out.push_back(columna.id + "=" + columna.nombre);
    return out;
  }
  // The ids in board order, including a base column such as "base:completed" where the board
  // supplies one.
  std::vector<std::string> idsDe(TaskWorkflow estado) const {
    std::vector<std::string> out;
    for (const ColumnaDeEstado& columna : c_->tableroPorEstado()->de(estado)) out.push_back(columna.id);
    return out;
  }
  // Needs a task the controller knows and a loaded board by state, since both optionals are
  // dereferenced unchecked.
  std::string dondeEsta(const std::string& id) const {
    return c_->columnaEnMiTablero(*c_->currentTask(id))->id;
  }
};

TEST_F(ColumnasTest, OrderingOwnColumnsSendsOnlyARealChange) {
  EXPECT_EQ(await(c_->ordenarColumnas({"k1", "k2"})), std::nullopt);
  // The unknown id and the repeated k1 are dropped and the missing k2 is added at the end, giving
  // k1,k2: the order already in place, so nothing is sent.
  EXPECT_EQ(await(c_->ordenarColumnas({"nada", "k1", "k1"})), std::nullopt);
  EXPECT_TRUE(l_.todas.empty());
  // A partial order is completed with the columns left out, so the request carries k2,k1.
  EXPECT_EQ(await(c_->ordenarColumnas({"k2"})), std::nullopt);
  EXPECT_EQ(l_.registro(), std::vector<std::string>{"ordenar k2,k1"});
  EXPECT_EQ(nombres(), (std::vector<std::string>{"k2=Semana", "k1=Hoy"}));
}

// A change refused after a later change of the list was applied: only the
// refused change goes back.
struct CasoDeVuelta {
  const char* nombre;
  // Both functions start a change on the same controller: refusado goes first and is answered
  // last.
  std::function<Task<std::optional<std::string>>(MobileWorkspaceController&)> refusado;
  std::function<Task<std::optional<std::string>>(MobileWorkspaceController&)> posterior;
  std::vector<std::string> alFinal;
  // When true, the names at the end are not compared, because the board comes from a new read.
  bool releeElTablero;
};

class CambiosQueVuelven : public ColumnasTest, public ::testing::WithParamInterface<CasoDeVuelta> {};

// Taking back a change touches only what that change still owns. With k1 renamed to "Ahora" and
// then to "Luego", refusing "Ahora" must not restore "Hoy", since the column no longer shows the
// refused name. A refused deletion puts k1 back in its old place and keeps the later rename of k2.
TEST_P(CambiosQueVuelven, TakeBackOnlyTheirOwnChange) {
  l_.retenidos = {"editar", "ordenar", "borrar"};
  auto refusado = watch(GetParam().refusado(*c_));
  auto posterior = watch(GetParam().posterior(*c_));
  // Each change sends one request without waiting for the other, so the last call belongs to the
  // later change and the first to the refused one.
  l_.todas.back()->responder();
  ASSERT_TRUE(posterior->done);
  l_.retenidos.clear();
  l_.todas.front()->fallar(422, "No se puede");
  ASSERT_TRUE(refusado->done);
  EXPECT_EQ(*refusado->value, "No se puede");
  EXPECT_EQ(l_.cuantas("tasks"), GetParam().releeElTablero ? 1 : 0);
  if (!GetParam().releeElTablero) EXPECT_EQ(nombres(), GetParam().alFinal);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CambiosQueVuelven,
    ::testing::Values(
        CasoDeVuelta{"renombre_y_otro_renombre",
                     [](auto& c) { return c.renombrarColumna("k1", "Ahora"); },
                     [](auto& c) { return c.renombrarColumna("k2", "Mes"); },
                     {"k1=Hoy", "k2=Mes"}, false},
        CasoDeVuelta{"renombre_pisado_por_otro_de_la_misma",
                     [](auto& c) { return c.renombrarColumna("k1", "Ahora"); },
                     [](auto& c) { return c.renombrarColumna("k1", "Luego"); },
                     {"k1=Luego", "k2=Semana"}, false},
        CasoDeVuelta{"borrado_y_renombre",
                     [](auto& c) { return c.borrarColumna("k1"); },
                     [](auto& c) { return c.renombrarColumna("k2", "Mes"); },
                     {"k1=Hoy", "k2=Mes"}, false},
        CasoDeVuelta{"renombre_y_orden",
                     [](auto& c) { return c.renombrarColumna("k1", "Ahora"); },
                     [](auto& c) { return c.ordenarColumnas({"k2", "k1"}); },
                     {"k2=Semana", "k1=Hoy"}, false},
        // An order refused after the list changed again cannot tell what to
        // put back: the board is read again.
        CasoDeVuelta{"orden_y_borrado",
                     [](auto& c) { return c.ordenarColumnas({"k2", "k1"}); },
                     [](auto& c) { return c.borrarColumna("k1"); },
                     {}, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// With a 422 the server's own words are shown, as in the cases above; with a 500 its text,
// "interno", is replaced by the operation's.
TEST_F(ColumnasTest, AServerFailureGivesTheOperationsOwnText) {
  l_.fallarSiempre("editar", 500, "interno");
  EXPECT_EQ(await(c_->colorDeColumna("k1", "#FFFFFF")), "No se pudo cambiar el color.");
  EXPECT_EQ(c_->columnas()->at(0).color, "#111111");
}

// While t1 sits in k1 it is left out of the pending list. Deleting the column ends that placement,
// so t1 turns up under its state without a new load.
TEST_F(ColumnasTest, DeletingAnOwnColumnShowsItsTasksUnderTheirStates) {
  ASSERT_EQ(c_->tareasDeEstado(TaskWorkflow::pending).size(), 0u);
  EXPECT_EQ(await(c_->borrarColumna("k1")), std::nullopt);
  EXPECT_EQ(c_->tareasDeEstado(TaskWorkflow::pending).size(), 1u);
  EXPECT_TRUE(c_->tareasDeColumna("k1").empty());
}

// The server answers both requests with the same id, k3, and the second answer must not add a
// second entry.
TEST_F(ColumnasTest, ACreatedColumnIsAppendedOnce) {
  l_.responderSiempre("crear", Json{{"id", "k3"}, {"nombre", "Mes"}, {"color", "#333333"}});
  EXPECT_EQ(await(c_->crearColumna("Mes", "#333333")), std::nullopt);
  EXPECT_EQ(await(c_->crearColumna("Mes", "#333333")), std::nullopt);
  EXPECT_EQ(nombres(), (std::vector<std::string>{"k1=Hoy", "k2=Semana", "k3=Mes"}));
}

struct CasoDeUbicacion {
  const char* nombre;
  // Empty means taking the task out of its own column.
  std::optional<std::string> destino;
  int status;  // 0 accepts
  std::optional<std::string> columnaAlFinal;
  std::optional<std::string> actionError;
  int pedidos;
};

class Ubicaciones : public ColumnasTest, public ::testing::WithParamInterface<CasoDeUbicacion> {};

// t1 starts in k1, so asking for k1 succeeds without a request. A refused move returns it to k1,
// with the server's text for 422 and the operation's for 502. Accepted or refused, a placement
// does not reload the board.
TEST_P(Ubicaciones, PlaceATaskOrPutItBack) {
  const CasoDeUbicacion& caso = GetParam();
  if (caso.status) l_.fallarSiempre("ubicar", caso.status, "Esa columna ya no está");
  const bool ok = await(c_->ubicarTarea(tareaDe(tarea("t1", "pending")), caso.destino));
  EXPECT_EQ(ok, caso.status == 0);
  auto columna = c_->columnaDe(tareaDe(tarea("t1", "pending")));
  EXPECT_EQ(columna ? std::optional(columna->id) : std::nullopt, caso.columnaAlFinal);
  EXPECT_EQ(c_->actionError(), caso.actionError);
  EXPECT_EQ(l_.cuantas("ubicar"), caso.pedidos);
  EXPECT_EQ(l_.cuantas("tasks"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Ubicaciones,
    ::testing::Values(CasoDeUbicacion{"donde_ya_esta", "k1", 0, "k1", std::nullopt, 0},
                      CasoDeUbicacion{"a_otra", "k2", 0, "k2", std::nullopt, 1},
                      CasoDeUbicacion{"fuera", std::nullopt, 0, std::nullopt, std::nullopt, 1},
                      CasoDeUbicacion{"rechazada", "k2", 422, "k1", "Esa columna ya no está", 1},
                      CasoDeUbicacion{"falla_del_servidor", "k2", 502, "k1", "No se pudo mover la tarea.", 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ColumnasTest, APlacementSurvivesTheLoadsUntilOneStartsAfterItsConfirmation) {
  l_.retenidos = {"ubicar", "tasks"};
  spawn(c_->ubicarTarea(tareaDe(tarea("t2")), "k2"), "[test] ");
  // This load starts before the placement is confirmed, so its answer may predate the placement
  // and t2 has to stay in k2.
  spawn(c_->refresh(), "[test] ");
  l_.esperando("ubicar")[0]->responder();
  l_.esperando("tasks")[0]->responder(Json::array({tarea("t2")}));
  EXPECT_EQ(c_->ubicaciones().at("t2"), "k2");
  // This one starts after the confirmation, so from here the server's board decides.
  spawn(c_->refresh(), "[test] ");
  l_.esperando("tasks")[0]->responder(Json::array({tarea("t2")}));
  // The server's board (the seeded answer) does not hold it: it is gone.
  EXPECT_EQ(c_->ubicaciones().count("t2"), 0u);
}

TEST_F(ColumnasTest, MovingToAStateOfTheClassicBoardLeavesTheOwnColumnFirst) {
  EXPECT_TRUE(await(c_->moverAColumnaDeEstado(tareaDe(tarea("t1", "pending")), TaskWorkflow::completed)));
  // The dash stands for no column. t1 is in k1 and would stay hidden from the state lists, so it
  // leaves k1 before its state changes.
  EXPECT_EQ(l_.registro()[0], "ubicar t1 -");
  EXPECT_EQ(l_.registro()[1], "moveTask t1 completed");
  l_.todas.clear();
  // t3 has no own column and is already active, so neither step has anything to send.
  EXPECT_TRUE(await(c_->moverAColumnaDeEstado(tareaDe(tarea("t3")), TaskWorkflow::active)));
  EXPECT_TRUE(l_.todas.empty());
}

// A task without a placement shows in the first column of its state, as t3 does in e-a. A
// placement counts only if its column belongs to the task's state: once t2 is completed, e-b no
// longer applies and the base column of the completed state takes it.
TEST_F(ColumnasTest, ATaskShowsInItsPlacedColumnOnlyWhileItBelongsToItsState) {
  EXPECT_EQ(dondeEsta("t2"), "e-b");
  EXPECT_EQ(dondeEsta("t3"), "e-a");
  EXPECT_EQ(dondeEsta("t1"), "e-p");
  EXPECT_EQ(c_->tareasEnColumna("e-a").size(), 1u);
  // Keeps a reload from bringing back the seeded state, where t2 is still active.
  l_.retenidos = {"tasks"};
  EXPECT_TRUE(await(c_->moveTask(*c_->currentTask("t2"), TaskWorkflow::completed)));
  EXPECT_EQ(dondeEsta("t2"), "base:completed");
}

struct CasoDeMovida {
  const char* nombre;
  std::string columna;
  int status;
  std::string estadoEnVuelo, estadoAlFinal, columnaAlFinal;
  std::optional<std::string> actionError;
};

class MovidasAColumna : public ColumnasTest, public ::testing::WithParamInterface<CasoDeMovida> {};

// Moving t2 to e-p also changes its state to pending at once, because the column belongs to that
// state. A refusal must restore both parts, the active state and the placement in e-b.
TEST_P(MovidasAColumna, ShowTheTaskThereAtOnceAndPutItBackWhenRefused) {
  const CasoDeMovida& caso = GetParam();
  l_.retenidos = {"moverA"};
  auto fin = watch(c_->moverTareaAColumna(tareaDe(tarea("t2")), caso.columna));
  EXPECT_EQ(estadoDe("t2"), caso.estadoEnVuelo);
  EXPECT_EQ(dondeEsta("t2"), caso.columna);
  if (caso.status) {
    // Both refusals carry the same server text: 422 shows it, while 409 shows the fixed message
    // about a task closed in its group.
    l_.esperando("moverA")[0]->fallar(caso.status, "Columna inválida");
  } else {
    l_.esperando("moverA")[0]->responder(Json{{"columna", {{"id", "lab-x"}, {"nombre", "X"}}}});
  }
  EXPECT_EQ(*fin->value, caso.status == 0);
  EXPECT_EQ(estadoDe("t2"), caso.estadoAlFinal);
  EXPECT_EQ(dondeEsta("t2"), caso.columnaAlFinal);
  EXPECT_EQ(c_->actionError(), caso.actionError);
  EXPECT_EQ(l_.cuantas("tasks"), 0);
  // The answer's group column is merged into the task's raw data, so no reload is needed to learn
  // it.
  if (!caso.status) EXPECT_EQ(json::text(json::map(c_->currentTask("t2")->raw, "columna"), "id"), "lab-x");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MovidasAColumna,
    ::testing::Values(
        CasoDeMovida{"mismo_estado", "e-a", 0, "active", "active", "e-a", std::nullopt},
        CasoDeMovida{"otro_estado", "e-p", 0, "pending", "pending", "e-p", std::nullopt},
        CasoDeMovida{"cerrada_en_su_grupo", "e-p", 409, "pending", "active", "e-b",
                     "Esa tarea ya fue cerrada en su grupo: no se puede cambiar."},
        CasoDeMovida{"rechazada", "e-p", 422, "pending", "active", "e-b", "Columna inválida"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The refused move would restore "active", but the state was changed again after it. Restoring now
// would undo the later change, so t2 stays completed.
TEST_F(ColumnasTest, AStateChangeMadeAfterARefusedPlacementStays) {
  l_.retenidos = {"moverA", "moveTask"};
  auto movida = watch(c_->moverTareaAColumna(tareaDe(tarea("t2")), "e-p"));
  spawn(c_->moveTask(*c_->currentTask("t2"), TaskWorkflow::completed), "[test] ");
  l_.esperando("moverA")[0]->fallar(422, "rechazado");
  EXPECT_EQ(estadoDe("t2"), "completed");
}

// Names are compared without regard to case, accents or extra blanks, and across states: "  EN
// CURSÓ " for completed clashes with "En curso" in active.
TEST_F(ColumnasTest, ColumnNamesAreCheckedBeforeAnyRequest) {
  EXPECT_EQ(await(c_->crearColumnaEnEstado("  EN   CURSÓ ", TaskWorkflow::completed)),
            "Ya tenés una columna con ese nombre");
  EXPECT_EQ(await(c_->crearColumnaEnEstado("   ", TaskWorkflow::completed)), "Poné un nombre");
  EXPECT_EQ(await(c_->renombrarColumnaEnEstado("e-a", "esperando")), "Ya tenés una columna con ese nombre");
  EXPECT_EQ(await(c_->renombrarColumnaEnEstado("base:completed", "Listas")),
            "La columna de base de un estado no se renombra");
  // e-a is already the first of its state, so moving it one place back is no change and no error.
  EXPECT_EQ(await(c_->moverColumnaEnSuEstado("e-a", -1)), std::nullopt);
  EXPECT_TRUE(l_.todas.empty());
  // A column may take its own name again, as it is not compared with itself. The ends are trimmed,
  // but the double blank inside is sent as typed.
  EXPECT_EQ(await(c_->renombrarColumnaEnEstado("e-a", "  en  curso ")), std::nullopt);
  EXPECT_EQ(l_.registro(), std::vector<std::string>{"editar e-a en  curso -"});
}

TEST_F(ColumnasTest, ACreatedColumnByStateGoesAtTheEndOfItsState) {
  l_.responderSiempre("crearEnEstado", Json{{"id", "e-n"}, {"nombre", "Nueva"}, {"color", "#123456"}});
  EXPECT_EQ(await(c_->crearColumnaEnEstado(" Nueva ", TaskWorkflow::active)), std::nullopt);
  EXPECT_EQ(l_.registro(), std::vector<std::string>{"crearEnEstado Nueva active"});
  EXPECT_EQ(idsDe(TaskWorkflow::active), (std::vector<std::string>{"e-a", "e-b", "e-n"}));
}

TEST_F(ColumnasTest, PassingAColumnToItsOwnStateAsksNothing) {
  // The result holds the refusal text, the state the column is in now, and the column ids of that
  // state in order.
  auto [texto, estado, ids] = await(c_->pasarColumnaAEstado("e-b", TaskWorkflow::active));
  EXPECT_EQ(texto, std::nullopt);
  EXPECT_EQ(estado, TaskWorkflow::active);
  EXPECT_EQ(ids, (std::vector<std::string>{"e-a", "e-b"}));
  EXPECT_TRUE(l_.todas.empty());
}

// t3 has no placement and shows in e-a just because e-a comes first in its state. After the pass
// the base column comes first in completed, yet t3 must still show in e-a, and a refusal must
// return column, order and task states together.
TEST_F(ColumnasTest, APassedColumnTakesItsTasksAlongAndARefusalBringsThemBack) {
  l_.retenidos = {"pasarAEstado"};
  auto pase = watch(c_->pasarColumnaAEstado("e-a", TaskWorkflow::completed));
  EXPECT_EQ(estadoDe("t3"), "completed");
  EXPECT_EQ(dondeEsta("t3"), "e-a");
  EXPECT_EQ(idsDe(TaskWorkflow::completed), (std::vector<std::string>{"base:completed", "e-a"}));
  l_.esperando("pasarAEstado")[0]->fallar(500, "rechazado");
  auto [texto, estado, ids] = *pase->value;
  EXPECT_EQ(texto, "No se pudo pasar la columna a Realizada.");
  EXPECT_EQ(estado, TaskWorkflow::active);
  EXPECT_EQ(ids, (std::vector<std::string>{"e-a", "e-b"}));
  EXPECT_EQ(estadoDe("t3"), "active");
  EXPECT_EQ(dondeEsta("t3"), "e-a");
  EXPECT_EQ(idsDe(TaskWorkflow::active), (std::vector<std::string>{"e-a", "e-b"}));
}

TEST_F(ColumnasTest, DeletingAColumnIntoAnotherStateMovesItsTasksThereAndRefreshes) {
  // With the reload held, the check on t2 below sees the local move and not the server's data. It
  // also shows that the deletion ends without waiting for that reload.
  l_.retenidos = {"tasks"};
  EXPECT_EQ(await(c_->borrarColumnaEnEstado("e-b", "e-p")), std::nullopt);
  EXPECT_EQ(l_.registro()[0], "borrarHacia e-b e-p");
  EXPECT_EQ(estadoDe("t2"), "pending");
  EXPECT_EQ(l_.cuantas("tasks"), 1);
}

// The order e-b,e-a is followed by a new column e-n before its refusal arrives. The earlier list
// knows nothing of e-n, so it is not put back: the present order stays and one reload is asked
// for.
TEST_F(ColumnasTest, ABoardChangeRefusedAfterALaterOneReadsTheBoardAgain) {
  l_.retenidos = {"ordenarEstado", "tasks"};
  auto orden = watch(c_->moverColumnaEnSuEstado("e-b", -1));
  EXPECT_EQ(idsDe(TaskWorkflow::active), (std::vector<std::string>{"e-b", "e-a"}));
  l_.responderSiempre("crearEnEstado", Json{{"id", "e-n"}, {"nombre", "Nueva"}});
  EXPECT_EQ(await(c_->crearColumnaEnEstado("Nueva", TaskWorkflow::active)), std::nullopt);
  l_.esperando("ordenarEstado")[0]->fallar(500, "rechazado");
  EXPECT_EQ(*orden->value, "No se guardó el orden de las columnas.");
  EXPECT_EQ(idsDe(TaskWorkflow::active), (std::vector<std::string>{"e-b", "e-a", "e-n"}));
  EXPECT_EQ(l_.cuantas("tasks"), 1);
}

// A null answer removes the board read in SetUp, and from then on operations by state give up
// instead of working on the old columns.
TEST_F(ColumnasTest, WithoutAPersonalBoardTheBoardByStateIsNotAvailable) {
  l_.responderSiempre("cargar", nullptr);
  cargar();
  EXPECT_EQ(await(c_->renombrarColumnaEnEstado("e-a", "X")), "No disponible");
  EXPECT_FALSE(await(c_->moverTareaAColumna(tareaDe(tarea("t2")), "e-a")));
  EXPECT_EQ(c_->columnaEnMiTablero(tareaDe(tarea("t2"))), std::nullopt);
}

}  // namespace
}  // namespace zavilo::testing
