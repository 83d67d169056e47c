// The task sheet opened from its entry points against the fake server: a
// new task from the chat header in a group and in a private chat, a message
// made a task, a creation the server refuses and its retry, photos that fail
// to upload and their retry on the same task, the discard question, the
// compact form, and the team-request form's answer.

#include "widgets/flujos_de_personas/flujos_de_prueba.h"

#include <fstream>

#include <gtkmm/entry.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "core/desktop/portapapeles.h"
#include "core/widgets/toaster.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_sheet.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"
#include "support/task_outcome.h"

namespace zavilo::testing {
namespace {

// A clipboard holding a picture and no text.
struct PortapapelesConFoto : Portapapeles {
  void setText(const std::string&) override {}
  Task<std::optional<std::string>> readText() override { co_return std::nullopt; }
  // The length is given outright: eight bytes before "foto" plus its four make 12.
  Task<std::optional<std::string>> readImage() override { co_return std::string("\x89PNG\r\n\x1a\nfoto", 12); }
};

// Drives the task sheet by its widgets' names and then checks what reached the fake server. Tests
// may replace two process-wide hooks, the file chooser and the clipboard, which the destructor
// restores before the base class takes the flows down.
class MensajeAHito : public FlujosDePrueba {
 protected:
  ~MensajeAHito() override {
    elegirArchivo() = elegirOriginal_;
    // A test registers the address of a local clipboard, so the registration must not last into
    // the next test.
    usarPortapapeles(nullptr);
  }

  // Replaces whatever the title held. The sheet must already be on view, since the field is used
  // without a null check.
  void escribirTitulo(const std::string& texto) {
    buscarComo<Gtk::TextView>(raiz(), "hito-titulo-texto")->get_buffer()->set_text(texto);
  }
  // Activating the entry does what Enter does, and each call adds one row. Rows are numbered from
  // 0, so after two calls the last is "nueva-subtarea-texto-1".
  void agregarSubtarea(const std::string& texto) {
    auto* campo = buscarComo<Gtk::Entry>(raiz(), "nueva-subtarea-campo");
    campo->set_text(texto);
    campo->activate();
  }
  // As a keyboard user reaches it: focused (which scrolls it into view), then clicked.
  bool elegir(std::string_view nombre) {
    if (!aparece(nombre)) return false;
    Gtk::Widget* control = buscar(raiz(), nombre);
    control->grab_focus();
    asentar();
    alaVista(*control);
    return pulsar(nombre);
  }
  // Scrolls the sheet until `control` is in view, as a person does before
  // clicking it: a click goes to what shows at its point.
  void alaVista(Gtk::Widget& control) {
    Gtk::ScrolledWindow* desplazable = nullptr;
    for (Gtk::Widget* w = control.get_parent(); w && !desplazable; w = w->get_parent())
      desplazable = dynamic_cast<Gtk::ScrolledWindow*>(w);
    // A control with no scrolled ancestor is left where it is.
    if (!desplazable || !desplazable->get_child()) return;
    int x = 0, y = 0;
    if (!control.translate_coordinates(*desplazable->get_child(), 0, 0, x, y)) return;
    const auto ajuste = desplazable->get_vadjustment();
    const double alto = control.get_allocated_height();
    if (y < ajuste->get_value() || y + alto > ajuste->get_value() + ajuste->get_page_size())
      ajuste->set_value(std::max(0.0, y + alto / 2 - ajuste->get_page_size() / 2));
    asentar();
  }
  // A missing row and an empty one both read as "", so this can be polled while rows are being
  // added, moved or removed.
  std::string textoDeSubtarea(int indice) {
    auto* campo = buscarComo<Gtk::Entry>(raiz(), "nueva-subtarea-texto-" + std::to_string(indice));
    return campo ? campo->get_text().raw() : "";
  }
  // Answers for this moment, without waiting; a sheet that is not on view counts as not creatable.
  bool creable() { return buscar(raiz(), "hito-crear") && buscar(raiz(), "hito-crear")->get_sensitive(); }
  // The chat is part of the path, so finding a request here also proves which chat the task was
  // sent to.
  const fake::FakeRequest* alta(const std::string& chatId) {
    return server_.lastRequest("POST", "/api/chats/" + chatId + "/milestones");
  }
  // Waits for the message, since a chat's messages can arrive after the chat itself. The result is
  // a copy, so later changes in the controller do not touch it. It is null when the wait runs out,
  // and the last match wins if a text is repeated.
  Json mensajeDe(const std::string& chatId, const std::string& texto) {
    Json encontrado;
    esperarHasta([&] {
      for (const Json* chat : controller().chatsEnOrden()) {
        if (json::text(*chat, "id") != chatId) continue;
        for (const Json& m : json::list(*chat, "messages"))
          if (json::text(m, "text") == texto) encontrado = m;
      }
      return !encontrado.is_null();
    });
    return encontrado;
  }
  // The chat is selected first because nuevaTareaParaUnGrupo() is given no id: the sheet's
  // destination follows from the active chat.
  void abrirHojaDesdeLaCabecera(const std::string& chatId) {
    navegacion().handleChatSelected(chatId);
    personas().nuevaTareaParaUnGrupo();
    ASSERT_TRUE(aparece("hito-crear"));
  }
  // The file chooser answers files of these names in turn.
  void elegirFotos(std::vector<std::string> nombres) {
    // Shared with the chooser's closure, which outlives this call. Each choice takes the first
    // path left; once they run out the chooser answers nothing.
    auto cola = std::make_shared<std::vector<std::string>>();
    for (const std::string& nombre : nombres) {
      const auto path = dir_ / nombre;
      // The files really exist in the test's own directory, but hold plain text in place of a
      // picture, whatever their extension.
      std::ofstream(path, std::ios::binary) << "bytes de " << nombre;
      cola->push_back(path.string());
    }
    elegirArchivo() = [cola](FiltroDeArchivos) -> Task<std::optional<ArchivoAdjunto>> {
      if (cola->empty()) co_return std::nullopt;
      const std::string path = cola->front();
      cola->erase(cola->begin());
      co_return archivoEn(path);
    };
  }

