// Task queries and creation against the repository whose answers the test
// orders, and in the demo workspace.

#include <gtest/gtest.h>

#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

using NuevaTarea = TareasDelWorkspace::NuevaTarea;

class Consultas : public TareasFixture {};

TEST_F(Consultas, ListasYMarcasDelChatActivo) {
  armar();
  EXPECT_EQ(controller_->tareas().activeMilestones().size(), 3u);
  EXPECT_EQ(controller_->tareas().visibleMilestones().size(), 2u);
  EXPECT_EQ(controller_->tareas().messageIdsConHito(), std::set<std::string>{"g1"});
  EXPECT_TRUE(controller_->tareas().messageIdsConHitoCerrado().empty());
  EXPECT_EQ(json::text(*controller_->tareas().milestoneDeMensaje("g1"), "id"), "t1");
  EXPECT_FALSE(controller_->tareas().milestoneDeMensaje(std::nullopt));
  // The flag on the message itself is enough, even for an id that no task refers to.
  EXPECT_TRUE(controller_->tareas().mensajeYaEsHito({{"id", "zz"}, {"isMilestone", true}}));
  EXPECT_FALSE(controller_->tareas().mensajeYaEsHito({{"id", "g2"}}));
  // With no chats left the query must answer with an empty list instead of failing.
  Access::chats(*controller_).clear();
  EXPECT_TRUE(controller_->tareas().activeMilestones().empty());
}

TEST_F(Consultas, SeleccionDelTableroSoloDelChatActivo) {
  armar();
  controller_->tareas().selectMilestone(tareaDe("g", "t1"), 0, true);
  EXPECT_EQ(controller_->rightPanelMode, "details");
  EXPECT_TRUE(controller_->showRightSidebar());
  // An id that is not in the active chat is refused and leaves the earlier selection, "t1", in
  // place.
  EXPECT_FALSE(controller_->tareas().selectMilestoneForBoard("otra"));
  EXPECT_EQ(json::text(*controller_->selectedMilestone, "id"), "t1");
  EXPECT_TRUE(controller_->tareas().selectMilestoneForBoard("t2"));
  EXPECT_EQ(controller_->selectedMilestoneIndex, 1);
  controller_->tareas().closeMilestoneDetails();
  EXPECT_EQ(controller_->rightPanelMode, "list");
  EXPECT_FALSE(controller_->selectedMilestone);
}

class Alta : public TareasFixture {};

// The answer to the first creation is held back so that the second one arrives while it is still
// under way. The second finishes at once without a task and without a request of its own, although
// its options differ.
TEST_F(Alta, DobleEnvioMandaUnPedido) {
  armar();
  repo_->retenidos.insert("createMilestone");
  Json message = mensajeDe("g", "g2");
  auto primera = watch(controller_->tareas().createMilestoneFromMessage(message, "g", {.title = " Revisar ", .copiarFoto = false}));
  auto segunda = watch(controller_->tareas().createMilestoneFromMessage(message, "g", {.title = "Revisar"}));
  ASSERT_TRUE(segunda->done);
  EXPECT_FALSE(*segunda->value);
  ASSERT_EQ(repo_->cuantas("createMilestone"), 1);
  // The title goes out trimmed: " Revisar " was typed and "Revisar" is sent.
  EXPECT_EQ(argumentos("createMilestone")[0],
            R"(g {"title":"Revisar","fromMessageId":"g2","copyPhoto":false,"dueDate":null})");
  // Only now does the first creation end: its task enters the chat and the message is marked as
  // having one.
  repo_->esperando("createMilestone")[0]->responder({{"id", "t9"}, {"title", "Revisar"}, {"messageId", "g2"}});
  ASSERT_TRUE(primera->done);
  EXPECT_EQ(json::text(**primera->value, "id"), "t9");
  EXPECT_EQ(tareaDe("g", "t9")["title"], "Revisar");
  EXPECT_TRUE(json::flag(mensajeDe("g", "g2"), "isMilestone"));
  // The key is free again: the message now has its task, which is answered.
  auto otra = watch(controller_->tareas().createMilestoneFromMessage(message, "g", {.title = "Revisar"}));
  EXPECT_EQ(json::text(**otra->value, "id"), "t9");
  EXPECT_EQ(repo_->cuantas("createMilestone"), 1);
}

