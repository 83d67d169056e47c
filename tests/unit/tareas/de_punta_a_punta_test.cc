// A task's life end to end: created from a message, edited, moved, closed
// and given a work entry by one controller against the fake server over
// loopback, while a second connected controller (another member of the
// group) follows every change through the realtime events.

#include <gtest/gtest.h>

#include "unit/sending/envio_fixture.h"

namespace zavilo::testing {
namespace {

class TareaDePuntaAPunta : public EnvioTest {
 protected:
  // Lucía's own controller, loaded and connected.
  void conectarALucia() {
    const std::string token = server.workspace().issueToken("u-lucia");
    await(sesionDeLucia_.save(token, "u-lucia"));
    WorkspaceController::Opciones opciones;
    opciones.repository = std::make_shared<WorkspaceRepository>(apiDeLucia_, clock);
    opciones.deviceToken = token;
    opciones.clock = &clock;
    opciones.audio = std::make_unique<FakeAudioService>();
    lucia_ = std::make_unique<WorkspaceController>(std::move(opciones));
    await(lucia_->loadFromBackend());
    ASSERT_TRUE(pumpUntil([&] { return lucia_->isConnected; }));
    lucia_->selectChat("c-producto");
  }

  // The task as Lucía's controller holds it, once `listo` holds for it.
  std::optional<Json> enLucia(const std::string& id, const std::function<bool(const Json&)>& listo) {
    std::optional<Json> visto;
    pumpUntil([&] {
      for (const Json& task : lucia_->tareas().activeMilestones()) {
        if (json::text(task, "id") == id && listo(task)) visto = task;
      }
      return visto.has_value();
    });
    return visto;
  }

  Json mensajeDeLucia(const std::string& id) {
    for (const Json& message : json::list(lucia_->activeChat(), "messages")) {
      if (json::text(message, "id") == id) return message;
    }
    return Json();
  }

