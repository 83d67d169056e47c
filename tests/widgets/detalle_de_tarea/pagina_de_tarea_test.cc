// A task on its own page over the whole application and the fake server on
// loopback: opened from its mark on a message, edited (title, subtask,
// assignee) and saved with Ctrl+S, seen by the server and by a second
// connected member; leaving with unsaved changes asks first; the body takes
// one or two columns by its width; a question is answered; a task of the
// self chat names no chat and offers only the user to assign.

#include <gtkmm/entry.h>

#include "core/widgets/campo_de_varias_lineas.h"
#include "features/tareas/domain/detalles_abiertos.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "support/fake_audio_service.h"
#include "support/task_outcome.h"
#include "widgets/shell/raiz_fixture.h"

namespace zavilo::testing {
namespace {

// Keeps the view that entrar returns, so a test calls entrar before any helper that opens a chat.
// An ASSERT that fails inside a helper leaves that helper, not the test that called it.
class PaginaDeTarea : public RaizFixture {
 protected:
  void entrar(int ancho = 1280) { vista_ = &entrarAlWorkspace(ancho); }
  void abrirChat(const std::string& id) {
    vista_->onChatSelected(id);
    ASSERT_TRUE(esperarHasta([&] { return vista_->controller().activeChatId == id; }));
  }
  // Reads the task from the fake server's own store rather than from the interface, so it proves
  // what was really saved. The chat must exist, as its pointer is dereferenced; an unknown task
  // gives a null Json.
  Json enElServidor(const std::string& chat, const std::string& id) {
    for (const Json& tarea : json::list(*server_.workspace().chat(chat), "milestones"))
      if (json::text(tarea, "id") == id) return tarea;
    return Json();
  }
  Gtk::Widget& pagina() { return *buscar(raiz(), "detalle-tarea"); }
  void abrirLaPaginaDesdeSuMarca() {
    abrirChat("c-producto");
    pulsar("marca-de-tarea");
    ASSERT_TRUE(aparece("detalle-de-tarea"));
    // The page can be there before its content, so the title is awaited as well before a test goes
    // on.
    ASSERT_TRUE(esperarHasta([&] { return textoDe("tarea-titulo") == "Revisar textos del tablero"; }));
  }
  void editarTitulo(const std::string& titulo) {
    pulsar("ticket-lapiz");
    // The title is a label until the pencil is pressed; the field has to appear before text can be
    // put in it.
    ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "tarea-titulo-campo") != nullptr; }));
    buscarComo<CampoDeVariasLineas>(raiz(), "tarea-titulo-campo")->ponerTexto(titulo);
  }

  // Null until entrar, and not owned here.
  WorkspaceView* vista_ = nullptr;
};

TEST_F(PaginaDeTarea, DesdeSuMarcaSeEditaYSeGuardaConCtrlS) {
  entrar();
  abrirLaPaginaDesdeSuMarca();
  // An empty list means every interactive control on the page has an accessible name.
  EXPECT_EQ(interactivosSinNombre(pagina()), std::vector<std::string>());

  editarTitulo("Revisar los textos del tablero");
  ASSERT_TRUE(esperarHasta([&] { return textoDe("tarea-estado-guardado") == "Cambios sin guardar"; }));

  // A subtask is saved at once, without the title that waits for "Guardar".
  auto* campo = buscarComo<Gtk::Entry>(raiz(), "subtarea-campo");
  ASSERT_NE(campo, nullptr);
  campo->set_text("Pasar en limpio");
  campo->activate();
  ASSERT_TRUE(esperarHasta([&] { return json::list(enElServidor("c-producto", "t-102"), "checklist").size() == 1; }));
  // The old title on the server shows that saving the subtask did not carry the pending edit
  // along.
  EXPECT_EQ(json::text(enElServidor("c-producto", "t-102"), "title"), "Revisar textos del tablero");

  pulsar("responsable-agregar");
  ASSERT_TRUE(aparece("selector-de-responsables"));
  pulsar("responsables-fila-Lucía Fernández");
  // The count includes the person just ticked, and agrees with the three assignees expected on the
  // server after saving.
  ASSERT_TRUE(esperarHasta([&] { return textoDe("responsables-cuenta") == "3 de 4"; }));
  tecla(*buscar(raiz(), "selector-de-responsables"), GDK_KEY_Escape);
  // The picker must be gone before the next key is sent, since keys are meant for the page from
  // here on.
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "selector-de-responsables") == nullptr; }));

  tecla(pagina(), GDK_KEY_s, GDK_CONTROL_MASK);
  // Title and assignees are checked on the same copy of the task, so both must have arrived
  // together or earlier.
  ASSERT_TRUE(esperarHasta([&] {
    const Json tarea = enElServidor("c-producto", "t-102");
    return json::text(tarea, "title") == "Revisar los textos del tablero" &&
           json::textList(tarea, "assignees").size() == 3;
  }));
  // Saved: the page is back in reading mode, with the new title.
  EXPECT_TRUE(esperarHasta([&] { return textoDe("tarea-titulo") == "Revisar los textos del tablero"; }));
  EXPECT_FALSE(hayTareaConCambiosSinGuardar());

  // Another member of the group sees the change.
  SessionStore sesion{std::make_unique<MemoryTokenStorage>()};
  // The second member gets a token, session and client of her own, so nothing she reads can come
  // from the first window's memory.
  const std::string token = server_.workspace().issueToken("u-lucia");
  await(sesion.save(token, "u-lucia"));
  ApiClient api{sesion, clock_};
  WorkspaceController::Opciones opciones;
  opciones.repository = std::make_shared<WorkspaceRepository>(api, clock_);
  opciones.deviceToken = token;
  opciones.clock = &clock_;
  opciones.audio = std::make_unique<FakeAudioService>();
  WorkspaceController lucia(std::move(opciones));
  // Loads the workspace from the server after the save; the chat is then selected so that its
  // tasks become the active ones.
  await(lucia.loadFromBackend());
  lucia.selectChat("c-producto");
  bool visto = false;
  for (const Json& tarea : lucia.tareas().activeMilestones())
    visto = visto || (json::text(tarea, "id") == "t-102" && json::text(tarea, "title") == "Revisar los textos del tablero" &&
                      json::list(tarea, "checklist").size() == 1);
  // True if some task matches on all three points at once: its id, the new title and the single
  // subtask.
  EXPECT_TRUE(visto);
  lucia.dispose();
}

