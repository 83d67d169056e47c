// Labels of a board and its saved column order against the repository
// whose answers the test orders, and in the demo workspace.

#include <gtest/gtest.h>

#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

// Each test puts two known labels on the board and then creates, deletes, renames, recolours or
// reorders columns. Creating gives the new id and the other operations give an error text, so an
// empty result is a failure in the first case and success in the rest. A refused change must leave
// the chat as it was, down to keys that did not exist.
class Etiquetas : public TareasFixture {
 protected:
  // Call it after armar, which rebuilds the chats. L2 has no colour and a fractional position on
  // purpose for the cases below, and dropping the saved order leaves a rollback with nothing to
  // put back.
  void conDosEtiquetas() {
    chat("g")["labels"] = Json::array({{{"id", "L1"}, {"name", "Diseño"}, {"color", "#45ACF7"}, {"position", 0}},
                                       {{"id", "L2"}, {"name", "QA"}, {"position", 1.7}}});
    chat("g")["milestones"] = Json::array({con(tarea("a", "A", "active"), "labelId", "L1"),
                                           con(tarea("b", "B", "active"), "labelId", "L2")});
    chat("g").erase("boardColumnOrder");
  }
  // An unfinished task gives a text, so it cannot pass for an empty result.
  Texto hacer(Task<Texto> task) { return terminar(std::move(task))->value.value_or("<sin terminar>"); }
};

TEST_F(Etiquetas, DemoCreaConLaPosicionSiguiente) {
  armar(false);
  conDosEtiquetas();
  Texto id = hacer(controller_->tareas().createLabel("Hecho", "#45ACF7"));
  ASSERT_TRUE(id);
  EXPECT_EQ(*id, "lbl_" + std::to_string(clock_.nowMs()));
  EXPECT_EQ(controller_->tareas().activeLabels().back()["position"], 2);
  // The typed view cuts 1.7 down to 1 instead of rounding it to 2.
  EXPECT_EQ(controller_->tareas().activeLabelsTyped()[1].position, 1);
}

TEST_F(Etiquetas, AltaConectadaNoDuplicaYFallaSinTexto) {
  armar();
  conDosEtiquetas();
  // The server answers with an id the board already has, so the list must stay at two.
  repo_->responderSiempre("createLabel", {{"id", "L1"}, {"name", "Diseño"}});
  EXPECT_EQ(hacer(controller_->tareas().createLabel("Diseño", "#fff")), "L1");
  EXPECT_EQ(controller_->tareas().activeLabels().size(), 2u);
  repo_->fallarSiempre("createLabel", 500, "no");
  EXPECT_FALSE(hacer(controller_->tareas().createLabel("Otra", "#fff")));
  EXPECT_EQ(controller_->tareas().activeLabels().size(), 2u);
}

TEST_F(Etiquetas, BorrarLimpiaSoloSusTareasYElFalloDevuelveTodo) {
  armar();
  conDosEtiquetas();
  const Json antes = chat("g");
  repo_->retenidos.insert("deleteLabel");
  auto hecho = watch(controller_->tareas().deleteLabel("L1"));
  EXPECT_TRUE(tareaDe("g", "a").contains("labelId"));
  // The key stays with a null value; it is not erased.
  EXPECT_TRUE(tareaDe("g", "a")["labelId"].is_null());
  EXPECT_EQ(tareaDe("g", "b")["labelId"], "L2");
  EXPECT_EQ(controller_->tareas().activeLabels().size(), 1u);
  repo_->esperando("deleteLabel")[0]->fallar(0, "");
  EXPECT_EQ(*hecho->value, "No se pudo eliminar la columna. Revisá la conexión y probá de nuevo.");
  EXPECT_EQ(chat("g"), antes);
}

TEST_F(Etiquetas, OrdenFallidoSinOrdenPrevioNoDejaClave) {
  armar();
  conDosEtiquetas();
  repo_->fallarSiempre("setBoardColumnOrder", 409, "Otro cambió el tablero");
  // A text sent by the server is shown in place of the general one.
  EXPECT_EQ(hacer(controller_->tareas().reorderBoardColumns({"label:L2", "status:active"})), "Otro cambió el tablero");
  EXPECT_FALSE(chat("g").contains("boardColumnOrder"));
  EXPECT_FALSE(controller_->tareas().boardColumnOrder());
  // Anything but a list reads as no saved order.
  chat("g")["boardColumnOrder"] = "no es una lista";
  EXPECT_FALSE(controller_->tareas().boardColumnOrder());
}

TEST_F(Etiquetas, RenombrarUnaQueNoEstaIgualPregunta) {
  armar();
  conDosEtiquetas();
  const Json antes = chat("g")["labels"];
  repo_->fallarSiempre("patchLabel", 0, "");
  EXPECT_EQ(hacer(controller_->tareas().renameLabel("zz", " X ")),
            "No se pudo renombrar la columna. Revisá la conexión y probá de nuevo.");
  // The request goes out although zz is not on the board, and the name keeps its spaces.
  EXPECT_EQ(argumentos("patchLabel"), std::vector<std::string>{R"(zz {"name":" X "})"});
  EXPECT_EQ(chat("g")["labels"], antes);
  // Removes the ordered failure so the next patch succeeds.
  repo_->respuestas.erase("patchLabel");
  EXPECT_FALSE(hacer(controller_->tareas().setLabelColor("L2", "#000")));
  EXPECT_EQ(controller_->tareas().activeLabels()[1]["color"], "#000");
}

}  // namespace
}  // namespace zavilo::testing