  // Copied while the fixture is built, before a test body can replace the chooser.
  ElegirArchivo elegirOriginal_ = elegirArchivo();
};

TEST_F(MensajeAHito, DesdeLaCabeceraDeUnGrupoSeEligeElGrupoYSeCreaConTodo) {
  conectado();
  abrirHojaDesdeLaCabecera("c-producto");
  ASSERT_TRUE(aparece("dialogo-mensaje-a-hito"));
  activarVentana(raiz());
  // The dialog opens with the title's field focused.
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "hito-titulo-texto")->is_focus(); }));
  EXPECT_EQ(textoDe("hito-ayuda"), "Elegí el grupo. La tarea va al tablero de ese grupo, en Pendiente.");
  EXPECT_EQ(interactivosSinNombre(*buscar(raiz(), "dialogo-mensaje-a-hito")), std::vector<std::string>{});
  // Nothing is preset with several groups.
  escribirTitulo("  Llamar al cliente  ");
  // The title is already written, so the group still to be chosen is what keeps the button off.
  EXPECT_FALSE(creable());
  ASSERT_TRUE(elegir("hito-destino-grupo-c-soporte"));
  ASSERT_TRUE(esperarHasta([&] { return creable(); }));
  agregarSubtarea("Buscar el teléfono");
  agregarSubtarea("Llamar");
  // Index 1 is the second subtask: with both rows in place, the sheet has its final set of rows
  // before the date is clicked.
  ASSERT_TRUE(aparece("nueva-subtarea-texto-1"));
  ASSERT_TRUE(elegir("hito-fecha-Hoy"));
  // On a loaded machine the click may come while the sheet lays itself out
  // again after the subtasks and miss the chip: what is tested is the date
  // the chosen chip sends.
  auto hoyElegido = [&] {
    Gtk::Widget* chip = buscar(raiz(), "hito-fecha-Hoy");
    return chip && chip->get_accessible()->get_description() == "Seleccionado";
  };
  // Choosing it again keeps it chosen, so a missed click is simply given again.
  for (int vez = 0; vez < 5 && !esperarHasta(hoyElegido, std::chrono::seconds(2)); ++vez)
    ASSERT_TRUE(elegir("hito-fecha-Hoy"));
  // The loop also ends after five failed waits of two seconds, so leaving it does not by itself
  // mean the chip was chosen.
  ASSERT_TRUE(hoyElegido());
  ASSERT_TRUE(elegir("hito-yo-me-encargo"));
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(hayToast("Tarea creada"));
  // The sheet was opened from c-producto, yet the request must go to the group picked in it.
  const fake::FakeRequest* pedido = alta("c-soporte");
  ASSERT_NE(pedido, nullptr);
  // The blanks typed around the title are gone from what is sent.
  EXPECT_EQ(json::text(pedido->json, "title"), "Llamar al cliente");
  EXPECT_EQ(json::textList(pedido->json, "subtasks"), (std::vector<std::string>{"Buscar el teléfono", "Llamar"}));
  EXPECT_EQ(json::textList(pedido->json, "assignees"), std::vector<std::string>{controller().profileName});
  // "Hoy" goes as the date it meant.
  EXPECT_EQ(json::text(pedido->json, "dueDate"), diaYMesLabel(clock_.nowMs(), clock_.nowMs()));
  // The header's task comes from no message, so the request names no origin.
  EXPECT_FALSE(pedido->json.contains("fromMessageId"));
  // The toast's action leads to the task's group, so the active chat changes from c-producto to
  // c-soporte.
  ASSERT_TRUE(pulsar("toast-accion"));
  EXPECT_TRUE(esperarHasta([&] { return controller().activeChatId == "c-soporte"; }));
}