// The error must reach the caller, and the key that stops double sending must be released on
// failure too. Otherwise the second attempt, with the same group and title, would be taken for a
// repeat and end without a task.
TEST_F(Alta, FalloLiberaLaClaveYLlegaAlQueLlama) {
  armar();
  repo_->fallarSiempre("createMilestone", 500, "caído");
  auto intento = watch(controller_->tareas().createMilestoneInGroup("g", {.title = "Nueva"}));
  ASSERT_TRUE(intento->done);
  EXPECT_TRUE(intento->error);
  repo_->responderSiempre("createMilestone", {{"id", "t9"}, {"title", "Nueva"}});
  auto otra = watch(controller_->tareas().createMilestoneInGroup("g", {.title = "Nueva"}));
  EXPECT_EQ(json::text(**otra->value, "id"), "t9");
}

TEST_F(Alta, GrupoInexistenteOSinTickets) {
  armar();
  // A group that does not exist and the group "s" fail alike, before anything is asked of the
  // repository.
  for (const char* chatId : {"nadie", "s"}) {
    auto intento = watch(controller_->tareas().createMilestoneInGroup(chatId, {.title = "x"}));
    ASSERT_TRUE(intento->done);
    ASSERT_TRUE(intento->error);
    try {
      // An exception_ptr can be read only by throwing it again. An error of a type not derived
      // from runtime_error would escape the catch and fail the test.
      std::rethrow_exception(intento->error);
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "El grupo ya no está disponible");
    }
  }
  EXPECT_TRUE(repo_->llamadas.empty());
}

// What is asked for at creation and the calls expected after it, each written as the method
// followed by its arguments.
struct CasoDeSegundoPaso {
  const char* nombre;
  bool porEstado;
  std::optional<std::string> labelId;
  std::optional<TaskWorkflow> workflow;
  std::vector<std::string> llamadas;
};

class SegundoPaso : public TareasFixture, public ::testing::WithParamInterface<CasoDeSegundoPaso> {};

TEST_P(SegundoPaso, SegunLaTabla) {
  armar();
  controller_->usaColumnasPorEstado = GetParam().porEstado;
  repo_->responderSiempre("createMilestone", {{"id", "t9"}, {"title", "x"}});
  repo_->responderSiempre("moverTareaAColumna", {{"id", "t9"}, {"title", "x"}, {"labelId", "L1"}});
  repo_->responderSiempre("patchMilestone", {{"id", "t9"}, {"title", "x"}, {"workflowState", "active"}});
  auto hecho = watch(
      controller_->tareas().createMilestoneInGroup("g", {.title = "x", .labelId = GetParam().labelId, .workflow = GetParam().workflow}));
  ASSERT_TRUE(hecho->done);
  std::vector<std::string> llamadas;
  for (const auto& llamada : repo_->llamadas) {
    // The creation itself is common to all the cases, so only what follows it is compared. The
    // loop below starts at 1 and so leaves out each call's first argument.
    if (llamada->metodo == "createMilestone") continue;
    std::string texto = llamada->metodo;
    for (std::size_t i = 1; i < llamada->args.size(); ++i) texto += " " + llamada->args[i];
    llamadas.push_back(texto);
  }
  EXPECT_EQ(llamadas, GetParam().llamadas);
}

