// Editing a selected task and its synchronisation, taking on a task and
// answering a question, against the repository whose answers the test
// orders.

#include <gtest/gtest.h>

#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

// The tests arm the shared board, edit a copy of a task and check the repository calls, the state
// left in the chat and the log lines. A call to seleccionar must come before guardar, because
// updateSelectedMilestone works on the current selection and gives false without one. Changed
// fields go out in one patch, followed by the checklist operations one at a time, and the answer
// of the server replaces the local task. When a step is refused, the chat goes back to the last
// version the server is known to hold.
class Edicion : public TareasFixture {
 protected:
  // Returns a copy, so a test can change the task freely without touching the controller until
  // guardar hands it over.
  Json seleccionar(const std::string& id) {
    EXPECT_TRUE(controller_->tareas().selectMilestoneForBoard(id));
    return *controller_->selectedMilestone;
  }
  // An update without a value reads as false, so the failing cases also check the calls, the state
  // or the log.
  bool guardar(Json task) {
    auto hecho = terminar(controller_->tareas().updateSelectedMilestone(std::move(task)));
    return hecho->value.value_or(false);
  }
};

TEST_F(Edicion, SinSeleccionNoHaceNada) {
  armar();
  EXPECT_FALSE(guardar(tareaDe("g", "t1")));
  EXPECT_TRUE(repo_->llamadas.empty());
}

TEST_F(Edicion, CamposYChecklistEnOrdenConLaRespuestaDelServidor) {
  armar();
  Json task = seleccionar("t1");
  task["title"] = "Alta nueva";
  task["checklist"][0]["isDone"] = true;
  // An item without an id is taken as a new one, while the ticked item above is matched by its id.
  task["checklist"].push_back({{"title", "dos"}, {"assignee", "Ana"}});
  // The three answers carry different titles, so the title left at the end shows which answer was
  // stored last.
  repo_->responderSiempre("patchMilestone", con(tareaDe("g", "t1"), "title", "Alta nueva"));
  repo_->responderSiempre("setChecklistDone", con(tareaDe("g", "t1"), "title", "del servidor"));
  repo_->responderSiempre("addChecklistItem", con(tareaDe("g", "t1"), "title", "al final"));
  EXPECT_TRUE(guardar(task));
  EXPECT_EQ(metodos(), (std::vector<std::string>{"patchMilestone", "setChecklistDone", "addChecklistItem"}));
  // The checklist stays out of this patch and travels through its own calls.
  EXPECT_EQ(argumentos("patchMilestone")[0], R"(t1 {"title":"Alta nueva"})");
  EXPECT_EQ(argumentos("setChecklistDone")[0], "t1-s1 true");
  EXPECT_EQ(argumentos("addChecklistItem")[0], "t1 dos Ana");
  EXPECT_EQ(tareaDe("g", "t1")["title"], "al final");
  // The selection is held apart from the chat's list, so it has to take the last answer too.
  EXPECT_EQ((*controller_->selectedMilestone)["title"], "al final");
}

TEST_F(Edicion, SinDatosFrescosNoMandaElChecklistYRestaura) {
  armar();
  // Must follow armar, which turns fresh data on.
  Access::conDatosFrescos(*controller_, false);
  Json task = seleccionar("t1");
  task["checklist"][0]["isDone"] = true;
  EXPECT_FALSE(guardar(task));
  EXPECT_TRUE(repo_->llamadas.empty());
  EXPECT_TRUE(hayLinea("sin datos frescos del server: no se sincroniza la tarea t1"));
  EXPECT_FALSE(json::flag(tareaDe("g", "t1")["checklist"][0], "isDone"));
}

TEST_F(Edicion, LaSegundaOperacionFallidaDejaLaPrimera) {
  armar();
  Json task = seleccionar("t1");
  task["checklist"][0]["isDone"] = true;
  task["checklist"].push_back({{"title", "dos"}});
  // Expected result and server answer in one: the first operation applied, without the new item.
  Json primera = tareaDe("g", "t1");
  primera["checklist"][0]["isDone"] = true;
  repo_->responderSiempre("setChecklistDone", primera);
  repo_->fallarSiempre("addChecklistItem", 500, "no");
  EXPECT_FALSE(guardar(task));
  // Going back to the task as it was before the edit would hide a tick the server has already
  // accepted.
  EXPECT_EQ(tareaDe("g", "t1"), primera);
  EXPECT_TRUE(hayLinea("no se pudo sincronizar el hito t1"));
}