TEST_F(MensajeAHito, EnUnChatPrivadoQuedaEntreLosDos) {
  conectado();
  abrirHojaDesdeLaCabecera("c-martin");
  // In a private chat the destination is a name already set, with no group to pick before
  // creating.
  EXPECT_EQ(textoDe("hito-destino-nombre"), "Martín Gómez");
  EXPECT_TRUE(textoDe("hito-ayuda").starts_with("Queda entre vos y Martín Gómez"));
  // Both people start assigned: me as "Yo me encargo", the other as a chip.
  EXPECT_TRUE(aparece("hito-responsable-Martín Gómez"));
  escribirTitulo("Enviar presupuesto");
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(hayToast("Tarea creada"));
  EXPECT_TRUE(muestra("Quedó entre vos y Martín Gómez"));
  EXPECT_EQ(buscar(raiz(), "toast-accion"), nullptr);
  const fake::FakeRequest* pedido = alta("c-martin");
  ASSERT_NE(pedido, nullptr);
  // Nobody was picked by hand: the two are the ones the sheet started with.
  EXPECT_EQ(json::textList(pedido->json, "assignees").size(), 2u);
}

TEST_F(MensajeAHito, UnMensajeHechoTareaLlevaSuOrigenYQuedaMarcado) {
  conectado();
  navegacion().handleChatSelected("c-producto");
  // The text must match a message the fake server holds, letter for letter.
  const Json mensaje = mensajeDe("c-producto", "Subí los textos nuevos al tablero, ya pueden revisarlos.");
  ASSERT_FALSE(mensaje.is_null());
  // The conversion is left running rather than awaited: it needs the sheet that the following
  // lines fill in and send.
  spawn(convertirMensajeEnHito(raiz(), controller(), mensaje, [](const std::string&) {}), "[prueba] ");
  ASSERT_TRUE(aparece("hito-crear"));
  EXPECT_EQ(buscarComo<Gtk::TextView>(raiz(), "hito-titulo-texto")->get_buffer()->get_text(),
            "Subí los textos nuevos al tablero, ya pueden revisarlos.");
  // Ctrl+Enter creates once, however often pressed.
  tecla(*buscar(raiz(), "hito-titulo-texto"), GDK_KEY_Return, GDK_CONTROL_MASK);
  // The second press goes to the root, which is there whether or not the first one has closed the
  // sheet.
  tecla(raiz(), GDK_KEY_Return, GDK_CONTROL_MASK);
  ASSERT_TRUE(hayToast("Tarea creada"));
  EXPECT_EQ(pedidos("POST", "/api/chats/c-producto/milestones"), 1u);
  EXPECT_EQ(json::text(alta("c-producto")->json, "fromMessageId"), json::text(mensaje, "id"));
  // The id sent as the task's origin must also be in the controller's own set, without loading the
  // workspace again.
  EXPECT_TRUE(controller().tareas().messageIdsConHito().contains(json::text(mensaje, "id")));
  // Again: it is a task already.
  spawn(convertirMensajeEnHito(raiz(), controller(), mensajeDe("c-producto", json::text(mensaje, "text")),
                               [](const std::string&) {}),
        "[prueba] ");
  EXPECT_TRUE(hayToast("Este mensaje ya es una tarea"));
}

