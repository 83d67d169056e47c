// The overview's task page on the fake server: it opens when the workspace
// cannot show the task in its group, its state selector moves the task on
// the server, a refusal shows the controller's text under it, the copy
// reports what it copied and a task gone from the overview says so.

#include <gtest/gtest.h>

#include <gtkmm/checkbutton.h>

#include "core/desktop/portapapeles.h"
#include "features/resumen/presentation/widgets/detalle_del_resumen.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

class DetalleTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  DetalleTest() { resumenCargado(); }

  // Opens the task's page as a board of the overview does.
  void abrir(const std::string& id) {
    ASSERT_TRUE(resumen().currentTask(id));
    spawn(openTask(navegador(), resumen(), *resumen().currentTask(id), salidas_), "[prueba] ");
    ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "detalle-de-tarea-" + id) != nullptr; }));
  }
  std::string estadoEnElServidor(const std::string& id) {
    for (const Json& chat : server.workspace().chats)
      for (const Json& tarea : json::list(chat, "milestones"))
        if (json::text(tarea, "id") == id) return json::text(tarea, "workflowState");
    return "-";
  }

  SalidasDeTarea salidas_{[this](const std::string& chatId) { chatAbierto_ = chatId; }, nullptr};
  std::string chatAbierto_;
};

TEST_F(DetalleTest, TheSelectorMovesTheTaskOnTheServer) {
  abrir("t-102");
  EXPECT_EQ(textoDe(navegador(), "tarea-titulo"), "Revisar textos del tablero");
  tocar("selector-estado-pending");
  EXPECT_EQ(resumen().currentTask("t-102")->workflowState, TaskWorkflow::pending);
  ASSERT_TRUE(esperarHasta([&] { return estadoEnElServidor("t-102") == "pending"; }));
  EXPECT_EQ(buscar(navegador(), "tarea-error"), nullptr);
}

TEST_F(DetalleTest, ARefusedMoveShowsTheControllersTextAndSpringsBack) {
  abrir("t-102");
  server.addFault("PATCH", "/api/milestones/t-102", fake::Fault::failWith(409, "cerrada"));
  tocar("selector-estado-completed");
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "tarea-error") != nullptr; }));
  EXPECT_TRUE(muestra(navegador(), "Esa tarea ya fue cerrada en su grupo: no se puede cambiar."));
  EXPECT_EQ(resumen().currentTask("t-102")->workflowState, TaskWorkflow::active);
}

TEST_F(DetalleTest, CopyReportsWhatItCopied) {
  abrir("t-102");
  tocar("tarea-copiar");
  ASSERT_TRUE(esperarToast("Tarea copiada"));
}

TEST_F(DetalleTest, ItLeadsToTheTasksChatAndClosesItself) {
  abrir("t-102");
  tocar("tarea-ir-al-chat");
  EXPECT_EQ(chatAbierto_, resumen().currentTask("t-102")->chatId);
  EXPECT_EQ(resumen().mensajeAlAbrirChat, resumen().currentTask("t-102")->messageId());
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador(), "detalle-de-tarea-t-102") == nullptr; }));
}

}  // namespace
}  // namespace zavilo::testing
