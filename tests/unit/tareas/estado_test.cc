// Moves on the board and closing, deleting and reopening tasks, against the
// repository whose answers the test orders.

#include <gtest/gtest.h>

#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

using Movida = TareasDelWorkspace::MovidaEnTablero;

// The tests move and close tasks through the controller, then compare the board fields with the
// patches sent, in order. A move changes the local task, sends its own fields in one patch and
// then sends the positions one by one. If the fields are refused, they are restored and no
// position goes out; if a position fails, the remaining ones are dropped but the move still
// counts. Closing also marks the message the task came from, and its answer is held back so the
// local state can be seen before the server replies.
class Estado : public TareasFixture {
 protected:
  // Parts of Movida left out of the initializer stay unset, which means the move does not ask for
  // them.
  bool mover(const std::string& id, Movida movida) {
    return terminar(controller_->tareas().setMilestoneState(id, std::move(movida)))->value.value_or(false);
  }
};

TEST_F(Estado, TareaAjenaAlChatActivo) {
  armar();
  EXPECT_FALSE(mover("zz", {.workflow = TaskWorkflow::completed}));
  EXPECT_TRUE(repo_->llamadas.empty());
}

TEST_F(Estado, PorEstadoSinColumnaEntraEnLaPrimeraYSoloMandaElEstado) {
  armar();
  // With this on, a task that becomes active without a column takes L1, the fixture's label whose
  // estado is active.
  controller_->usaColumnasPorEstado = true;
  EXPECT_TRUE(mover("t2", {.workflow = TaskWorkflow::active}));
  EXPECT_EQ(tareaDe("g", "t2")["labelId"], "L1");
  // The label was worked out locally, so the patch carries the state alone.
  EXPECT_EQ(argumentos("patchMilestone"), std::vector<std::string>{R"(t2 {"workflowState":"active"})"});
  EXPECT_TRUE(mover("t2", {.workflow = TaskWorkflow::pending}));
  // No label in the fixture has the estado pending, so the task is left without a column.
  EXPECT_TRUE(tareaDe("g", "t2")["labelId"].is_null());
  EXPECT_EQ(argumentos("patchMilestone")[1], R"(t2 {"workflowState":"pending"})");
}

TEST_F(Estado, ReordenarEnLaMismaColumnaSoloMandaPosiciones) {
  armar();
  // zz is not in the chat but keeps its place in the numbering and gets its patch, so t1 receives
  // 2 and not 1.
  EXPECT_TRUE(mover("t1", {.orderedIds = std::vector<std::string>{"t2", "zz", "t1"}}));
  EXPECT_EQ(argumentos("patchMilestone"),
            (std::vector<std::string>{R"(t2 {"position":0})", R"(zz {"position":1})", R"(t1 {"position":2})"}));
  EXPECT_EQ(tareaDe("g", "t1")["position"], 2);
  EXPECT_EQ(tareaDe("g", "t2")["position"], 0);
}

TEST_F(Estado, RechazoDevuelveLosCamposDelTableroYNoMandaPosiciones) {
  armar();
  // Selected first, so the test can also see the selection being restored.
  controller_->tareas().selectMilestoneForBoard("t1");
  repo_->fallarSiempre("patchMilestone", 409, "no");
  EXPECT_FALSE(mover("t1", {.workflow = TaskWorkflow::completed, .orderedIds = std::vector<std::string>{"t1"}}));
  const Json t1 = tareaDe("g", "t1");
  EXPECT_EQ(t1["status"], "active");
  EXPECT_EQ(t1["workflowState"], "active");
  // t1 had no labelId before the move, so the key itself must go, not just its value.
  EXPECT_FALSE(t1.contains("labelId"));
  EXPECT_EQ(t1["position"], 0);
  // The one call is the refused patch of the fields; the position asked for in the same move is
  // held back.
  EXPECT_EQ(repo_->cuantas("patchMilestone"), 1);
  EXPECT_EQ(*controller_->selectedMilestone, t1);
  EXPECT_TRUE(hayLinea("[tablero] no se pudo cambiar el hito t1"));
}

