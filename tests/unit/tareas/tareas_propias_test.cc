// Photos of a task, personal tasks, lent tasks and the queries on my own
// tasks, against the repository whose answers the test orders and in the
// demo workspace.

#include <gtest/gtest.h>

#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

// The tests arm the fixture in one of two ways: armar() puts the controller on the repository,
// whose canned answers and recorded calls can be checked, while armar(false) gives the demo
// workspace, where the outcome is read from the chats themselves.
class TareasPropias : public TareasFixture {
 protected:
  // A task that ends without a value reads as false, so EXPECT_FALSE(hecho(...)) accepts both an
  // explicit false and an outcome that holds no value.
  bool hecho(Task<bool> task) { return terminar(std::move(task))->value.value_or(false); }
};

// With an empty id the photo can only find its task through the selection, so selectMilestone has
// to run before agregarFotoATarea.
TEST_F(TareasPropias, DemoAgregaFotoALaSeleccionadaSinId) {
  armar(false);
  Json sinId = tarea("x", "Sin id", "active");
  sinId.erase("id");
  Json tasks = chat("g")["milestones"];
  tasks.push_back(sinId);
  // The list was copied out above, so the pushed task reaches the chat only through this
  // assignment.
  chat("g")["milestones"] = tasks;
  // The task has no id to be found by, so its position goes along with it; the photo is then
  // looked for at the same index 3.
  controller_->tareas().selectMilestone(sinId, 3, false);
  EXPECT_TRUE(hecho(controller_->tareas().agregarFotoATarea("", {1, 2, 3}, "plano.png")));
  const Json& puesta = chat("g")["milestones"][3];
  ASSERT_EQ(puesta["attachments"].size(), 1u);
  EXPECT_EQ(puesta["attachments"][0]["type"], "foto");
  EXPECT_EQ(puesta["attachments"][0]["date"], "Ahora");
  // The selection holds its own copy of the task, so the change has to reach both the chat's list
  // and that copy.
  EXPECT_EQ(*controller_->selectedMilestone, puesta);
}

// The bytes go up first, because the path that comes back is an argument of the second call: task
// id, path, name and type, joined by spaces in the recorded text.
TEST_F(TareasPropias, ConectadoSubeYPoneLaCopiaDelServidor) {
  armar();
  // The canned answer is t1 with an attachment that has the id ad1. Finding that id in the chat
  // afterwards shows that the server's copy of the task was stored, not one built locally.
  repo_->responderSiempre("addMilestoneAttachment", con(tareaDe("g", "t1"), "attachments",
                                                        Json::array({{{"id", "ad1"}, {"name", "plano.png"}}})));
  EXPECT_TRUE(hecho(controller_->tareas().agregarFotoATarea("t1", {1, 2, 3}, "plano.png")));
  EXPECT_EQ(metodos(), (std::vector<std::string>{"uploadBytesRelative", "addMilestoneAttachment"}));
  EXPECT_EQ(argumentos("addMilestoneAttachment")[0], "t1 /media/plano.png plano.png foto");
  EXPECT_EQ(tareaDe("g", "t1")["attachments"][0]["id"], "ad1");

  // A refused removal gives false, writes a log line and leaves the attachment where it was, so
  // the chat still agrees with the server.
  repo_->fallarSiempre("removeMilestoneAttachment", 500, "no");
  EXPECT_FALSE(hecho(controller_->tareas().quitarAdjuntoDeTarea("t1", {{"id", "ad1"}})));
  EXPECT_TRUE(hayLinea("[tarea] no se pudo quitar el adjunto ad1"));
  EXPECT_EQ(tareaDe("g", "t1")["attachments"].size(), 1u);
}

// An attachment without an id is matched by its name and taken out of the chat alone; the empty
// call list proves that the repository was not asked.
TEST_F(TareasPropias, AdjuntoSinIdSeQuitaSoloAca) {
  armar();
  chat("g")["milestones"][0]["attachments"] = Json::array({{{"name", "local.png"}}});
  EXPECT_TRUE(hecho(controller_->tareas().quitarAdjuntoDeTarea("t1", {{"name", "local.png"}})));
  EXPECT_TRUE(repo_->llamadas.empty());
  EXPECT_TRUE(tareaDe("g", "t1")["attachments"].empty());
}

TEST_F(TareasPropias, FotoFallidaNoCambiaNada) {
  armar();
  // This is a full copy taken before the attempt, so the comparison at the end catches a change
  // anywhere in the chat, not just in t1.
  const Json antes = chat("g");
  repo_->fallarSiempre("uploadBytesRelative", 413, "Muy grande");
  EXPECT_FALSE(hecho(controller_->tareas().agregarFotoATarea("t1", {1}, "x.png")));
  EXPECT_TRUE(hayLinea("[tarea] no se pudo agregar la foto a t1: "));
  EXPECT_EQ(chat("g"), antes);
}

// The new task goes to the own chat, s, with the user as its assignee, and leaves no message
// there.
TEST_F(TareasPropias, TareaPersonalEnElChatPropioSinFotoNiAviso) {
  armar();
  repo_->responderSiempre("createMilestone", {{"id", "p1"}, {"title", "Llamar"}});
  auto creada = terminar(controller_->tareas().crearTareaPersonal({.title = "Llamar", .workflow = TaskWorkflow::active}));
  EXPECT_EQ(json::text(**creada->value, "id"), "p1");
  // The recorded argument is the chat id, a space and then the body as compact JSON, which is why
  // the checks below search for fragments written without spaces.
  EXPECT_EQ(argumentos("createMilestone")[0].substr(0, 2), "s ");
  EXPECT_NE(argumentos("createMilestone")[0].find(R"("copyPhoto":false)"), std::string::npos);
  EXPECT_NE(argumentos("createMilestone")[0].find(R"("assignees":["Sol"])"), std::string::npos);
  EXPECT_EQ(tareaDe("s", "p1")["title"], "Llamar");
  EXPECT_TRUE(json::list(chat("s"), "messages").empty());
}

