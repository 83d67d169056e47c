// Task changes queued per task, the move queries, availability saves and
// the teams' operations.

#include "unit/resumen/resumen_fixture.h"

namespace zavilo::testing {
namespace {

// Gives each test two pending tasks, t1 and t2, and one person, already loaded. Tests that need
// other data replace the standing answer and call cargar() again.
class TareasTest : public ResumenTest {
 protected:
  // The answers must be in place before cargar() asks for them.
  void SetUp() override {
    l_.responderSiempre("tasks", Json::array({tarea("t1", "pending"), tarea("t2", "pending")}));
    l_.responderSiempre("people", Json::array({persona("yo", true)}));
    crear();
    cargar();
    // Forgets the calls of the first load, so the counts and the call log in a test hold just what
    // the test itself caused.
    l_.todas.clear();
  }
};

// The answer is there without any request having to be answered: the change is recognised as none
// and never reaches the queue.
TEST_F(TareasTest, MovingToTheStateItHasAnswersTrueAndAsksNothing) {
  auto fin = watch(c_->moveTask(tareaDe(tarea("t1", "pending")), TaskWorkflow::pending));
  ASSERT_TRUE(fin->done);
  EXPECT_TRUE(*fin->value);
  EXPECT_TRUE(l_.todas.empty());
}

// Two moves of one task in flight, answered in a chosen way: the second
// request waits for the first answer, and what the lists show on the way.
struct CasoDeDosMovidas {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* nombre;
  int primera;  // status of the first answer; 0 accepts
  // Coded like the first: 0 accepts, another number is the status it fails with.
  int segunda;
  // The task's state after the first answer, and at the end (before the
  // refresh that every change ends with has answered).
  std::string trasLaPrimera;
  std::string alFinal;
  // The message left at the end; none when both moves were accepted.
  std::optional<std::string> actionError;
};

class DosMovidas : public TareasTest, public ::testing::WithParamInterface<CasoDeDosMovidas> {};

// Sends both moves before any answer, then answers them one by one and checks the list, the busy
// mark and the number of waiting requests after each step. Each caller must get the outcome of its
// own move, whatever happened to the other.
TEST_P(DosMovidas, OfOneTaskReachTheServerOneAtATimeInOrder) {
  const CasoDeDosMovidas& caso = GetParam();
  // The refresh is held back along with the moves. Otherwise its answer would replace the lists,
  // and the states checked below would no longer show what the changes alone did to them.
  l_.retenidos = {"moveTask", "tasks"};
  auto a = watch(c_->moveTask(tareaDe(tarea("t1", "pending")), TaskWorkflow::active));
  // Passes the task as active, because that is how the first move already shows it although the
  // server has not answered.
  auto b = watch(c_->moveTask(tareaDe(tarea("t1", "active")), TaskWorkflow::completed));
  // The list shows the last change asked for at once, while only the first request has gone out.
  EXPECT_EQ(estadoDe("t1"), "completed");
  EXPECT_TRUE(c_->isTaskBusy("t1"));
  ASSERT_EQ(l_.esperando("moveTask").size(), 1u);
  EXPECT_EQ(l_.esperando("moveTask")[0]->args, (std::vector<std::string>{"t1", "active"}));
  // Turns a case's number into an answer: 0 accepts, anything else fails the held call with that
  // status.
  auto responder = [](const std::shared_ptr<Llamadas::Llamada>& llamada, int status) {
    if (status == 0) {
      llamada->responder();
    } else {
      llamada->fallar(status, "del servidor");
    }
  };
  responder(l_.esperando("moveTask")[0], caso.primera);
  EXPECT_EQ(estadoDe("t1"), caso.trasLaPrimera);
  // The second request goes out as soon as the first has its answer, even a refusal: a failed
  // change does not cancel those queued behind it.
  ASSERT_EQ(l_.esperando("moveTask").size(), 1u);
  EXPECT_EQ(l_.esperando("moveTask")[0]->args, (std::vector<std::string>{"t1", "completed"}));
  // The task stays busy until its queue is empty, not just until the first answer.
  EXPECT_TRUE(c_->isTaskBusy("t1"));
  responder(l_.esperando("moveTask")[0], caso.segunda);
  EXPECT_FALSE(c_->isTaskBusy("t1"));
  EXPECT_EQ(*a->value, caso.primera == 0);
  EXPECT_EQ(*b->value, caso.segunda == 0);
  EXPECT_EQ(estadoDe("t1"), caso.alFinal);
  EXPECT_EQ(c_->actionError(), caso.actionError);
  // The refresh the changes end with brings the server's truth with the
  // changes still standing laid over it.
  ASSERT_FALSE(l_.esperando("tasks").empty());
  l_.esperando("tasks")[0]->responder(Json::array({tarea("t1", "pending")}));
}

// Take segunda_cerrada: after the first answer the task still shows completed, since the second
// move lies over it. The 409 then takes it back to active, the state the first move reached, not
// to pending. A 409 has its own text; a 500 names the state the task went back to.
INSTANTIATE_TEST_SUITE_P(
    Casos, DosMovidas,
    ::testing::Values(
        CasoDeDosMovidas{"ambas_aceptadas", 0, 0, "completed", "completed", std::nullopt},
        // The refused first change is undone even though the second waits:
        // the task shows where it came from until the refresh.
        CasoDeDosMovidas{"primera_rechazada", 500, 0, "pending", "pending",
                         "No se pudo mover la tarea. Volvió a Pendiente."},
        CasoDeDosMovidas{"segunda_cerrada", 0, 409, "completed", "active",
                         "Esa tarea ya fue cerrada en su grupo: no se puede cambiar."},
        CasoDeDosMovidas{"segunda_rechazada", 0, 500, "completed", "active",
                         "No se pudo mover la tarea. Volvió a Activa."}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A refusal puts the task back to pending at once, although another move is waiting. The refresh
// then lays the unanswered second move over the server's list: the server says pending, the list
// shows completed.
TEST_F(TareasTest, AfterARefusedFirstMoveTheRefreshShowsTheSecondStillInFlight) {
  l_.retenidos = {"moveTask", "tasks"};
  spawn(c_->moveTask(tareaDe(tarea("t1", "pending")), TaskWorkflow::active), "[test] ");
  spawn(c_->moveTask(tareaDe(tarea("t1", "active")), TaskWorkflow::completed), "[test] ");
  // Only the first move is waiting here; its refusal sends the second, which stays unanswered to
  // the end of the test.
  l_.esperando("moveTask")[0]->fallar(500, "rechazado");
  EXPECT_EQ(estadoDe("t1"), "pending");
  EXPECT_EQ(c_->actionError(), "No se pudo mover la tarea. Volvió a Pendiente.");
  l_.esperando("tasks")[0]->responder(Json::array({tarea("t1", "pending")}));
  EXPECT_EQ(estadoDe("t1"), "completed");
}

// The queue is per task, so the move of t2 does not wait for that of t1 and both requests are out
// together.
TEST_F(TareasTest, ChangesOfDifferentTasksRunSideBySide) {
  l_.retenidos = {"moveTask"};
  spawn(c_->moveTask(tareaDe(tarea("t1", "pending")), TaskWorkflow::active), "[test] ");
  spawn(c_->moveTask(tareaDe(tarea("t2", "pending")), TaskWorkflow::active), "[test] ");
  EXPECT_EQ(l_.esperando("moveTask").size(), 2u);
}

TEST_F(TareasTest, ASubtaskToggleIsBusyUntilAnsweredAndIsUndoneWhenRefused) {
  const Json conLista = tarea("t1", "pending", {{"checklist", {{{"id", "s1"}, {"title", "Uno"}, {"isDone", false}},
                                                               {{"id", "s2"}, {"title", "Dos"}, {"isDone", false}}}}});
  // The tasks of the fixture have no checklist, so the list is replaced and loaded again before a
  // subtask can be toggled.
  l_.responderSiempre("tasks", Json::array({conLista}));
  cargar();
  l_.retenidos = {"setSubtaskDone"};
  auto fin = watch(c_->setSubtaskDone(tareaDe(conLista), "s1", true));
  EXPECT_TRUE(c_->isTaskBusy("t1"));
  EXPECT_TRUE(c_->tasks()[0].subtasks[0].isDone);
  // Progress follows the subtasks before the server answers: one of two done is 0.5.
  EXPECT_DOUBLE_EQ(c_->tasks()[0].progress, 0.5);
  l_.esperando("setSubtaskDone")[0]->fallar(503, "rechazado");
  EXPECT_FALSE(c_->isTaskBusy("t1"));
  EXPECT_FALSE(*fin->value);
  // The refusal takes back the tick that was shown early, and the caller gets false.
  EXPECT_FALSE(c_->tasks()[0].subtasks[0].isDone);
  EXPECT_EQ(c_->actionError(), "No se pudo guardar la subtarea. Volvé a intentar.");
}

// Two ways lead to true. A task in the loaded list, t1, can be moved even when the people are
// unknown. Task x is not in that list, so it needs the user's id among its assignees, and that id
// is known only when the people include yo: the same x is movable with conYo and not without it.
TEST_F(TareasTest, CanMoveHisOwnTasksAndOthersAssignedToHim) {
  struct Caso {
    Json tarea;
    bool conYo;
    bool puede;
  };
  const Caso casos[] = {{tarea("t1"), true, true},
                        {tarea("x", "active", {{"assigneeIds", {"yo"}}}), true, true},
                        {tarea("x", "active", {{"assigneeIds", {"otra"}}}), true, false},
                        {tarea("x", "active", {{"assigneeIds", {"yo"}}}), false, false},
                        {tarea("t1"), false, true}};
  for (const Caso& caso : casos) {
    // The people are loaded anew for each case, because canMove answers from what was last loaded.
    l_.responderSiempre("people", caso.conYo ? Json::array({persona("yo", true)}) : Json::array());
    cargar();
    EXPECT_EQ(c_->canMove(tareaDe(caso.tarea)), caso.puede) << caso.tarea.dump() << caso.conYo;
  }
}

// The server still lists t1 as pending for this person, but the move in flight is laid over that
// list too and it shows active. Task t7 is in no list but hers, and currentTask finds it there.
TEST_F(TareasTest, APersonsListShowsTheChangesInFlight) {
  l_.responderSiempre("userTasks", Json::array({tarea("t1", "pending"), tarea("t7", "pending")}));
  l_.retenidos = {"moveTask"};
  spawn(c_->moveTask(tareaDe(tarea("t1", "pending")), TaskWorkflow::active), "[test] ");
  await(c_->loadPerson("ella"));
  EXPECT_EQ(c_->tasksByPerson().at("ella")[0].workflowState, TaskWorkflow::active);
  EXPECT_EQ(c_->currentTask("t7")->id, "t7");
}

TEST_F(TareasTest, AnAvailabilitySaveIsRefusedWhileAnotherRuns) {
  l_.retenidos = {"selectAvailability"};
  auto primera = watch(c_->selectAvailability("ocupado"));
  EXPECT_TRUE(c_->saving());
  // A different operation, yet the same guard stops it: it ends at once with false and sends
  // nothing.
  auto segunda = watch(c_->createAvailability("Gimnasio", "#112233"));
  ASSERT_TRUE(segunda->done);
  EXPECT_FALSE(*segunda->value);
  EXPECT_EQ(l_.cuantas("createAvailability"), 0);
  l_.esperando("selectAvailability")[0]->responder();
  ASSERT_TRUE(primera->done);
  EXPECT_TRUE(*primera->value);
  EXPECT_FALSE(c_->saving());
  // One refresh, from the save that went through; the refused one brings none.
  EXPECT_EQ(l_.cuantas("tasks"), 1);
}

// A failure must also clear the saving mark, or each later save would be refused as if this one
// were still running.
TEST_F(TareasTest, AFailedAvailabilitySaveSaysTheOldOneStays) {
  l_.fallarSiempre("deleteAvailability", 500);
  auto fin = watch(c_->deleteAvailability("gym"));
  EXPECT_FALSE(*fin->value);
  EXPECT_EQ(c_->error(), "No se pudo guardar el cambio. Tu información anterior se conserva.");
  EXPECT_FALSE(c_->saving());
}

// One visit to a team: how the server answers, whether the chat list then fails to reload, and the
// chat or the error text expected.
struct CasoDeVisita {
  const char* nombre;
  std::function<void(Llamadas&)> preparar;
  bool fallaLaRecarga;
  // The chat the visit opens; none when the server refused. It also decides whether reloads are
  // expected.
  std::optional<std::string> chat;
  std::optional<std::string> error;
};

class Visitas : public TareasTest, public ::testing::WithParamInterface<CasoDeVisita> {};

TEST_P(Visitas, GiveTheChatOrTheTextByTheFailure) {
  GetParam().preparar(l_);
  int recargas = 0;
  // The co_return makes this lambda a coroutine, so the exception travels in its task instead of
  // leaving the call. The count goes up first, so a reload that fails is counted too. The flag is
  // captured by value, and that capture lives in the stored function, which must not be replaced
  // while the coroutine runs.
  c_->recargarChats = [&, falla = GetParam().fallaLaRecarga]() -> Task<> {
    ++recargas;
    if (falla) throw std::runtime_error("sin red");
    co_return;
  };
  auto fin = watch(c_->visitar("eq-1"));
  ASSERT_TRUE(fin->done);
  EXPECT_EQ(*fin->value, GetParam().chat);
  EXPECT_EQ(c_->error(), GetParam().error);
  // An accepted visit reloads the chats and the teams once each; a refused one reloads neither.
  EXPECT_EQ(recargas, GetParam().chat ? 1 : 0);
  EXPECT_EQ(l_.cuantas("equipos"), GetParam().chat ? 1 : 0);
}

// The status picks the text: 403 and 409 have their own, and 500 gets the general one that invites
// another try.
INSTANTIATE_TEST_SUITE_P(
    Casos, Visitas,
    ::testing::Values(
        CasoDeVisita{"aceptada", [](Llamadas& l) { l.responderSiempre("visitar", "c-eq"); }, false, "c-eq",
                     std::nullopt},
        // The server took the visit: a chat list that did not reload does
        // not undo it.
        CasoDeVisita{"aceptada_sin_recargar_chats", [](Llamadas& l) { l.responderSiempre("visitar", "c-eq"); }, true,
                     "c-eq", std::nullopt},
        CasoDeVisita{"sin_visitas", [](Llamadas& l) { l.fallarSiempre("visitar", 403); }, false, std::nullopt,
                     "Este equipo no recibe visitas."},
        CasoDeVisita{"ya_es_miembro", [](Llamadas& l) { l.fallarSiempre("visitar", 409); }, false, std::nullopt,
                     "Ya sos parte de este equipo."},
        CasoDeVisita{"otra_falla", [](Llamadas& l) { l.fallarSiempre("visitar", 500); }, false, std::nullopt,
                     "No pudimos entrar de visita. Volvé a intentar."}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A failed reload keeps the list from before, so eq-1 still has its one task. Leaving the visit
// then loads the teams again and, after them, the two lists already held for eq-1.
TEST_F(TareasTest, TeamListsAreKeptAndReloadedWithTheTeams) {
  l_.responderSiempre("tareasDeEquipo", Json::array({tarea("e1")}));
  await(c_->cargarTareasDeEquipo("eq-1"));
  await(c_->cargarPedidas("eq-1"));
  l_.fallarSiempre("tareasDeEquipo", 500);
  await(c_->cargarTareasDeEquipo("eq-1"));
  EXPECT_EQ(c_->tareasDeEquipo().at("eq-1").size(), 1u);
  EXPECT_EQ(c_->pedidasDeEquipo().at("eq-1").size(), 0u);
  // Empties the log so that the next comparison sees just the calls of salirDeVisita, in order.
  l_.todas.clear();
  // The team's tasks still fail to load at this point, and the answer is true all the same: it
  // tells whether the server took the leaving, not whether the reloads worked.
  EXPECT_TRUE(await(c_->salirDeVisita("eq-1")));
  EXPECT_EQ(l_.registro(), (std::vector<std::string>{"salirDeVisita eq-1", "equipos", "tareasDeEquipo eq-1",
                                                     "pedidas eq-1"}));
  l_.fallarSiempre("salirDeVisita", 500);
  EXPECT_FALSE(await(c_->salirDeVisita("eq-1")));
}

// After dispose the late answer still ends both waits, so no caller hangs, but the queued second
// move is never sent and no listener is told.
TEST_F(TareasTest, ADisposedControllerDropsTheAnswersOfItsChanges) {
  l_.retenidos = {"moveTask"};
  auto a = watch(c_->moveTask(tareaDe(tarea("t1", "pending")), TaskWorkflow::active));
  auto b = watch(c_->moveTask(tareaDe(tarea("t1", "active")), TaskWorkflow::completed));
  c_->dispose();
  // Read after dispose, so a notice given by dispose itself would not count against the late
  // answer.
  const int antes = avisos_;
  l_.esperando("moveTask")[0]->responder();
  EXPECT_TRUE(a->done && b->done);
  EXPECT_EQ(l_.cuantas("moveTask"), 1);
  EXPECT_EQ(avisos_, antes);
}

}  // namespace
}  // namespace zavilo::testing