TEST_F(Estado, UnaPosicionFallidaTerminaLasDemasPeroLaMovidaVale) {
  armar();
  repo_->retenidos.insert("patchMilestone");
  auto hecho = watch(controller_->tareas().setMilestoneState("t1", {.labelId = "L1", .orderedIds = std::vector<std::string>{"t1", "t2"}}));
  // Answering a call takes it off the waiting list, so index 0 is the field patch here and the
  // position of t1 on the next line.
  repo_->esperando("patchMilestone")[0]->responder();
  repo_->esperando("patchMilestone")[0]->fallar(500, "no");
  ASSERT_TRUE(hecho->done);
  EXPECT_TRUE(*hecho->value);
  // One patch for the fields and one for the position of t1; the position of t2 is not sent after
  // the failure.
  EXPECT_EQ(repo_->cuantas("patchMilestone"), 2);
}

// A resolution of nullopt means reopening. cuerpo is compared as text, so the order of its keys
// counts, and texto is the error without the connection hint added to it.
struct CasoDeCierre {
  const char* nombre;
  std::optional<std::string> resolution;
  const char* cuerpo;
  const char* texto;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class Cierre : public TareasFixture, public ::testing::WithParamInterface<CasoDeCierre> {};

TEST_P(Cierre, SeMandaYSeDeshaceEntero) {
  armar();
  const Json antes = chat("g")["milestones"];
  repo_->retenidos.insert("patchMilestone");
  auto hecho = watch(controller_->tareas().closeMilestone("t1", GetParam().resolution));
  // Read while the patch is still held, so this is the local change made ahead of the answer.
  const Json t1 = tareaDe("g", "t1");
  EXPECT_EQ(json::flag(t1, "closed"), GetParam().resolution.has_value());
  EXPECT_EQ(json::flag(mensajeDe("g", "g1"), "milestoneClosed"), GetParam().resolution.has_value());
  EXPECT_EQ(argumentos("patchMilestone"), std::vector<std::string>{std::string("t1 ") + GetParam().cuerpo});
  repo_->esperando("patchMilestone")[0]->fallar(0, "");
  ASSERT_TRUE(hecho->done);
  EXPECT_EQ(*hecho->value, std::string(GetParam().texto) + ". Revisá la conexión y probá de nuevo.");
  // Comparing the whole list also catches a changed order or a leftover key.
  EXPECT_EQ(chat("g")["milestones"], antes);
  EXPECT_FALSE(json::flag(mensajeDe("g", "g1"), "milestoneClosed"));
}

// Completing also sets the status and clears the column, deleting sends the resolution alone, and
// reopening clears the resolution and makes the task active. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Resoluciones, Cierre,
    ::testing::Values(CasoDeCierre{"completar", "completed",
                                   R"({"resolution":"completed","status":"completed","labelId":null})",
                                   "No se pudo completar la tarea"},
                      CasoDeCierre{"eliminar", "deleted", R"({"resolution":"deleted"})", "No se pudo eliminar la tarea"},
                      CasoDeCierre{"reabrir", std::nullopt, R"({"resolution":null,"status":"active"})",
                                   "No se pudo reabrir la tarea"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Estado, EliminarLaDejaCerradaYFueraDeLasVisibles) {
  armar();
  // The value is an optional error text, so an empty one means the close went through.
  EXPECT_FALSE(*terminar(controller_->tareas().closeMilestone("t2", "deleted"))->value);
  const Json t2 = tareaDe("g", "t2");
  EXPECT_EQ(t2["resolution"], "deleted");
  EXPECT_EQ(t2["status"], "active");
  // t1 is left: t3 was closed from the start and t2 has just been deleted.
  EXPECT_EQ(controller_->tareas().visibleMilestones().size(), 1u);
  // t2 and t3 came from no message, so closing them marks none.
  EXPECT_TRUE(controller_->tareas().messageIdsConHitoCerrado().empty());
  EXPECT_FALSE(*terminar(controller_->tareas().closeMilestone("t1", "deleted"))->value);
  EXPECT_EQ(controller_->tareas().messageIdsConHitoCerrado(), std::set<std::string>{"g1"});
}

}  // namespace
}  // namespace zavilo::testing