TEST_F(PaginaDeTarea, SalirConCambiosSinGuardarPreguntaPrimero) {
  entrar();
  abrirLaPaginaDesdeSuMarca();
  editarTitulo("Otro título");
  // Leaving asks its question on the strength of this flag, so the test waits for the edit to
  // raise it.
  ASSERT_TRUE(esperarHasta([] { return hayTareaConCambiosSinGuardar(); }));

  tecla(pagina(), GDK_KEY_Escape);
  ASSERT_TRUE(aparece("salir-seguir"));
  pulsar("salir-seguir");
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "salir-seguir") == nullptr; }));
  // Choosing to stay closes the question and leaves the page where it was.
  EXPECT_TRUE(buscar(raiz(), "detalle-de-tarea"));

  // Every way of leaving asks the same question: here the workspace's own.
  auto respuesta = watch(confirmarSalidaDeTarea());
  // The confirmation was started with watch and not awaited, because it cannot finish until this
  // test presses one of its buttons.
  ASSERT_TRUE(aparece("salir-descartar"));
  pulsar("salir-descartar");
  ASSERT_TRUE(esperarHasta([&] { return respuesta->done; }));
  // True lets the caller go on leaving. Discarding has also lowered the unsaved flag, so the close
  // button below meets no second question.
  EXPECT_EQ(respuesta->value, true);
  EXPECT_FALSE(hayTareaConCambiosSinGuardar());
  pulsar("ticket-cerrar");
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "detalle-de-tarea") == nullptr; }));
  // The discarded title never reached the server.
  EXPECT_EQ(json::text(enElServidor("c-producto", "t-102"), "title"), "Revisar textos del tablero");
}

TEST_F(PaginaDeTarea, LaFechaSeEligeYDescartarDejaTodoComoEstaba) {
  entrar();
  abrirLaPaginaDesdeSuMarca();
  pulsar("ticket-lapiz");
  // Picking a date is enough to mark the task as changed, even with the title untouched.
  pulsar("hito-manana");
  ASSERT_TRUE(esperarHasta([&] { return textoDe("tarea-estado-guardado") == "Cambios sin guardar"; }));
  pulsar("hito-hora-alternar");
  ASSERT_TRUE(aparece("hito-hora"));
  // Turning the time on starts it at noon.
  EXPECT_EQ(buscarComo<Gtk::Button>(raiz(), "hito-hora")->get_label(), "12:00");
  pulsar("tarea-descartar");
  // Discarding leaves edit mode with the saved deadline.
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "tarea-barra-guardar") == nullptr; }));
  // The task had no deadline on the server, so the date and time picked above are gone from the
  // page.
  EXPECT_EQ(textoDe("ticket-fecha"), "Sin límite");
  EXPECT_FALSE(hayTareaConCambiosSinGuardar());
}