TEST_F(MensajeAHito, UnaCreacionRechazadaSeReintentaSinDuplicar) {
  conectado();
  // The test relies on this fault being spent on the first creation, so that the retry gets
  // through.
  server_.addFault("POST", "/api/chats/c-soporte/milestones", fake::Fault::failWith(500, "caído"));
  abrirHojaDesdeLaCabecera("c-producto");
  ASSERT_TRUE(elegir("hito-destino-grupo-c-soporte"));
  escribirTitulo("Revisar textos");
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(hayToast("No se pudo crear la tarea"));
  EXPECT_TRUE(muestra("Revisá la conexión."));
  ASSERT_TRUE(pulsar("toast-accion"));
  ASSERT_TRUE(hayToast("Tarea creada"));
  // Counted among the tasks the server keeps rather than among requests, since the refused attempt
  // and its retry are two requests for one task.
  std::size_t conEseTitulo = 0;
  for (const Json& t : json::list(*server_.workspace().chat("c-soporte"), "milestones"))
    if (json::text(t, "title") == "Revisar textos") ++conEseTitulo;
  EXPECT_EQ(conEseTitulo, 1u);
}

TEST_F(MensajeAHito, UnaFotoQueNoSubioSeReintentaEnLaMismaTarea) {
  conectado();
  // Two names for the two presses of the add button below; a third press would get no file.
  elegirFotos({"uno.png", "dos.jpg"});
  server_.addFault("POST", "/api/upload", fake::Fault::failWith(500, "sin lugar"));
  abrirHojaDesdeLaCabecera("c-martin");
  escribirTitulo("Con fotos");
  ASSERT_TRUE(elegir("hito-agregar-foto"));
  ASSERT_TRUE(aparece("hito-foto-0"));
  ASSERT_TRUE(elegir("hito-agregar-foto"));
  ASSERT_TRUE(aparece("hito-foto-1"));
  EXPECT_TRUE(muestra("Fotos · 2"));
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(hayToast("No se pudo subir una foto"));
  EXPECT_TRUE(muestra("La tarea se creó. Agregalas desde su detalle."));
  // Taken after the failure as the base for the retry: two uploads so far, one of them refused.
  // Retrying sends just the missing photo, which makes three.
  const std::size_t subidas = pedidos("POST", "/api/upload");
  EXPECT_EQ(subidas, 2u);
  ASSERT_TRUE(pulsar("toast-accion"));
  ASSERT_TRUE(hayToast("Tarea creada"));
  EXPECT_EQ(pedidos("POST", "/api/upload"), subidas + 1);
  // The retry works on the task already created, so no second creation goes out.
  EXPECT_EQ(pedidos("POST", "/api/chats/c-martin/milestones"), 1u);
  const Json& tareas = json::list(*server_.workspace().chat("c-martin"), "milestones");
  ASSERT_FALSE(tareas.empty());
  // The new task is the last in the chat's list, and it must end up with both photos: the one that
  // went up at first and the retried one.
  EXPECT_EQ(json::list(tareas.back(), "attachments").size(), 2u);
}

