// A group task opened from its board over the whole application and the
// fake server on loopback: a card's click opens the task's page over the
// board with its place on the board by state, whose line of states changes
// it, and the selection goes with the page; completing closes the page at
// once and a refusal is told over the board; a task's message shows where
// the task stands; a message's trail of requested tasks follows their state
// and opens the board that holds the tapped one. On phone and tablet widths
// the board's pages open the same task page, for both board models.

#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "support/task_outcome.h"
#include "widgets/shell/raiz_fixture.h"

namespace zavilo::testing {
namespace {

class PaginaDesdeElTablero : public RaizFixture {
 protected:
  void entrar() { vista_ = &entrarAlWorkspace(1280); }
  WorkspaceController& controller() { return vista_->controller(); }

  void abrirElTablero() {
    vista_->onChatSelected("c-producto");
    ASSERT_TRUE(esperarHasta([&] { return controller().activeChatId == "c-producto"; }));
    // The chat header's "Tablero", as a person opens it.
    pulsar("chat-header-board");
    ASSERT_TRUE(esperarHasta([&] { return controller().showBoard; }));
  }

  // The card of a task, clicked once the board has drawn it where it stays.
  void abrirSuPagina(const std::string& id) {
    ASSERT_TRUE(aparece("board-card-" + id));
    ASSERT_TRUE(esperarCuadro(*buscar(raiz(), "board-card-" + id)));
    clic(*buscar(raiz(), "board-card-" + id));
    ASSERT_TRUE(aparece("detalle-de-tarea"));
  }

  WorkspaceView* vista_ = nullptr;
};

TEST_F(PaginaDesdeElTablero, LaTarjetaAbreSuPaginaConSuLugarEnElTablero) {
  entrar();
  abrirElTablero();
  abrirSuPagina("t-101");
  ASSERT_TRUE(esperarHasta([&] { return textoDe("tarea-titulo") == "Definir el flujo de alta"; }));
  EXPECT_EQ(json::text(*controller().selectedMilestone, "id"), "t-101");
  // On its board by state the task stands in "Diseño", of Activa.
  ASSERT_TRUE(aparece("linea-de-estados"));
  EXPECT_EQ(textoDe("linea-columna"), "Diseño");
  EXPECT_NE(textoDe("ticket-equipo").find("Diseño"), std::string::npos) << textoDe("ticket-equipo");
  // The page lies over the board: neither the board nor the side panel changed.
  EXPECT_TRUE(controller().showBoard);
  EXPECT_NE(controller().rightPanelMode, "details");

  // The line of states changes the task's place.
  pulsar("linea-de-estados-boton");
  ASSERT_TRUE(aparece("mover-a-por-estado"));
  pulsar("mover-a-base:completed");
  ASSERT_TRUE(esperarHasta([&] {
    for (const Json& tarea : json::list(*server_.workspace().chat("c-producto"), "milestones"))
      if (json::text(tarea, "id") == "t-101") return json::text(tarea, "workflowState") == "completed";
    return false;
  }));
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "linea-columna") == nullptr; }));

  tecla(*buscar(raiz(), "detalle-de-tarea"), GDK_KEY_Escape);
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "detalle-de-tarea") == nullptr; }));
  EXPECT_FALSE(controller().selectedMilestone.has_value());
  EXPECT_TRUE(controller().showBoard);
}

TEST_F(PaginaDesdeElTablero, CompletarCierraLaPaginaYUnRechazoLoAvisaSobreElTablero) {
  entrar();
  abrirElTablero();
  server_.addFault("PATCH", "/api/milestones/t-101", fake::Fault::failWith(500, "No se pudo"));
  abrirSuPagina("t-101");
  pulsar("tarea-menu");
  pulsar("tarea-completar");
  // The page goes at once, without waiting for the server.
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "detalle-de-tarea") == nullptr; }));
  EXPECT_TRUE(esperarHasta([&] {
    auto* titulo = buscarComo<Gtk::Label>(raiz(), "toast-titulo");
    return titulo && titulo->get_text() == "No se completó la tarea";
  }));
  // Refused: the task is back in its column.
  EXPECT_TRUE(esperarHasta([&] {
    for (const Json& tarea : controller().tareas().activeMilestones())
      if (json::text(tarea, "id") == "t-101") return !json::flag(tarea, "closed");
    return false;
  }));
  EXPECT_TRUE(aparece("board-card-t-101"));
  EXPECT_FALSE(controller().selectedMilestone.has_value());
}