TEST_F(TareasPropias, DemoCreaElChatPropioSiFalta) {
  armar(false);
  // Drops the last chat of the list, which this test counts on being the own one, so that creating
  // the task has to make it again under the id self_local.
  Access::chats(*controller_).pop_back();
  auto creada = terminar(controller_->tareas().crearTareaPersonal({.title = "Comprar", .workflow = TaskWorkflow::pending}));
  ASSERT_TRUE(*creada->value);
  ASSERT_TRUE(Access::chat(*controller_, "self_local"));
  EXPECT_EQ(chat("self_local")["name"], "Sol");
  EXPECT_EQ(chat("self_local")["milestones"][0]["title"], "Comprar");
}

// Lending puts a task from the summary into the chat it names, and returning takes it out again
// only where the chat would not have held it anyway.
TEST_F(TareasPropias, PrestarYDevolver) {
  armar();
  const Json deResumen{{"id", "r1"}, {"title", "Revisar"}, {"chatId", "d"}, {"chatName", "Lucía"},
                       {"personal", false}, {"miColumna", "x"}};
  EXPECT_TRUE(hecho(controller_->tareas().prestarTareaASuChat(deResumen)));
  // chatId, chatName and miColumna belong to the summary row, so they must be gone from the task
  // stored in the chat.
  const Json prestada = tareaDe("d", "r1");
  EXPECT_FALSE(prestada.contains("chatId") || prestada.contains("chatName") || prestada.contains("miColumna"));
  // Lending the same id again still succeeds but adds no second copy: the list stays at one.
  EXPECT_TRUE(hecho(controller_->tareas().prestarTareaASuChat(deResumen)));
  EXPECT_EQ(chat("d")["milestones"].size(), 1u);
  // A direct chat with someone carries tickets: the task stays.
  controller_->tareas().devolverTareaPrestada("d", "r1");
  EXPECT_EQ(chat("d")["milestones"].size(), 1u);
  // The inner con moves the summary to the own chat and the outer one gives it the id r2. Here the
  // return does remove the task, unlike in chat d.
  EXPECT_TRUE(hecho(controller_->tareas().prestarTareaASuChat(con(con(deResumen, "chatId", "s"), "id", "r2"))));
  controller_->tareas().devolverTareaPrestada("s", "r2");
  EXPECT_TRUE(json::list(chat("s"), "milestones").empty());
  // An unknown chat and an empty id are both answered with false.
  EXPECT_FALSE(hecho(controller_->tareas().prestarTareaASuChat(con(deResumen, "chatId", "nadie"))));
  EXPECT_FALSE(hecho(controller_->tareas().prestarTareaASuChat(con(deResumen, "id", ""))));
}

// The expected answer, mia, is for the fixture's user, whose id is yo and whose name is Sol.
struct CasoDeResponsable {
  const char* nombre;
  Json task;
  bool mia;
};

class Responsable : public TareasFixture, public ::testing::WithParamInterface<CasoDeResponsable> {};

TEST_P(Responsable, PorIdOPorNombre) {
  armar();
  EXPECT_EQ(controller_->tareas().soyResponsableDe(GetParam().task), GetParam().mia);
}

// Ids outrank names: in idAjeno the name matches but the id u1 belongs to someone else, so the
// answer is false. An id of only blanks counts as no id, and then " sol " matches Sol once spaces
// and case are set aside.
INSTANTIATE_TEST_SUITE_P(
    Casos, Responsable,
    ::testing::Values(CasoDeResponsable{"porId", {{"assigneeIds", {"yo"}}, {"assignees", {"Otro"}}}, true},
                      CasoDeResponsable{"idAjeno", {{"assigneeIds", {"u1"}}, {"assignees", {"Sol"}}}, false},
                      CasoDeResponsable{"idsEnBlancoVaPorNombre", {{"assigneeIds", {" "}}, {"assignees", {" sol "}}}, true},
                      CasoDeResponsable{"nadie", {{"assignees", {"Ana"}}}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A closed task does not count even though its state is active, while a pending one does, so two
// tasks of mine give a count of 1. The same list in a broadcast chat gives 0.
TEST_F(TareasPropias, MisTareasAbiertasYDeMuestra) {
  armar(false);
  Json sinId = con(tarea("x", "Mía", "pending"), "assignees", Json::array({"Sol"}));
  sinId.erase("id");
  chat("g")["milestones"] = Json::array({con(con(tarea("c", "Cerrada", "active"), "closed", true), "assignees",
                                             Json::array({"Sol"})),
                                         sinId});
  EXPECT_EQ(controller_->tareas().hitosActivosMiosEn(chat("g")), 1);
  EXPECT_EQ(controller_->tareas().hitosActivosMiosEn({{"isBroadcast", true}, {"milestones", chat("g")["milestones"]}}), 0);
  const std::vector<Json> mias = controller_->tareas().misTareasDeMuestra();
  ASSERT_EQ(mias.size(), 1u);
  // A task without an id gets one made from its chat and a number. The 2 matches its place counted
  // from one in the whole list, where the closed task still takes the first place.
  EXPECT_EQ(mias[0]["id"], "local_g_2");
  EXPECT_EQ(mias[0]["chatName"], "Equipo");
  EXPECT_EQ(mias[0]["workflowState"], "pending");
  EXPECT_EQ(mias[0]["personal"], false);
}

}  // namespace
}  // namespace zavilo::testing