TEST_F(PaginaDeTarea, UnaColumnaBajo760YDosDesde760) {
  // Starts wide, where the data sits in a side column; the narrow layout shows it under another
  // name, so each layout is told by what is present and what is missing.
  entrar(1280);
  abrirLaPaginaDesdeSuMarca();
  EXPECT_TRUE(aparece("ticket-dos-columnas"));
  EXPECT_TRUE(aparece("ticket-lateral"));
  EXPECT_EQ(buscar(raiz(), "ticket-datos"), nullptr);
  // The first number is the width and the second the height: 700 falls below the limit of 760 in
  // the test's name, and 1000 further down goes back above it.
  ventana_.redimensionar(700, 760);
  EXPECT_TRUE(aparece("ticket-una-columna"));
  EXPECT_TRUE(aparece("ticket-datos"));
  EXPECT_EQ(buscar(raiz(), "ticket-lateral"), nullptr);
  ventana_.redimensionar(1000, 760);
  EXPECT_TRUE(aparece("ticket-dos-columnas"));
}

TEST_F(PaginaDeTarea, CompletarYReabrir) {
  entrar();
  abrirLaPaginaDesdeSuMarca();
  pulsar("hito-completar");
  // Completing a task closes its page without further steps, so the result is looked for on the
  // server.
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "detalle-de-tarea") == nullptr; }));
  ASSERT_TRUE(esperarHasta([&] { return json::text(enElServidor("c-producto", "t-102"), "resolution") == "completed"; }));
  // Opened by its id this time, without going through the mark on the message.
  vista_->abrirTareaEnSuPagina("t-102");
  ASSERT_TRUE(aparece("detalle-de-tarea"));
  ASSERT_TRUE(esperarHasta([&] {
    // Looked up again on each try, with a null check, because the button may not be there yet; the
    // same name serves for completing and reopening.
    auto* boton = buscarComo<Gtk::Button>(raiz(), "hito-completar");
    return boton && boton->get_label() == "Reabrir tarea";
  }));
  pulsar("hito-completar");
  EXPECT_TRUE(esperarHasta([&] { return json::text(enElServidor("c-producto", "t-102"), "resolution").empty(); }));
}

TEST_F(PaginaDeTarea, UnaPreguntaSeResponde) {
  entrar();
  abrirChat("c-soporte");
  vista_->abrirTareaEnSuPagina("t-202");
  ASSERT_TRUE(aparece("pregunta-campo-respuesta"));
  // With no answer written yet, the button is disabled.
  EXPECT_FALSE(buscar(raiz(), "pregunta-responder")->get_sensitive());
  buscarComo<CampoDeVariasLineas>(raiz(), "pregunta-campo-respuesta")->ponerTexto("Sí, desde el menú del chat.");
  pulsar("pregunta-responder");
  ASSERT_TRUE(esperarHasta([&] {
    // The answer is stored as an object inside the task, with the words under "text".
    return json::text(json::map(enElServidor("c-soporte", "t-202"), "answer"), "text") == "Sí, desde el menú del chat.";
  }));
  EXPECT_TRUE(aparece("pregunta-respuesta"));
}

TEST_F(PaginaDeTarea, UnaTareaDelChatPropioNoNombraChatYSoloOfreceAlUsuario) {
  (*server_.workspace().chat("c-notas"))["milestones"] = Json::array(
      {{{"id", "t-propia"}, {"title", "Comprar el regalo"}, {"status", "active"}, {"workflowState", "active"},
        {"assignees", Json::array()}}});
  // The task was placed in the server's store just above, before entering, so the workspace finds
  // it when it loads.
  entrar();
  abrirChat("c-notas");
  vista_->abrirTareaEnSuPagina("t-propia");
  ASSERT_TRUE(aparece("detalle-de-tarea"));
  ASSERT_TRUE(esperarHasta([&] { return textoDe("tarea-titulo") == "Comprar el regalo"; }));
  // If a team is named after all, its text is printed with the failure.
  EXPECT_EQ(buscar(raiz(), "ticket-equipo"), nullptr) << textoDe("ticket-equipo");
  pulsar("ticket-lapiz");
  pulsar("responsable-agregar");
  ASSERT_TRUE(aparece("selector-de-responsables"));
  // Ana Torres is the user here, so hers is the row expected, while a member of other chats gets
  // none.
  EXPECT_NE(buscar(raiz(), "responsables-fila-Ana Torres"), nullptr);
  EXPECT_EQ(contar(raiz(), "responsables-fila-Lucía Fernández"), 0);
}

}  // namespace
}  // namespace zavilo::testing
