// Loading the overview: coalesced refreshes, the debounced reaction to
// workspace changes, the personal board's read, failures, and the
// generation rule that keeps an optimistic change across reloads.

#include "unit/resumen/resumen_fixture.h"

namespace zavilo::testing {
namespace {

// Checks how the workspace controller loads and reloads its data, against a scripted server that
// records the calls and a clock moved by hand. A test sets canned answers or names the calls to
// hold, creates the controller with crear(), loads it, and then reads both the controller's state
// and the record of calls. A held call stays open until the test answers it, which lets a load
// overlap another load or a change. Two parameterized suites cover the personal board's read and a
// subtask change that overlaps loads.
class CargaTest : public ResumenTest {};

TEST_F(CargaTest, RefreshesDuringALoadJoinItAndGiveExactlyOneMoreLoad) {
  crear();
  // Holding the tasks call keeps the first load open, so the next three refreshes arrive while it
  // is running.
  l_.retenidos = {"tasks"};
  auto primera = watch(c_->refresh());
  auto segunda = watch(c_->refresh());
  auto tercera = watch(c_->refresh());
  auto cuarta = watch(c_->refresh());
  ASSERT_EQ(l_.cuantas("tasks"), 1);
  EXPECT_TRUE(c_->loading());
  l_.esperando("tasks")[0]->responder(Json::array({tarea("t1")}));
  // All four callers end with the first load's answer: the three that joined do not wait for the
  // follow-up load, which is still held here.
  EXPECT_TRUE(primera->done && segunda->done && tercera->done && cuarta->done);
  ASSERT_EQ(l_.cuantas("tasks"), 2);
  // The answered request has left the waiting list, so index 0 is now the second load's. Nobody
  // refreshed during that load, so no third one follows.
  l_.esperando("tasks")[0]->responder(Json::array({tarea("t1")}));
  EXPECT_EQ(l_.cuantas("tasks"), 2);
  EXPECT_FALSE(c_->loading());
  EXPECT_TRUE(c_->loaded());
}

TEST_F(CargaTest, RefreshAfterDisposeEndsAtOnceAndAsksNothing) {
  crear();
  c_->dispose();
  EXPECT_TRUE(watch(c_->refresh())->done);
  // Gives the teams load deferred at construction its chance to run: dispose must have cancelled
  // that one too.
  clock_.advance(Millis(1000));
  EXPECT_TRUE(l_.todas.empty());
  EXPECT_EQ(avisos_, 0);
}

TEST_F(CargaTest, TheTeamsLoadRunsRightAfterConstructionAndFollowsChangesUntilTheFirstRefresh) {
  l_.responderSiempre("equipos", Json{{"habilitado", true}, {"equipos", Json::array()}});
  crear();
  // The teams load waits for a zero-length timer, so construction itself asks nothing.
  EXPECT_TRUE(l_.todas.empty());
  clock_.advance(Millis(0));
  EXPECT_EQ(l_.registro(), std::vector<std::string>{"equipos"});
  EXPECT_TRUE(c_->equiposHabilitados.value());
  // Before the first refresh a change reloads the teams alone: after the 180 ms wait the record
  // gains a second "equipos" and no "tasks".
  cambios_.setValue(1);
  clock_.advance(Millis(180));
  EXPECT_EQ(l_.registro(), (std::vector<std::string>{"equipos", "equipos"}));
}

TEST_F(CargaTest, ABurstOfChangesGivesOneReload180MsAfterTheLast) {
  crear();
  cargar();
  const int antes = l_.cuantas("tasks");
  // The changes fall at 0, 50, 100, 150 and 200 ms, each inside the 180 ms wait of the one before,
  // so each restarts the wait. The loop leaves the clock at 250.
  for (int i = 1; i <= 5; ++i) {
    cambios_.setValue(i);
    clock_.advance(Millis(50));
  }
  EXPECT_EQ(l_.cuantas("tasks"), antes);
  // 250 + 129 = 379 ms, one short of 200 + 180 = 380, where the single reload is due.
  clock_.advance(Millis(129));
  EXPECT_EQ(l_.cuantas("tasks"), antes);
  clock_.advance(Millis(1));
  EXPECT_EQ(l_.cuantas("tasks"), antes + 1);
  clock_.advance(Millis(1000));
  EXPECT_EQ(l_.cuantas("tasks"), antes + 1);
}

TEST_F(CargaTest, ALoadReadsTheThreeListsThePersonalBoardAndThenTheTeams) {
  l_.responderSiempre("tasks", Json::array({tarea("t1"), tarea("t2", "pending")}));
  l_.responderSiempre("people", Json::array({persona("yo", true), persona("otra")}));
  l_.responderSiempre("options", Json::array({{{"id", "libre"}, {"name", "Libre"}, {"color", "#00AA00"}}}));
  l_.responderSiempre("cargar", Json{{"columnas", {{{"id", "k1"}, {"nombre", "Hoy"}, {"color", "#112233"}}}},
                                     {"ubicaciones", {{"t1", "k1"}}}});
  crear();
  cargar();
  // The order is part of the check: the board is asked for before the three lists, and the teams
  // come last.
  EXPECT_EQ(l_.registro(), (std::vector<std::string>{"cargar", "tasks", "people", "options", "equipos"}));
  EXPECT_EQ(c_->tasks().size(), 2u);
  EXPECT_EQ(c_->me()->userId, "yo");
  EXPECT_EQ(c_->options().size(), 1u);
  EXPECT_EQ(personasAvisadas_, std::vector<std::size_t>{2});
  EXPECT_EQ(c_->columnaDe(tareaDe(tarea("t1")))->nombre, "Hoy");
  // t2 is pending and t1 sits in the own column k1, so neither is listed under the active state.
  EXPECT_EQ(c_->tareasDeEstado(TaskWorkflow::active).size(), 0u);
  EXPECT_FALSE(c_->error());
}

struct CasoDeTablero {
  const char* nombre;
  std::function<void(Llamadas&)> responder;
  // Whether the board from the first load is still there after the second read.
  bool quedaElTablero;
};

class LecturaDelTablero : public CargaTest, public ::testing::WithParamInterface<CasoDeTablero> {};

// The first load seeds the board in both its forms, own columns with placements and columns by
// state. The second load then gets the case's answer. A null answer means there is no board and
// clears all four parts; a failed read says nothing about the board, so the last one stays.
TEST_P(LecturaDelTablero, KeepsOrDropsTheBoardLastRead) {
  l_.responderSiempre("tasks", Json::array({tarea("t1")}));
  l_.responderSiempre("cargar", Json{{"columnas", {{{"id", "k1"}, {"nombre", "Hoy"}}}},
                                     {"ubicaciones", {{"t1", "k1"}}},
                                     {"estados", Json::array()},
                                     {"colocacion", {{"t1", "base:active"}}}});
  crear();
  cargar();
  // Drops the canned board so that the case's own answer is the one the second load meets.
  l_.respuestas.erase("cargar");
  GetParam().responder(l_);
  cargar();
  // A failed board read does not count as a failed load, even with a 500, so no error is shown.
  EXPECT_FALSE(c_->error());
  EXPECT_EQ(c_->columnas().has_value(), GetParam().quedaElTablero);
  EXPECT_EQ(c_->tableroPorEstado().has_value(), GetParam().quedaElTablero);
  EXPECT_EQ(c_->ubicaciones().size(), GetParam().quedaElTablero ? 1u : 0u);
  EXPECT_EQ(c_->colocacion().size(), GetParam().quedaElTablero ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LecturaDelTablero,
    ::testing::Values(CasoDeTablero{"sin_tablero", [](Llamadas& l) { l.responderSiempre("cargar", nullptr); }, false},
                      CasoDeTablero{"falla_del_servidor", [](Llamadas& l) { l.fallarSiempre("cargar", 500); }, true},
                      CasoDeTablero{"sin_red", [](Llamadas& l) {
                                      // A plain exception without any status, so keeping the board
                                      // cannot depend on recognising a server error.
                                      l.respuestas["cargar"] = []() -> Json { throw std::runtime_error("sin red"); };
                                    }, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The lists are applied together or not at all. The second load receives two tasks, but people
// fails, so the single task of the first load stays and loaded() remains true.
TEST_F(CargaTest, AFailingListKeepsWhatWasThere) {
  l_.responderSiempre("tasks", Json::array({tarea("t1")}));
  l_.responderSiempre("people", Json::array({persona("yo", true)}));
  crear();
  cargar();
  l_.responderSiempre("tasks", Json::array({tarea("t1"), tarea("t2")}));
  l_.fallarSiempre("people", 500);
  cargar();
  EXPECT_EQ(c_->error(), "No pudimos actualizar la información. Volvé a intentar.");
  EXPECT_EQ(c_->tasks().size(), 1u);
  EXPECT_EQ(c_->people().size(), 1u);
  EXPECT_TRUE(c_->loaded());
  EXPECT_FALSE(c_->loading());
  // Without the canned failure the call is answered again, and a load that succeeds clears the
  // earlier error.
  l_.respuestas.erase("people");
  cargar();
  EXPECT_FALSE(c_->error());
}

// The lists of people already opened are read apart from the main lists. When one of those fails,
// the new tasks and people are kept and the error is still shown, unlike a failure in a main list.
TEST_F(CargaTest, AFailingPersonListLeavesTheNewDataAndDropsPeopleWhoLeft) {
  l_.responderSiempre("people", Json::array({persona("yo", true), persona("ella"), persona("el")}));
  crear();
  cargar();
  await(c_->loadPerson("ella"));
  await(c_->loadPerson("el"));
  ASSERT_EQ(c_->tasksByPerson().size(), 2u);
  l_.responderSiempre("people", Json::array({persona("yo", true), persona("el")}));
  l_.responderSiempre("tasks", Json::array({tarea("t9")}));
  // Of the two people opened, "el" is still in the new answer, so it is his list that the load
  // asks for again and fails to get.
  l_.fallarSiempre("userTasks", 500);
  cargar();
  EXPECT_EQ(c_->error(), "No pudimos actualizar la información. Volvé a intentar.");
  EXPECT_EQ(c_->tasks().size(), 1u);
  EXPECT_EQ(c_->people().size(), 2u);
  EXPECT_EQ(c_->tasksByPerson().count("ella"), 0u);
}

// The options carry demo tasks, the change source and the clock, but no server calls. A refresh
// must end at once, and a change followed by more than 180 ms must leave the demo task in place.
TEST_F(CargaTest, TheDemoWorkspaceShowsItsTasksAndAsksNothing) {
  MobileWorkspaceController::Opciones opciones;
  opciones.demoTasks = [] { return std::vector<MobileTask>{tareaDe(tarea("demo"))}; };
  opciones.cambios = &cambios_;
  opciones.clock = &clock_;
  c_ = std::make_unique<MobileWorkspaceController>(std::move(opciones));
  EXPECT_TRUE(watch(c_->refresh())->done);
  cambios_.setValue(3);
  clock_.advance(Millis(1000));
  EXPECT_EQ(c_->tasks().size(), 1u);
  EXPECT_TRUE(c_->loaded());
  EXPECT_FALSE(c_->equiposHabilitados.value());
}

// A subtask change and the loads around it, each call answered at a chosen
// moment: whether each load still lays the change over the server's data.
struct CasoDeGeneracion {
  const char* nombre;
  // Steps: "carga" starts a held load, "fin" answers the oldest held load
  // with the server's data, "ok" confirms the change.
  std::vector<std::string> pasos;
  // The subtask's done flag after each "fin", and at the end.
  std::vector<bool> hechaTrasCadaCarga;
  bool hechaAlFinal;
};

class Generaciones : public CargaTest, public ::testing::WithParamInterface<CasoDeGeneracion> {};

// In the first case the load is running when the confirmation arrives. The change's own refresh
// joins it and gives one more load, so the first "fin" shows true and the second false.
TEST_P(Generaciones, DecideWhenALoadStopsLayingTheChangeOver) {
  const Json sinHacer = tarea("t1", "active", {{"checklist", {{{"id", "s1"}, {"title", "Uno"}, {"isDone", false}}}}});
  l_.responderSiempre("tasks", Json::array({sinHacer}));
  crear();
  cargar();
  // Held only from here on, so the baseline load above was answered at once and the change starts
  // from known data.
  l_.retenidos = {"tasks", "setSubtaskDone"};
  auto cambio = watch(c_->setSubtaskDone(tareaDe(sinHacer), "s1", true));
  std::vector<bool> vistas;
  for (const std::string& paso : GetParam().pasos) {
    if (paso == "carga") {
      spawn(c_->refresh(), "[test] ");
    } else if (paso == "fin") {
      // The server has not taken the change yet in these scenarios.
      l_.esperando("tasks")[0]->responder(Json::array({sinHacer}));
      // Read right after each answer, before a later step can replace the tasks again.
      vistas.push_back(c_->tasks()[0].subtasks[0].isDone);
    } else {
      l_.esperando("setSubtaskDone")[0]->responder();
    }
  }
  EXPECT_EQ(vistas, GetParam().hechaTrasCadaCarga);
  EXPECT_EQ(c_->tasks()[0].subtasks[0].isDone, GetParam().hechaAlFinal);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Generaciones,
    ::testing::Values(
        // A load that started before the confirmation still shows it; the
        // load after it (started by the change itself) no longer does.
        CasoDeGeneracion{"carga_alcanzada_por_la_confirmacion", {"carga", "ok", "fin", "fin"}, {true, false}, false},
        // While the change is in flight every load shows it.
        CasoDeGeneracion{"cargas_con_el_cambio_en_vuelo", {"carga", "fin", "carga", "fin", "ok", "fin"},
                         {true, true, false}, false},
        // A load that started after the confirmation drops it.
        CasoDeGeneracion{"carga_despues_de_confirmar", {"ok", "fin", "carga", "fin"}, {false, false}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