// At most one call follows the creation. On a board by state a column is reached by a move, and
// the state asked for is not sent: "L1" with completed gives just the move. On the classic board
// the label is patched and the state is again left out. Without a column only a state other than
// pending is patched, because a new task is already pending.
INSTANTIATE_TEST_SUITE_P(
    Tabla, SegundoPaso,
    ::testing::Values(
        CasoDeSegundoPaso{"porEstadoConColumna", true, "L1", TaskWorkflow::completed, {"moverTareaAColumna L1 -"}},
        CasoDeSegundoPaso{"porEstadoColumnaDeBase", true, "base:active", std::nullopt,
                          {"moverTareaAColumna base:active -"}},
        CasoDeSegundoPaso{"clasicoConColumna", false, "L1", TaskWorkflow::active, {R"(patchMilestone {"labelId":"L1"})"}},
        CasoDeSegundoPaso{"soloEstado", true, std::nullopt, TaskWorkflow::active,
                          {R"(patchMilestone {"workflowState":"active"})"}},
        CasoDeSegundoPaso{"pendienteNoManda", false, std::nullopt, TaskWorkflow::pending, {}},
        CasoDeSegundoPaso{"nada", true, std::nullopt, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The task already exists when the second step fails, so the caller still receives it and the
// failure goes to the log instead of being thrown.
TEST_F(Alta, SegundoPasoFallidoSeAnotaYLaTareaQueda) {
  armar();
  repo_->responderSiempre("createMilestone", {{"id", "t9"}, {"title", "x"}});
  repo_->fallarSiempre("patchMilestone", 500, "no");
  auto hecho = watch(controller_->tareas().createMilestoneInGroup("g", {.title = "x", .workflow = TaskWorkflow::active}));
  EXPECT_EQ(json::text(**hecho->value, "id"), "t9");
  EXPECT_TRUE(hayLinea("la tarea se creó pero quedó en Pendiente"));
  EXPECT_EQ(tareaDe("g", "t9")["title"], "x");
}

TEST_F(Alta, SubtareasFaltantesSeAgreganTodasYSeCuentanLasPerdidas) {
  armar();
  repo_->responderSiempre("createMilestone",
                          {{"id", "t9"}, {"checklist", Json::array({{{"id", "a"}, {"title", "uno"}}})}});
  // Only the second call fails, which is the one for "dos". "tres" must still be sent after it,
  // and the count of lost subtasks must be 1.
  int vez = 0;
  repo_->respuestas["addChecklistItem"] = [&vez]() -> Json {
    if (++vez == 2) throw ApiException(500, "no");
    return {{"id", "t9"}, {"checklist", Json::array({{{"id", "b"}}})}};
  };
  auto hecho = watch(controller_->tareas().createMilestoneInGroup("g", {.title = "x", .subtareas = {"uno", " ", "dos", "tres"}}));
  ASSERT_TRUE(hecho->done);
  // The answer to the creation brought one subtask of the three, so all three are sent, including
  // "uno", which it already had. The blank one is never sent.
  EXPECT_EQ(argumentos("addChecklistItem"),
            (std::vector<std::string>{"t9 uno -", "t9 dos -", "t9 tres -"}));
  EXPECT_EQ((**hecho->value)["subtareasSinGuardar"], 1);
  EXPECT_TRUE(hayLinea("no se pudo agregar la subtarea a t9"));
  // The chat keeps the checklist of the last answer that succeeded.
  EXPECT_EQ(tareaDe("g", "t9")["checklist"][0]["id"], "b");
}

TEST_F(Alta, LaTareaQueLlegoPorTiempoRealNoSeDuplica) {
  armar();
  repo_->retenidos.insert("createMilestone");
  auto hecho = watch(controller_->tareas().createMilestoneInGroup("g", {.title = "x"}));
  // The task enters the chat while the creation is still waiting for its answer, as a real-time
  // event would bring it.
  Json llegada{{"id", "t9"}, {"title", "x (evento)"}};
  Json tasks = chat("g")["milestones"];
  tasks.insert(tasks.begin(), llegada);
  chat("g")["milestones"] = tasks;
  repo_->esperando("createMilestone")[0]->responder({{"id", "t9"}, {"title", "x"}});
  ASSERT_TRUE(hecho->done);
  int veces = 0;
  for (const Json& task : json::list(chat("g"), "milestones")) veces += task["id"] == "t9" ? 1 : 0;
  EXPECT_EQ(veces, 1);
  // The copy already in the chat is kept, with its own title, and the one in the answer does not
  // replace it.
  EXPECT_EQ(tareaDe("g", "t9")["title"], "x (evento)");
}

class AltaDemo : public TareasFixture {};

// Nothing goes to the repository here, so ids are made locally, and only when needed: a task with
// just a title gets none, while one with a state and subtasks does.
TEST_F(AltaDemo, CopiaLocalConIdsLocales) {
  armar(false);
  auto sinEstado = watch(controller_->tareas().createMilestoneInGroup("g", {.title = "a"}));
  EXPECT_FALSE((**sinEstado->value).contains("id"));
  auto conEstado = watch(controller_->tareas().createMilestoneInGroup(
      "g", {.title = "b", .subtareas = {"x"}, .ticket = {TipoDeTicket::tarea, true}, .workflow = TaskWorkflow::completed}));
  const Json& task = **conEstado->value;
  // The task and its subtask share one counter after the time, so the suffixes run 0 and 1 and the
  // two ids cannot clash within the same instant.
  EXPECT_EQ(task["id"], "ms_1700000000000000_0");
  EXPECT_EQ(task["checklist"][0]["id"], "sub_1700000000000000_1");
  // The urgent mark of the ticket holds "status" at "critical" even though the task is completed,
  // so the state has to be read from "workflowState".
  EXPECT_EQ(task["status"], "critical");
  EXPECT_EQ(task["workflowState"], "completed");
  EXPECT_EQ(task["activityLog"][0]["user"], "Sol");
  const Json& aviso = json::list(chat("g"), "messages").back();
  EXPECT_EQ(aviso["text"], "Nueva tarea creada: \"b\"");
  EXPECT_EQ(aviso["type"], "system");
}

TEST_F(AltaDemo, DesdeUnaFotoConLeyendaDeFoto) {
  armar(false);
  Json foto{{"id", "g5"}, {"type", "image"}, {"text", "Foto: plano.png"}, {"mediaUrl", "/media/x/plano.png"}};
  auto hecho = watch(controller_->tareas().createMilestoneFromMessage(foto, "g", {.title = "Plano"}));
  const Json& task = **hecho->value;
  // A text that only names the photo is no description, so it does not become the task's notes;
  // the photo itself goes in as an attachment.
  EXPECT_FALSE(task.contains("notes"));
  EXPECT_EQ(task["attachments"][0]["name"], "plano.png");
  EXPECT_EQ(task["messageId"], "g5");
  EXPECT_FALSE(task.contains("id"));
}

// The column decides the state over the one asked for: "L1" is an active column, so the pending
// task becomes active. A base column also gives its state, but its id is not stored as a label,
// since it stands for the state itself.
TEST_F(AltaDemo, ColumnaPorEstadoDaElEstadoYLaBaseNoQueda) {
  armar(false);
  controller_->usaColumnasPorEstado = true;
  auto enColumna = watch(controller_->tareas().createMilestoneInGroup("g", {.title = "a", .labelId = "L1",
                                                                  .workflow = TaskWorkflow::pending}));
  EXPECT_EQ((**enColumna->value)["workflowState"], "active");
  EXPECT_EQ((**enColumna->value)["labelId"], "L1");
  auto enBase = watch(controller_->tareas().createMilestoneInGroup(
      "g", {.title = "b", .labelId = "base:completed", .workflow = TaskWorkflow::pending}));
  EXPECT_EQ((**enBase->value)["status"], "completed");
  EXPECT_FALSE((**enBase->value).contains("labelId"));
}

}  // namespace
}  // namespace zavilo::testing