TEST_F(MensajeAHito, CerrarConCambiosPreguntaYCancelarNo) {
  conectado();
  abrirHojaDesdeLaCabecera("c-martin");
  escribirTitulo("Algo");
  ASSERT_TRUE(pulsar("hito-cerrar"));
  ASSERT_TRUE(muestra("¿Descartar la tarea?"));
  // Found by its accessible name, as the question's buttons are not looked up by widget name here.
  ASSERT_TRUE(pulsarCuandoEste([&] { return controlLlamado(raiz(), "Seguir creando"); }));
  ASSERT_TRUE(esperarHasta([&] { return !muestra("¿Descartar la tarea?"); }));
  EXPECT_NE(buscar(raiz(), "hito-crear"), nullptr);
  // The title is still unsaved, as it was for the close button, but this way out drops it without
  // asking.
  ASSERT_TRUE(pulsar("hito-cancelar"));
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "hito-crear") == nullptr; }));
  EXPECT_FALSE(muestra("¿Descartar la tarea?"));
}

TEST_F(MensajeAHito, EnUnaVentanaAngostaEsUnaHojaQueNoEnfocaUnTituloSugerido) {
  conectado();
  ventana_.redimensionar(560, 760);
  // The form depends on the width, so the new size must be in effect before the sheet opens; the
  // resize takes hold when the window is next laid out.
  ASSERT_TRUE(esperarHasta([&] { return raiz().get_allocated_width() == 560; }));
  navegacion().handleChatSelected("c-producto");
  const Json mensaje = mensajeDe("c-producto", "Subí los textos nuevos al tablero, ya pueden revisarlos.");
  spawn(convertirMensajeEnHito(raiz(), controller(), mensaje, {}), "[prueba] ");
  ASSERT_TRUE(aparece("hoja-mensaje-a-hito"));
  EXPECT_FALSE(buscar(raiz(), "hito-titulo-texto")->is_focus());
  // Moving it to another group names that group's column and people.
  ASSERT_TRUE(elegir("hito-destino"));
  ASSERT_TRUE(elegir("hito-destino-grupo-c-soporte"));
  EXPECT_EQ(textoDe("hito-ayuda"), "Va al Tablero del grupo Soporte, en Pendiente.");
  // The kind changes the title's label and also travels in the request, as "question".
  ASSERT_TRUE(elegir("ticket-tipo-pregunta"));
  EXPECT_EQ(textoDe("hito-titulo-etiqueta"), "Tu pregunta");
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(hayToast("Tarea creada"));
  const fake::FakeRequest* pedido = alta("c-soporte");
  ASSERT_NE(pedido, nullptr);
  // The task goes to a group other than the message's, so the id is sent as copyFromMessageId. In
  // the message's own chat it goes as fromMessageId.
  EXPECT_EQ(json::text(pedido->json, "copyFromMessageId"), json::text(mensaje, "id"));
  EXPECT_EQ(json::text(pedido->json, "kind"), "question");
}

TEST_F(MensajeAHito, UnaColumnaDelTableroMovidaAOtroGrupoSoloGuardaElEstado) {
  conectado();
  // Watched rather than spawned because its answer is checked too: true once the task is created.
  auto creada = watch(crearTareaEnTableroDeGrupo(raiz(), "c-producto", "Diseño", controller(),
                                                 std::string("lab-diseno"), TaskWorkflow::active));
  ASSERT_TRUE(aparece("hito-crear"));
  EXPECT_EQ(textoDe("hito-ayuda"), "Va al Tablero del grupo Equipo de producto, en Diseño.");
  ASSERT_TRUE(elegir("hito-destino"));
  ASSERT_TRUE(elegir("hito-destino-grupo-c-soporte"));
  // The "Diseño" column belongs to the first group. Moved to Soporte, the task keeps just its
  // active state, and the help text names that state's column.
  EXPECT_EQ(textoDe("hito-ayuda"), "Va al Tablero del grupo Soporte, en Activa.");
  escribirTitulo("Cambiar el texto del correo");
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(esperarHasta([&] { return creada->done; }));
  EXPECT_EQ(creada->value, true);
  ASSERT_TRUE(hayToast("Tarea creada"));
  // Stays null if no task has the title, which the is_object() check turns into a failure before
  // its fields are read.
  Json tarea;
  for (const Json& t : json::list(*server_.workspace().chat("c-soporte"), "milestones"))
    if (json::text(t, "title") == "Cambiar el texto del correo") tarea = t;
  ASSERT_TRUE(tarea.is_object());
  EXPECT_EQ(json::text(tarea, "workflowState"), "active");
  EXPECT_NE(json::text(tarea, "labelId"), "lab-diseno");
}

