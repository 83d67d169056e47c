/*
 * Exercises the actions on polls, events, contacts and locations, using messages already in the
 * chats c-producto and c-martin or one the test sends. The fixture swaps the global file opener
 * and link opener for recorders, so nothing opens on the desktop. Each test calls preparar, takes
 * a message with deChat or from the controller, runs an action and checks the server's requests,
 * the recorders, the toast or the sheets. The actions open their sheets and forms through
 * callbacks, which a test fills with a recorder or with the real widget.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_estructuradas.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <filesystem>

#include "compositor_fixture.h"
#include "core/utils/links.h"
#include "features/multimedia/services/apertura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/asistencia_sheet.h"
#include "features/workspace/presentation/widgets/formularios/crear_evento_screen.h"
#include "features/workspace/presentation/widgets/dialogos/ver_votos_sheet.h"
#include "fake_server/realtime_events.h"

namespace zavilo::testing {
namespace {

using contenidos::AccionDeEvento;

// Two global hooks are changed for the length of a test and put back at the end, so tests that run
// later in the same process are not affected.
class AccionesEstructuradasTest : public CompositorTest {
 protected:
  // The opener is copied in the initializer list, before the body replaces one of its functions.
  // The destructor and the test of the real writer both need that copy.
  AccionesEstructuradasTest() : abrirAntes_(AbrirArchivo::actual()) {
    // Keeps the bytes, the file name and the key in memory and reports success, so the action
    // behaves as if a program had opened the file.
    AbrirArchivo::actual().abrirBytes = [this](const BytesDeArchivo& bytes, const std::string& nombre,
                                               const std::string& clave) {
      abiertos_.push_back({std::string(bytes.begin(), bytes.end()), nombre, clave});
      return ResultadoDeApertura::abierto;
    };
    ponerAbridorDeLinks([this](const std::string& url) { links_.push_back(url); });
  }
  // The actions go first, then the hooks are taken back. Both hooks capture this, so they must not
  // outlive the fixture.
  ~AccionesEstructuradasTest() override {
    acciones_.reset();
    AbrirArchivo::actual() = abrirAntes_;
    ponerAbridorDeLinks(nullptr);
  }
  // Mounts the chat before building the actions, which need its controller and composer. acciones_
  // is null until then.
  AccionesEstructuradas& preparar(const std::string& chatId) {
    montar(chatId);
    acciones_ = std::make_unique<AccionesEstructuradas>(*controller_, *compositor_);
    return *acciones_;
  }
  // Returns a copy of the first message of that type in the chat, so a test can edit it without
  // touching the controller's data. When there is none it records a failure and gives an empty
  // object, and the test goes on.
  Json deChat(const std::string& chatId, const std::string& tipo) {
    for (const Json* chat : controller_->chatsEnOrden())
      if (json::text(*chat, "id") == chatId)
        for (const Json& m : json::list(*chat, "messages"))
          if (json::text(m, "type") == tipo) return m;
    ADD_FAILURE() << "sin " << tipo;
    return Json::object();
  }

  struct Abierto {
    std::string bytes, nombre, clave;
  };
  AbrirArchivo abrirAntes_;
  std::vector<Abierto> abiertos_;
  std::vector<std::string> links_;
  std::unique_ptr<AccionesEstructuradas> acciones_;
};

TEST_F(AccionesEstructuradasTest, UnVotoRechazadoAvisa) {
  preparar("c-producto");
  const std::string id = json::text(deChat("c-producto", "poll"), "id");
  const std::string ruta = "/api/chats/c-producto/messages/" + id + "/poll/vote";
  // The fault is tied to this poll's vote path, so the vote gets a 500 while the rest of the chat
  // works as usual.
  server.addFault("POST", ruta, fake::Fault::failWith(500, "caído"));
  correr(acciones_->votarEncuesta(id, "op-2"));
  EXPECT_EQ(toast(), "No se pudo registrar el voto | Revisá la conexión y probá de nuevo.");
}

TEST_F(AccionesEstructuradasTest, ResponderYCancelarUnEvento) {
  preparar("c-producto");
  const Json evento = deChat("c-producto", "event");
  const std::string id = json::text(evento, "id");
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::talVez));
  ASSERT_TRUE(esperar([&] { return server.lastRequest("POST", "/api/chats/c-producto/messages/" + id + "/event/rsvp"); }));

  // The event's own path, without the rsvp ending used for an answer; declining the dialog must
  // leave no PATCH on it.
  const std::string cambio = "/api/chats/c-producto/messages/" + id + "/event";
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::cancelar));
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-cancelar-evento"); }));
  elegir("cancelar-evento-no");
  // Has to come before the confirmed round below, because lastRequest looks at the whole history.
  EXPECT_EQ(server.lastRequest("PATCH", cambio), nullptr);

  // Someone else's event: the refusal comes back as an error toast.
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::cancelar));
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-cancelar-evento"); }));
  elegir("cancelar-evento-si");
  // Rules out only the text the helper gives when no toast is shown, so the exact wording of the
  // refusal is left open.
  EXPECT_NE(toast(), "(sin toast)");
}

TEST_F(AccionesEstructuradasTest, LaAsistenciaDeUnEventoPendienteNoDejaResponder) {
  preparar("c-producto");
  Json evento = deChat("c-producto", "event");
  std::optional<AccionesEstructuradas::Asistencia> abierta;
  // Replaces the sheet with a coroutine that keeps its data and ends at once, so the flags can be
  // read without any widget.
  acciones_->mostrarAsistencia = [&](AccionesEstructuradas::Asistencia a) -> Task<> {
    abierta = std::move(a);
    co_return;
  };
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::verAsistencia));
  ASSERT_TRUE(abierta.has_value());
  EXPECT_TRUE(abierta->puedeResponder);
  // evento is a function and not a stored value: the sheet calls it to read the event.
  EXPECT_TRUE(abierta->evento().has_value());
  // Edits only the test's copy. A pending event still opens its attendance, but without the option
  // to answer.
  evento["status"] = "pending";
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::verAsistencia));
  // The second call overwrote abierta, so this reads the pending event's data.
  EXPECT_FALSE(abierta->puedeResponder);
}

TEST_F(AccionesEstructuradasTest, AlCalendarioConElIdOConElInicio) {
  preparar("c-producto");
  Json evento = deChat("c-producto", "event");
  acciones_->agregarEventoAlCalendario(evento);
  ASSERT_EQ(abiertos_.size(), 1u);
  EXPECT_EQ(abiertos_[0].clave, "calendario");
  EXPECT_EQ(abiertos_[0].nombre, "Demo con clientes.ics");
  // The calendar entry is identified by the message id when there is one.
  EXPECT_NE(abiertos_[0].bytes.find("UID:" + json::text(evento, "id") + "@zavilo"), std::string::npos);
  // Without an id the UID is built from the event's start, as the next file must show.
  evento.erase("id");
  acciones_->agregarEventoAlCalendario(evento);
  ASSERT_EQ(abiertos_.size(), 2u);
  EXPECT_NE(abiertos_[1].bytes.find("UID:" + std::to_string(Evento::deMensaje(evento)->startsAt) + "@zavilo"),
            std::string::npos);
}

// The real writer: the file lands in a private folder, readable by a
// calendar reader; a desktop without a calendar program gets the toast.
TEST_F(AccionesEstructuradasTest, ElArchivoDelCalendarioQuedaEnUnaCarpetaPrivada) {
  preparar("c-producto");
  std::vector<std::filesystem::path> rutas;
  bool hayApp = true;
  // Puts the real byte writer back, so a file is truly written, and replaces only the last step,
  // which would launch a program.
  AbrirArchivo::actual().abrirBytes = abrirAntes_.abrirBytes;
  AbrirArchivo::actual().abrirRuta = [&](const std::filesystem::path& ruta) {
    rutas.push_back(ruta);
    // hayApp is captured by reference, so changing it later turns the same hook into a desktop
    // with no calendar program.
    return hayApp ? ResultadoDeApertura::abierto : ResultadoDeApertura::sinApp;
  };
  const Json evento = deChat("c-producto", "event");
  acciones_->agregarEventoAlCalendario(evento);
  ASSERT_EQ(rutas.size(), 1u);
  EXPECT_EQ(rutas[0], carpetaDeCopia("calendario") / "Demo con clientes.ics");
  namespace fs = std::filesystem;
  // The mask keeps the nine permission bits, so the folder must be exactly 0700 and, below, the
  // file exactly 0600.
  EXPECT_EQ(fs::status(rutas[0].parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(rutas[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // Reads the file back with an independent parser and prints the number of events, the title and
  // the place. It needs python3 with the icalendar module installed.
  const char* script =
      "import sys, icalendar\n"
      "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "events = list(cal.walk('VEVENT'))\n"
      "print(len(events), str(events[0]['SUMMARY']), str(events[0]['LOCATION']))\n";
  // g_spawn_sync takes non-const strings, so the path is kept in a local std::string whose buffer
  // can be passed and outlives the call.
  std::string archivo = rutas[0].string();
  char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>("-c"), const_cast<char*>(script),
                  archivo.data(), nullptr};
  gchar* salida = nullptr;
  gint estado = 0;
  // True means the program was run, whatever its exit code. Its error output is discarded, so a
  // script that fails shows up as empty text in the comparison below.
  ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr, &salida, nullptr,
                           &estado, nullptr));
  // Copied before g_free, since GLib allocates the output and the caller has to release it.
  const std::string leido = salida ? salida : "";
  g_free(salida);
  EXPECT_EQ(leido, "1 Demo con clientes Sala grande\n");
  hayApp = false;
  acciones_->agregarEventoAlCalendario(evento);
  EXPECT_EQ(toast(), "No se pudo abrir el calendario | Probá de nuevo, o agendalo a mano.");
}

TEST_F(AccionesEstructuradasTest, VerVotosSigueElVotoDeOtraPersona) {
  preparar("c-producto");
  // Uses the real sheet. It gets the notifiers that tell of changes and a reader that fetches the
  // poll again.
  acciones_->mostrarVotos = [this](std::vector<Notifier*> cambios, EncuestaEnVivo::Lector leer) {
    return mostrarVerVotos(*compositor_, std::move(cambios), std::move(leer));
  };
  const Json mensaje = deChat("c-producto", "poll");
  correr(acciones_->verVotos(mensaje));
  ASSERT_TRUE(esperarHasta([&] { return hay("votos-total"); }));
  // Dereferences the label with no check, so it may be called only once the sheet is known to be
  // on screen.
  auto texto = [&](const char* nombre) { return buscarComo<Gtk::Label>(*navegador_, nombre)->get_text().raw(); };
  EXPECT_EQ(texto("votos-total"), "3 personas votaron");
  // Two of three voters is 66.7 %, shown rounded to 67.
  EXPECT_EQ(texto("votos-resumen-op-1"), "2 votos · 67 %");
  EXPECT_TRUE(hay("votos-persona-u-martin"));
  EXPECT_TRUE(hay("votos-lidera-op-1"));
  EXPECT_FALSE(hay("votos-lidera-op-2"));
  // Lucía votes Friday: the sheet follows, and both options lead.
  Json poll = json::map(mensaje, "poll");
  // Index 1 is op-2. Its count, its voter list and the total are all set by hand so that they
  // agree: 2 votes of 4 voters gives the 50 % expected below.
  poll["options"][1]["count"] = 2;
  poll["options"][1]["voters"].push_back({{"userId", "u-lucia"}, {"name", "Lucía Fernández"}, {"avatarUrl", nullptr}});
  poll["totalVoters"] = 4;
  fake::FakeEvents eventos(server);
  eventos.actualizarMensaje("c-producto", json::text(mensaje, "id"), Json{{"poll", poll}});
  // Waiting for the new voter's row makes sure the sheet has taken the update before its texts are
  // read.
  ASSERT_TRUE(esperarHasta([&] { return hay("votos-persona-u-lucia"); }));
  EXPECT_EQ(texto("votos-total"), "4 personas votaron");
  EXPECT_EQ(texto("votos-resumen-op-2"), "2 votos · 50 %");
  EXPECT_TRUE(hay("votos-lidera-op-2"));
}

TEST_F(AccionesEstructuradasTest, LaAsistenciaMuestraLosGruposYSigueMiRespuesta) {
  preparar("c-producto");
  acciones_->mostrarAsistencia = [this](DatosDeAsistencia datos) {
    return mostrarAsistencia(*compositor_, std::move(datos));
  };
  correr(acciones_->accionDeEvento(deChat("c-producto", "event"), AccionDeEvento::verAsistencia));
  ASSERT_TRUE(esperarHasta([&] { return hay("asistencia-seccion-yes"); }));
  auto texto = [&](const char* nombre) { return buscarComo<Gtk::Label>(*navegador_, nombre)->get_text().raw(); };
  // Answers nobody gave are left out of the summary, just as the "no" section is missing below.
  EXPECT_EQ(texto("asistencia-resumen"), "2 van · 1 tal vez");
  EXPECT_TRUE(hay("asistencia-seccion-maybe"));
  EXPECT_TRUE(hay("asistencia-seccion-pendiente"));
  EXPECT_FALSE(hay("asistencia-seccion-no"));
  // Someone else's event: no edit nor cancel.
  EXPECT_FALSE(hay("detalle-editar"));
  pulsar("detalle-responder-no");
  ASSERT_TRUE(esperarHasta([&] { return hay("asistencia-seccion-no"); }));
  // The user's answer moves from yes to no: 2 going becomes 1, with the verb now singular, and the
  // "no" part appears.
  EXPECT_EQ(texto("asistencia-resumen"), "1 va · 1 tal vez · 1 no va");
  EXPECT_TRUE(hay("asistencia-persona-u-ana"));
}

TEST_F(AccionesEstructuradasTest, EditarUnEventoAbreSuFormularioLlenoYMandaElCambio) {
  preparar("c-producto");
  // Connects the real form, which receives the event to start from.
  acciones_->editarEvento = [this](Evento inicial) {
    return abrirCrearEvento(*compositor_, controller_->reloj(), std::move(inicial));
  };
  // Only the creator edits: an event of the user's own, confirmed by the server.
  controller_->envio().enviarEvento(*Evento::desdeLocal("Demo con clientes", {2031, 3, 4}, 18, 30, "Sala grande", ""));
  Json evento;
  // Waits for the server's confirmation. The chat also holds someone else's event, so isMe is
  // needed to pick the new one, and status "sent" skips it while it is still on its way. evento
  // stays null until a match is found.
  ASSERT_TRUE(esperar([&] {
    for (const Json* chat : controller_->chatsEnOrden())
      if (json::text(*chat, "id") == "c-producto")
        for (const Json& m : json::list(*chat, "messages"))
          if (json::text(m, "type") == "event" && json::flag(m, "isMe") && json::text(m, "status") == "sent") evento = m;
    return !evento.is_null();
  }));
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::editar));
  ASSERT_TRUE(esperarHasta([&] { return hay("evento-titulo"); }));
  auto* titulo = buscarComo<Gtk::Entry>(*navegador_, "evento-titulo");
  EXPECT_EQ(titulo->get_text(), "Demo con clientes");
  EXPECT_EQ(buscarComo<Gtk::Entry>(*navegador_, "evento-lugar")->get_text(), "Sala grande");
  // The same form also creates events; this tooltip shows that it opened to save changes.
  EXPECT_EQ(buscar(*navegador_, "evento-enviar")->get_tooltip_text(), "Guardar cambios");
  titulo->set_text("Demo con clientes nuevos");
  pulsar("evento-enviar");
  // Built from the confirmed message's id, which is the one the edit must be sent to.
  const std::string ruta = "/api/chats/c-producto/messages/" + json::text(evento, "id") + "/event";
  ASSERT_TRUE(esperar([&] { return server.lastRequest("PATCH", ruta) != nullptr; }));
  // Reads the title out of the request's "event" object, so the edited text must have reached the
  // server and not only the screen.
  EXPECT_EQ(json::text(json::map(server.lastRequest("PATCH", ruta)->json, "event"), "title"),
            "Demo con clientes nuevos");
}

TEST_F(AccionesEstructuradasTest, EscribirleAUnContactoAbreElChatYAUnoMismoNada) {
  preparar("c-martin");
  int abiertos = 0;
  acciones_->alAbrirChatDirecto = [&] { ++abiertos; };
  Json contacto = deChat("c-martin", "contact");
  // A copy marked as the user's own contact, while contacto stays as it was.
  Json yo = contacto;
  yo["contact"]["isMe"] = true;
  correr(acciones_->escribirleAContacto(yo));
  // The user's own contact is tried first, so the counter must still be 0 before the real one
  // opens a chat.
  EXPECT_EQ(abiertos, 0);
  correr(acciones_->escribirleAContacto(contacto));
  ASSERT_TRUE(esperar([&] { return abiertos == 1; }));
  // The callback alone is not enough: the controller must also have moved to the contact's chat.
  EXPECT_EQ(controller_->chatNameById(controller_->activeChatId), "Diego Herrera");
}

TEST_F(AccionesEstructuradasTest, UnaUbicacionSeAbreEnElMapa) {
  preparar("c-martin");
  acciones_->abrirUbicacion(deChat("c-martin", "location"));
  ASSERT_EQ(links_.size(), 1u);
  EXPECT_NE(links_[0].find("-34.6037"), std::string::npos);
  // A message with no location opens nothing, so the count of links stays at 1.
  acciones_->abrirUbicacion(Json{{"type", "user"}, {"text", "hola"}});
  EXPECT_EQ(links_.size(), 1u);
}

}  // namespace
}  // namespace zavilo::testing