TEST_F(PaginaDesdeElTablero, ElMensajeDeUnaTareaMuestraSuLugarEnElTablero) {
  entrar();
  vista_->onChatSelected("c-producto");
  // The task made from Ana's message moves: its message learns where it stands.
  auto movida = watch(api_.patch("/api/milestones/t-102", Json{{"workflowState", "pending"}}));
  ASSERT_TRUE(esperarHasta([&] { return movida->done; }));
  ASSERT_TRUE(aparece("burbuja-estado-de-tarea"));
  EXPECT_TRUE(esperarHasta([&] {
    Gtk::Widget* lugar = buscar(*buscar(raiz(), "burbuja-estado-de-tarea"), "estado-y-columna");
    return lugar && nombreAccesible(*lugar) == "Pendiente";
  }));
}

TEST_F(PaginaDesdeElTablero, LaHuellaDeUnMensajeAbreElTableroDeSuTarea) {
  entrar();
  vista_->onChatSelected("c-soporte");
  ASSERT_TRUE(aparece("huella-t-101"));
  EXPECT_EQ(contar(raiz(), "huella-de-tareas"), 1);
  EXPECT_EQ(nombreAccesible(*buscar(raiz(), "huella-t-101")),
            "Tarea para Producto · Activa / Diseño · Mañana: Definir el flujo de alta");
  // The requested task moves on its team's board: the trail follows it.
  auto movida = watch(api_.patch("/api/milestones/t-101", Json{{"workflowState", "completed"}}));
  ASSERT_TRUE(esperarHasta([&] { return movida->done; }));
  EXPECT_TRUE(esperarHasta([&] {
    Gtk::Widget* huella = buscar(raiz(), "huella-t-101");
    return huella && nombreAccesible(*huella) == "Tarea para Producto · Realizada · Mañana: Definir el flujo de alta";
  }));
  pulsar("huella-t-101");
  EXPECT_TRUE(esperarHasta([&] { return controller().activeChatId == "c-producto" && controller().showBoard; }));
  EXPECT_TRUE(aparece("board-card-t-101"));
}

// A narrow window shows the group's board as pages by state; its card opens
// the task's page as the desktop board's does.
struct TableroAngosto {
  int ancho;
  bool porEstado;
};

class PaginaDesdeElTableroAngosto : public PaginaDesdeElTablero,
                                    public ::testing::WithParamInterface<TableroAngosto> {};

TEST_P(PaginaDesdeElTableroAngosto, LaTarjetaAbreSuPagina) {
  server_.setColumnasPorEstado(GetParam().porEstado);
  vista_ = &entrarAlWorkspace(GetParam().ancho);
  vista_->onChatSelected("c-producto");
  // The board comes up as a level of its own over the chat.
  pulsar("chat-header-board");
  abrirSuPagina("t-101");
  ASSERT_TRUE(esperarHasta([&] { return textoDe("tarea-titulo") == "Definir el flujo de alta"; }));
  EXPECT_EQ(json::text(*controller().selectedMilestone, "id"), "t-101");
  tecla(*buscar(raiz(), "detalle-de-tarea"), GDK_KEY_Escape);
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "detalle-de-tarea") == nullptr; }));
  EXPECT_FALSE(controller().selectedMilestone.has_value());
  EXPECT_TRUE(aparece("board-card-t-101"));
}

INSTANTIATE_TEST_SUITE_P(TelefonoYTableta, PaginaDesdeElTableroAngosto,
                         ::testing::Values(TableroAngosto{560, true}, TableroAngosto{560, false},
                                           TableroAngosto{800, true}, TableroAngosto{800, false}));

}  // namespace
}  // namespace zavilo::testing