TEST_F(MensajeAHito, EnMiTableroUnaTareaPropiaRefrescaYNoOfreceTablero) {
  conectado();
  // The callback holds this by reference, so the counter has to outlive the flow's use of it.
  int refrescos = 0;
  spawn(crearTareaDesdeMiTablero(raiz(), [&refrescos] { ++refrescos; }, controller(), [](const std::string&) {},
                                 false, true, TaskWorkflow::pending),
        "[prueba] ");
  ASSERT_TRUE(aparece("destino-personal"));
  EXPECT_TRUE(aparece("hito-solo-vos"));
  escribirTitulo("Pagar la luz");
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(hayToast("Tarea creada"));
  EXPECT_TRUE(muestra("Ya está en Mi tablero"));
  // No action is offered even though the flow was given a callback for opening a chat: a personal
  // task has no group board to open.
  EXPECT_EQ(buscar(raiz(), "toast-accion"), nullptr);
  EXPECT_EQ(refrescos, 1);
}

TEST_F(MensajeAHito, LasSubtareasSeOrdenanArrastrandoOConLasFlechas) {
  conectado();
  abrirHojaDesdeLaCabecera("c-martin");
  agregarSubtarea("a");
  // One row cannot be dragged.
  ASSERT_TRUE(aparece("nueva-subtarea-asa-0"));
  // The arrow keys need the handle focused, so a single row cannot be moved from the keyboard
  // either.
  EXPECT_FALSE(buscar(raiz(), "nueva-subtarea-asa-0")->get_can_focus());
  agregarSubtarea("b");
  agregarSubtarea("c");
  ASSERT_TRUE(aparece("nueva-subtarea-texto-2"));
  // Adding a row leaves the focus in the entry field, so several subtasks can be typed in a row.
  EXPECT_TRUE(buscar(raiz(), "nueva-subtarea-campo")->is_focus());
  EXPECT_TRUE(muestra("Subtareas · 3"));
  Gtk::Widget* asa = buscar(raiz(), "nueva-subtarea-asa-0");
  ASSERT_TRUE(esperarVisible(*asa));
  // Dragging by one row's height moves the row one place: a, b, c becomes b, a, c. The handle must
  // be laid out first, or there is no height to read.
  const int alto = asa->get_parent()->get_allocated_height();
  arrastrarEn(*asa, asa->get_allocated_width() / 2.0, asa->get_allocated_height() / 2.0, 0, alto, 6);
  ASSERT_TRUE(esperarHasta([&] { return textoDeSubtarea(0) == "b"; }));
  EXPECT_EQ(textoDeSubtarea(1), "a");
  EXPECT_EQ(textoDeSubtarea(2), "c");
  // The moved row keeps its handle focused: the arrows move it on.
  Gtk::Widget* movida = buscar(raiz(), "nueva-subtarea-asa-2");
  ASSERT_NE(movida, nullptr);
  // The third row holds c, and Up swaps it with the row above: b, a, c becomes b, c, a.
  movida->grab_focus();
  tecla(*movida, GDK_KEY_Up);
  ASSERT_TRUE(esperarHasta([&] { return textoDeSubtarea(1) == "c"; }));
  EXPECT_EQ(textoDeSubtarea(2), "a");
  // Removing the first row, b, renumbers the rest: c becomes row 0 and a row 1, which is the order
  // the request must carry.
  ASSERT_TRUE(pulsar("nueva-subtarea-quitar-0"));
  ASSERT_TRUE(esperarHasta([&] { return textoDeSubtarea(0) == "c"; }));
  escribirTitulo("Ordenadas");
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(hayToast("Tarea creada"));
  EXPECT_EQ(json::textList(alta("c-martin")->json, "subtasks"), (std::vector<std::string>{"c", "a"}));
}