  SessionStore sesionDeLucia_{std::make_unique<MemoryTokenStorage>()};
  ApiClient apiDeLucia_{sesionDeLucia_, clock};
  std::unique_ptr<WorkspaceController> lucia_;
};

TEST_F(TareaDePuntaAPunta, CrearEditarMoverCerrarYRegistrarLlegaAlOtroMiembro) {
  conectar("c-producto");
  conectarALucia();
  const Json* pedido = nullptr;
  for (const Json& message : json::list(controller_->activeChat(), "messages")) {
    if (json::text(message, "text").starts_with("@Ana Torres")) pedido = &message;
  }
  ASSERT_TRUE(pedido);
  const std::string messageId = json::text(*pedido, "id");

  std::optional<Json> creada = await(controller_->tareas().createMilestoneFromMessage(
      *pedido, "c-producto", {.title = " Revisar el tablero ", .assignees = {"Ana Torres"}, .subtareas = {"Columnas"}}));
  ASSERT_TRUE(creada);
  const std::string id = json::text(*creada, "id");
  EXPECT_EQ(json::list(*creada, "checklist").size(), 1u);
  ASSERT_TRUE(enLucia(id, [](const Json& t) { return json::text(t, "title") == "Revisar el tablero"; }));
  asentar();
  EXPECT_TRUE(json::flag(mensajeDeLucia(messageId), "isMilestone"));

  ASSERT_TRUE(controller_->tareas().selectMilestoneForBoard(id));
  Json editada = *controller_->selectedMilestone;
  editada["title"] = "Revisar el tablero antes de la demo";
  editada["checklist"][0]["isDone"] = true;
  EXPECT_TRUE(await(controller_->tareas().updateSelectedMilestone(editada)));
  ASSERT_TRUE(enLucia(id, [](const Json& t) {
    return json::text(t, "title") == "Revisar el tablero antes de la demo" && json::flag(t["checklist"][0], "isDone");
  }));

  EXPECT_TRUE(await(controller_->tareas().setMilestoneState(id, {.workflow = TaskWorkflow::active, .labelId = "lab-revision"})));
  ASSERT_TRUE(enLucia(id, [](const Json& t) {
    return json::text(t, "workflowState") == "active" && json::text(t, "labelId") == "lab-revision";
  }));

  EXPECT_TRUE(controller_->tareas().puedeRegistrarEnTarea(id));
  EXPECT_EQ(await(controller_->tareas().closeMilestone(id, "completed")), std::nullopt);
  auto cerrada = enLucia(id, [](const Json& t) { return json::flag(t, "closed"); });
  ASSERT_TRUE(cerrada);
  EXPECT_EQ((*cerrada)["status"], "completed");
  EXPECT_TRUE((*cerrada)["labelId"].is_null());
  asentar();
  EXPECT_TRUE(json::flag(mensajeDeLucia(messageId), "milestoneClosed"));
  EXPECT_TRUE(lucia_->tareas().messageIdsConHitoCerrado().contains(messageId));

  // The ticket page offers no register box for a closed task; the log
  // itself still takes an entry.
  EXPECT_FALSE(controller_->tareas().puedeRegistrarEnTarea(id));
  EntradaDeHistorial entrada = await(controller_->tareas().registrarTrabajo(id, {}, {}, "Revisé las columnas con Lucía."));
  PaginaDeHistorial pagina = await(lucia_->tareas().cargarHistorial(id));
  ASSERT_EQ(pagina.entradas.size(), 1u);
  EXPECT_EQ(pagina.entradas[0].id, entrada.id);
  EXPECT_EQ(pagina.entradas[0].userName, "Ana Torres");
}

// A move sends only what changed; the server places the task as the mover
// did, so neither the mover's copy nor the other member's jumps back when
// the server's copy arrives.
TEST_F(TareaDePuntaAPunta, LoQueSeMueveQuedaDondeLoPusoQuienLoMovio) {
  conectar("c-producto");
  conectarALucia();
  ASSERT_TRUE(controller_->usaColumnasPorEstado);
  auto enAna = [&](const std::string& id) {
    asentar();
    for (const Json& task : controller_->tareas().activeMilestones()) {
      if (json::text(task, "id") == id) return task;
    }
    return Json();
  };
  struct Paso {
    const char* nombre;
    std::string tarea;
    std::function<Task<bool>()> mover;
    const char* estado;
    const char* columna;  // where it stands on the board afterwards
  };
  const Paso pasos[] = {
      {"de Diseño a Realizada por el estado", "t-101",
       [&] { return controller_->tareas().setMilestoneState("t-101", {.workflow = TaskWorkflow::completed}); }, "completed",
       "base:completed"},
      {"de Realizada de vuelta a Pendiente", "t-101",
       [&] { return controller_->tareas().setMilestoneState("t-101", {.workflow = TaskWorkflow::pending}); }, "pending",
       "base:pending"},
      {"a la columna de base de Pendiente", "t-102",
       [&] {
         return controller_->tareas().moverTareaAColumnaPorEstado("t-102",
                                                         *controller_->tareas().tableroPorEstado().columna("base:pending"));
       },
       "pending", "base:pending"},
  };
  for (const Paso& paso : pasos) {
    SCOPED_TRACE(paso.nombre);
    ASSERT_TRUE(await(paso.mover()));
    auto visto = enLucia(paso.tarea, [&](const Json& t) { return json::text(t, "workflowState") == paso.estado; });
    ASSERT_TRUE(visto);
    for (const Json& copia : {*visto, enAna(paso.tarea)}) {
      EXPECT_EQ(TareasDelWorkspace::workflowOfMilestone(copia), parseTaskWorkflow(paso.estado)) << json::dump(copia);
      EXPECT_EQ(controller_->tareas().columnaDeTareaEnGrupo(copia).id, paso.columna) << json::dump(copia);
    }
  }
}

// A personal task lives in the user's own chat, which is no group.
TEST_F(TareaDePuntaAPunta, UnaTareaPersonalSeCreaEnElChatPropio) {
  conectar("c-producto");
  std::optional<Json> propia = await(controller_->tareas().crearTareaPersonal({.title = "Llamar al contador"}));
  ASSERT_TRUE(propia);
  const Json* notas = server.workspace().chat("c-notas");
  ASSERT_TRUE(notas);
  EXPECT_EQ(json::list(*notas, "milestones").back()["id"], (*propia)["id"]);
  bool listada = false;
  for (const Json& task : await(api.get("/api/me/tasks")))
    listada = listada || (task["id"] == (*propia)["id"] && json::flag(task, "personal"));
  EXPECT_TRUE(listada) << "the overview lists it as personal";
}

}  // namespace
}  // namespace zavilo::testing