TEST_F(Edicion, CamposRechazadosVuelvenALaVersionAnterior) {
  armar();
  const Json antes = seleccionar("t1");
  repo_->fallarSiempre("patchMilestone", 403, "no");
  EXPECT_FALSE(guardar(con(antes, "notes", "nuevas")));
  EXPECT_EQ(tareaDe("g", "t1"), antes);
  EXPECT_TRUE(hayLinea("no se pudieron guardar los campos de t1"));
}

TEST_F(Edicion, SubtareaQuitadaVuelveYAvisaQueNoSeGuardo) {
  armar();
  Json task = seleccionar("t1");
  // Items can be added or ticked but no operation removes one, so nothing is sent, the save gives
  // false and the item returns.
  task["checklist"] = Json::array();
  EXPECT_FALSE(guardar(task));
  EXPECT_TRUE(repo_->llamadas.empty());
  EXPECT_EQ(tareaDe("g", "t1")["checklist"].size(), 1u);
}

TEST_F(Edicion, YoMeEncargoUnaSolaVez) {
  armar();
  // A function builds the answer from the task as it stands when the call is made.
  repo_->respuestas["patchMilestone"] = [this] {
    return con(tareaDe("g", "t1"), "assignees", Json::array({"Ana", "Sol"}));
  };
  // t1 was made from message g1, and the profile name Sol is appended to its assignee Ana. The
  // second try finds Sol already there and sends nothing.
  EXPECT_TRUE(*terminar(controller_->tareas().yoMeEncargo("g1"))->value);
  EXPECT_EQ(argumentos("patchMilestone"), std::vector<std::string>{R"(t1 {"assignees":["Ana","Sol"]})"});
  EXPECT_FALSE(*terminar(controller_->tareas().yoMeEncargo("g1"))->value);
  // No task is tied to g2.
  EXPECT_FALSE(*terminar(controller_->tareas().yoMeEncargo("g2"))->value);
  EXPECT_EQ(repo_->cuantas("patchMilestone"), 1);
}

TEST_F(Edicion, ResponderConTareaEnlazaAmbas) {
  armar(false);
  Json tasks = chat("g")["milestones"];
  tasks.push_back(con(tarea("q1", "¿Quién firma?", "active"), "kind", "question"));
  chat("g")["milestones"] = tasks;
  // The question lives in g while d is active, so it has to be found outside the active chat.
  controller_->activeChatId = "d";
  auto hecho = terminar(controller_->tareas().responderPregunta("q1", "  Ana  ", true));
  // The outer optional says the task ended, the inner one that a task was created. The reference
  // points into hecho, which must stay in scope.
  const Json& nueva = **hecho->value;
  EXPECT_EQ(nueva["question"]["id"], "q1");
  EXPECT_EQ(nueva["notes"], "Ana");
  const Json pregunta = tareaDe("g", "q1");
  EXPECT_EQ(pregunta["answerTask"]["id"], nueva["id"]);
  EXPECT_EQ(pregunta["answer"]["text"], "Ana");
  EXPECT_EQ(pregunta["status"], "completed");
  // The new task goes to the front of the question's own chat.
  EXPECT_EQ(chat("g")["milestones"][0]["id"], nueva["id"]);
  // The answer is trimmed, so a single space counts as no answer.
  EXPECT_FALSE(*terminar(controller_->tareas().responderPregunta("q1", " ", true))->value);
}

TEST_F(Edicion, RespuestaFallidaNoCambiaNada) {
  armar();
  repo_->fallarSiempre("answerQuestion", 500, "no");
  const Json antes = chat("g")["milestones"];
  EXPECT_FALSE(*terminar(controller_->tareas().responderPregunta("t2", "sí", false))->value);
  EXPECT_EQ(chat("g")["milestones"], antes);
  EXPECT_TRUE(hayLinea("[pregunta] no se pudo responder t2"));
}

}  // namespace
}  // namespace zavilo::testing