TEST_F(MensajeAHito, UnaImagenPegadaEnLaDescripcionSeSumaALasFotos) {
  conectado();
  PortapapelesConFoto conFoto;
  // Registered by address, so conFoto must stay alive while the paste is being read.
  usarPortapapeles(&conFoto);
  abrirHojaDesdeLaCabecera("c-martin");
  Gtk::Widget* descripcion = buscar(raiz(), "hito-descripcion-texto");
  ASSERT_NE(descripcion, nullptr);
  activarVentana(*descripcion);
  descripcion->grab_focus();
  tecla(*descripcion, GDK_KEY_v, GDK_CONTROL_MASK);
  // The clipboard is read by a task, so the photo may appear some time after the key press.
  EXPECT_TRUE(esperarHasta([&] { return muestra("Fotos · 1"); }));
  EXPECT_TRUE(aparece("hito-foto-0"));
}

TEST_F(MensajeAHito, ElPedidoAOtroEquipoEligePersonaYEquipo) {
  conectado();
  TareaParaEquipo pedido;
  // Diego is in both teams, so choosing him leaves the team open, and the second team has no chat.
  // Both facts matter to the checks below.
  pedido.equipos = {{"e-sop", "Soporte", "#FF9800", "c-soporte", {{"u-diego", "Diego Herrera"}}, false},
                    {"e-dis", "Diseño", "#7C4DFF", std::nullopt, {{"u-diego", "Diego Herrera"}, {"u-sofia", "Sofía"}},
                     false}};
  pedido.chatId = "c-producto";
  OpcionesDeMensajeAHito opciones;
  opciones.tituloDeLaHoja = "Pedir a otro equipo";
  opciones.paraEquipo = pedido;
  // Opens the form by itself, with no creation behind it: the checks read the answer it returns,
  // not a request on the server.
  auto resultado = watch(mostrarMensajeAHito(raiz(), opciones, clock_));
  ASSERT_TRUE(aparece("hoja-tarea-para-equipo"));
  // The first team in the list is the one the form starts with.
  EXPECT_EQ(textoDe("hito-crear-texto"), "Crear tarea para Soporte");
  ASSERT_TRUE(elegir("tarea-para-persona"));
  ASSERT_TRUE(elegir("tarea-persona-selector"));
  ASSERT_TRUE(elegir("tarea-persona-u-diego"));
  // Choosing a person who is in two teams brings up the choice between them.
  ASSERT_TRUE(aparece("tarea-persona-equipo-e-dis"));
  ASSERT_TRUE(elegir("tarea-persona-equipo-e-dis"));
  escribirTitulo("Revisar el logo");
  EXPECT_TRUE(muestra("queda asignada a Diego Herrera y anotado que la pediste vos"));
  ASSERT_TRUE(pulsar("hito-crear"));
  ASSERT_TRUE(esperarHasta([&] { return resultado->done; }));
  // Two levels: the outer value is there once the task has returned, the inner one when the form
  // was sent with data.
  ASSERT_TRUE(resultado->value && *resultado->value);
  const DatosDeHito& datos = **resultado->value;
  EXPECT_EQ(datos.titulo, "Revisar el logo");
  EXPECT_EQ(datos.equipo->id, "e-dis");
  EXPECT_EQ(datos.persona->userId, "u-diego");
  EXPECT_EQ(datos.responsables, std::vector<std::string>{"Diego Herrera"});
  // A request to a team names the team and the person, and leaves the group destination empty.
  EXPECT_EQ(datos.destino.id, "");
}

}  // namespace
}  // namespace zavilo::testing
