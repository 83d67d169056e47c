// The work log panel of a task on screen, against the fake server on
// loopback: registering work with pictures and a file (progress, the entry
// shown once, the server's copy), a refused upload kept for "Reintentar",
// text typed while an entry is on its way, editing and deleting one's own
// entry, the filter, and paging back.

#include <gdk/gdkkeysyms.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <fstream>

#include "features/tareas/presentation/widgets/seguimiento/seguimiento_de_ticket.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"
#include "support/temp_dir.h"
#include "widget_support/espacio_en_pantalla.h"
#include "widget_support/portapapeles_de_prueba.h"

namespace zavilo::testing {
namespace {

// The tests mount the panel for one seeded task and follow an entry from the form to the server
// and back into the history list. montar loads the workspace, works out whether the user may log
// work and pushes the panel, so changes to the server's copy of the task have to be made before
// it. The file chooser and the clipboard are replaced for the life of the fixture. Checks compare
// three places that must agree: the form's state, the widgets and what the server received. Late
// answers are released by advancing the manual clock.
constexpr const char* kTarea = "t-101";

class Seguimiento : public EspacioEnPantalla, public ::testing::Test {
 protected:
  Seguimiento() {
    usarPortapapeles(&portapapeles_);
    // Stands in for the file chooser: it notes the filter asked for and returns the files queued
    // in elegidos_. The lambda is a coroutine and reaches `this` through its closure, which
    // therefore has to stay in the hook while a pick is running.
    elegirArchivos() = [this](FiltroDeArchivos filtro) -> Task<std::vector<ArchivoAdjunto>> {
      filtrosPedidos_.push_back(filtro);
      // Hands the files over and leaves the queue empty, so a second pick without a new elegir
      // gets none.
      co_return std::exchange(elegidos_, {});
    };
  }
  // Both hooks outlive the test, so they are put back here, while the members are still alive.
  // Otherwise the next user would reach the clipboard or the `this` of a destroyed fixture.
  ~Seguimiento() override {
    elegirArchivos() = elegirOriginal_;
    usarPortapapeles(nullptr);
  }

  // The seeded task as the server keeps it.
  Json& tareaEnServidor() {
    // Returns a reference into the server's data, so an assignment to it changes later answers.
    // The panel sees it if it is made before montar loads the workspace.
    for (Json& chat : server.workspace().chats)
      for (Json& tarea : chat["milestones"])
        if (json::text(tarea, "id") == kTarea) return tarea;
    // A reference has no null to return, so a missing task ends the test with an exception.
    throw std::logic_error("sin la tarea sembrada");
  }

  SeguimientoDeTicket& montar() {
    cargado();
    const Json tarea = controller_->tareas().tareaPorId(kTarea).value();
    // The permission is worked out once, here, and passed in. The panel has a form only if it is
    // true.
    panel_ = Gtk::make_managed<SeguimientoDeTicket>(*controller_, tarea, controller_->tareas().puedeRegistrarEnTarea(kTarea));
    auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
    // Without horizontal scrolling the panel has to fit the width of the window, which the narrow
    // layout test relies on.
    desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    desplazable.add(*panel_);
    desplazable.show_all();
    (void)navegador_.push(desplazable);
    EXPECT_TRUE(esperarVisible(*panel_));
    // Waits for sliding parts to settle, so that taps and pictures find the widgets in their final
    // place.
    EXPECT_TRUE(esperarHasta([&] { return sinDeslizar(*panel_); }));
    return *panel_;
  }

  // A file to pick, written under the test's folder.
  ArchivoAdjunto archivo(const std::string& nombre, const std::string& contenido) {
    const auto ruta = dir_ / nombre;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before its path is handed out.
    std::ofstream(ruta, std::ios::binary) << contenido;
    return ArchivoAdjunto{nombre, static_cast<std::int64_t>(contenido.size()), ruta.string()};
  }
  // Queues the files, taps the button and waits until the form holds more than before. It returns
  // as soon as the number grows, so a caller that needs an exact count checks it itself. The
  // ASSERT leaves this helper, not the test.
  void elegir(const std::string& boton, std::vector<ArchivoAdjunto> archivos) {
    const std::size_t antes = formulario().pendientes().size();
    elegidos_ = std::move(archivos);
    tocar(boton);
    ASSERT_TRUE(esperarHasta([&] { return formulario().pendientes().size() > antes; })) << boton;
  }

  // The text field of the entry being edited, once it shows; null if none does.
  Gtk::TextView* editor() {
    Gtk::TextView* texto = nullptr;
    esperarHasta([&] {
      Gtk::Widget* campo = buscar(*panel_, "entrada-edicion");
      // Searches the editing area again on each try, because it may not exist yet. An absent area
      // gives an empty list, and if the wait runs out the function returns null.
      for (Gtk::Widget* w : campo ? todos(*campo) : std::vector<Gtk::Widget*>{})
        if (auto* t = dynamic_cast<Gtk::TextView*>(w)) texto = t;
      return texto != nullptr;
    });
    return texto;
  }

  // Fetched anew on each call because ponerTarea replaces the form. Requires a mounted panel whose
  // task accepts work: without a form the pointer is null.
  const FormularioDeTrabajo& formulario() { return panel_->formulario()->formulario(); }
  Gtk::TextView& campo() { return *buscarComo<Gtk::TextView>(*panel_, "registrar-texto-vista"); }
  // Replaces the whole text instead of adding to it, so a test that continues a sentence passes
  // all of it again.
  void escribir(const std::string& texto) { campo().get_buffer()->set_text(texto); }

  // Counts exact matches of method and path over all requests since the server started. The query
  // string is held apart, in rawQuery.
  int pedidos(const std::string& metodo, const std::string& ruta) const {
    return static_cast<int>(std::count_if(server.requests().begin(), server.requests().end(),
                                          [&](const fake::FakeRequest& r) { return r.method == metodo && r.path == ruta; }));
  }
  int subidas() const { return pedidos("POST", "/api/upload"); }
  // The entries the server now holds for the task, newest first.
  std::vector<EntradaDeHistorial> enServidor() { return await(controller_->tareas().cargarHistorial(kTarea)).entradas; }

  PortapapelesDePrueba portapapeles_;
  // Initialised before the constructor's body installs the replacement, so it holds the real
  // chooser for the destructor to restore.
  ElegirArchivos elegirOriginal_ = elegirArchivos();
  std::vector<ArchivoAdjunto> elegidos_;
  // One filter per pick, in order, which shows what kind of files each button asked for.
  std::vector<FiltroDeArchivos> filtrosPedidos_;
  TempDir dir_;
  // Owned by its GTK container, not by the fixture. Null until montar runs.
  SeguimientoDeTicket* panel_ = nullptr;
};

TEST_F(Seguimiento, RegistraDosImagenesYUnArchivo) {
  montar();
  ASSERT_NE(panel_->formulario(), nullptr) << "the user may log work on the open task";
  // Compared with an empty list instead of a count, so a failure prints the controls that lack an
  // accessible name.
  EXPECT_EQ(interactivosSinNombre(*panel_), std::vector<std::string>{});
  elegir("registrar-imagen", {archivo("plano.png", pngDePrueba()), archivo("boceto.png", pngDePrueba())});
  elegir("registrar-archivo", {archivo("acta.pdf", std::string(3000, 'p'))});
  EXPECT_EQ(filtrosPedidos_, (std::vector{FiltroDeArchivos::imagenes, FiltroDeArchivos::cualquiera}));
  ASSERT_EQ(formulario().pendientes().size(), 3u);
  EXPECT_EQ(formulario().pendientes()[2]->tipo, "archivo");
  escribir("Probé el alta con el código vencido.");
  foto("seguimiento-pendientes", "ticket-seguimiento");

  // The uploads wait on the server's clock, one at a time.
  server.addFault("POST", "/api/upload", fake::Fault::late(Millis(1000)), 3);
  tocar("registrar-trabajo-boton");
  // With the first answer held back, a single upload has reached the server although three files
  // wait. Each advance below is made once the request is in, and it releases that answer and lets
  // the next file go.
  ASSERT_TRUE(esperarHasta([&] { return subidas() == 1; }));
  EXPECT_TRUE(formulario().registrando());
  EXPECT_TRUE(buscar(*panel_, "registrar-progreso")) << "the bar shows while files go up";
  clock.advance(Millis(1000));
  ASSERT_TRUE(esperarHasta([&] { return subidas() == 2; }));
  // progreso() is an optional, and no value is read as 0. After one of three files it has to lie
  // above 0 and below 1.
  ASSERT_TRUE(esperarHasta([&] { return formulario().progreso().value_or(0) > 0; }));
  EXPECT_LT(*formulario().progreso(), 1.0);
  clock.advance(Millis(1000));
  ASSERT_TRUE(esperarHasta([&] { return subidas() == 3; }));
  clock.advance(Millis(1000));
  ASSERT_TRUE(esperarHasta([&] { return !formulario().registrando(); }));

  // The form's state and the text view are cleared separately, so both are checked, here and two
  // lines down.
  EXPECT_EQ(formulario().texto(), "");
  EXPECT_TRUE(formulario().pendientes().empty());
  EXPECT_EQ(campo().get_buffer()->get_text(), "");
  const std::vector<EntradaDeHistorial> servidor = enServidor();
  ASSERT_FALSE(servidor.empty());
  // Refers into `servidor`, which is kept as a local for that reason. The list is newest first, so
  // the front is the entry just registered.
  const EntradaDeHistorial& nueva = servidor.front();
  EXPECT_EQ(nueva.text, "Probé el alta con el código vencido.");
  ASSERT_EQ(nueva.adjuntos.size(), 3u);
  // Attachments keep the order in which they were picked: two pictures, then the file. Pictures
  // travel as "foto" and the rest as "archivo".
  EXPECT_EQ(nueva.adjuntos[0].type, "foto");
  EXPECT_EQ(nueva.adjuntos[1].name, "boceto.png");
  EXPECT_EQ(nueva.adjuntos[2].type, "archivo");
  EXPECT_EQ(nueva.adjuntos[2].size, 3000);
  // An exact count, since an entry added on registering and again from the server's answer would
  // show twice.
  EXPECT_EQ(contar(*panel_, "entrada-" + nueva.id), 1) << "the entry shows once";
  EXPECT_TRUE(buscar(*panel_, "entrada-imagen-" + nueva.adjuntos[0].id));
  EXPECT_TRUE(buscar(*panel_, "entrada-archivo-" + nueva.adjuntos[2].id));
  // The 3,000 bytes of the file appear as "3 KB", without decimals.
  EXPECT_NE(textoDe(*panel_, "documento-detalle").find("3 KB"), std::string::npos);
  foto("seguimiento-registrado", "ticket-seguimiento");

  // The second picture opens the viewer on it; paging goes back to the first.
  tocar("entrada-imagen-" + nueva.adjuntos[1].id);
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "visor") != nullptr; }));
  auto* visor = buscarComo<ImageViewerDialog>(navegador_, "visor");
  ASSERT_NE(visor, nullptr);
  // The index counts from 0, so 1 is the second picture. One step back gives 0.
  EXPECT_EQ(visor->indice(), 1);
  EXPECT_EQ(visor->titulo(), "boceto.png");
  visor->pasar(-1);
  EXPECT_EQ(visor->indice(), 0);
}

TEST_F(Seguimiento, EnUnaVentanaAngostaElBotonVaEnSuLinea) {
  montar();
  ventana_.redimensionar(519, 800);
  // The hint leaves the panel altogether when the window is narrow. Its absence tells that the new
  // layout is in place, so the buttons are looked up after this.
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "registrar-pista") == nullptr; }));
  auto* imagen = buscar(*panel_, "registrar-imagen");
  auto* boton = buscar(*panel_, "registrar-trabajo-boton");
  ASSERT_TRUE(imagen && boton);
  // A line of its own, 8 lower.
  EXPECT_TRUE(esperarHasta([&] {
    int x = 0, y = 0;
    // translate_coordinates gives the top of the register button measured from the top of the
    // picture button. If that one were 36 high, y would have to be at least 44. The check is
    // repeated because positions settle with the next layout.
    return boton->translate_coordinates(*imagen, 0, 0, x, y) && y >= imagen->get_allocated_height() + 8;
  }));
  ventana_.redimensionar(900, 800);
  EXPECT_TRUE(esperarHasta([&] { return buscar(*panel_, "registrar-pista") != nullptr; }));
}

TEST_F(Seguimiento, ControlEnterSinNadaNoRegistra) {
  montar();
  // Spaces alone do not count as text, so with no files either there is nothing to register.
  escribir("   ");
  EXPECT_FALSE(buscar(*panel_, "registrar-trabajo-boton")->get_sensitive());
  activarVentana(campo());
  campo().grab_focus();
  // The key is sent once the field has the focus, since the shortcut belongs to it.
  ASSERT_TRUE(esperarHasta([&] { return campo().is_focus(); }));
  tecla(campo(), GDK_KEY_Return, GDK_CONTROL_MASK);
  // Lets pending work run before the checks, so a request sent by mistake has a chance to show up
  // in the count.
  dejarDibujar();
  EXPECT_EQ(campo().get_buffer()->get_text(), "   ") << "the key is taken, no new line";
  EXPECT_EQ(pedidos("POST", "/api/milestones/t-101/trabajo"), 0);
}

TEST_F(Seguimiento, UnaSubidaRechazadaGuardaTodoYReintentarSubeLoQueFalta) {
  montar();
  elegir("registrar-archivo", {archivo("uno.txt", "uno"), archivo("dos.txt", "dos")});
  escribir("Subo las dos notas");
  // The two faults are used up in order: the first upload gets a fixed path, the second a 413. The
  // fixed path makes it possible to recognise the first file later.
  server.addFault("POST", "/api/upload",
                  fake::Fault::answerWith(fake::FakeResponse::ok(
                      Json{{"url", "/media/uploads/fijo/uno.txt"}, {"name", "uno.txt"}, {"size", 3}})));
  server.addFault("POST", "/api/upload", fake::Fault::failWith(413, "El archivo supera el máximo permitido"));
  tocar("registrar-trabajo-boton");
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "registrar-error") != nullptr; }));
  // The text is the app's own wording for a 413, not the message the server sent.
  EXPECT_EQ(textoDe(*panel_, "registrar-error-texto"), "Un archivo es demasiado pesado para subirlo.");
  EXPECT_EQ(formulario().texto(), "Subo las dos notas");
  ASSERT_EQ(formulario().pendientes().size(), 2u);
  // The uploaded file keeps its server path while it waits in the form. That path is what lets the
  // retry skip it.
  EXPECT_EQ(formulario().pendientes()[0]->mediaPath, "/media/uploads/fijo/uno.txt");
  // The entry is not sent until all its files are up, so a refused upload leaves nothing half
  // registered on the server.
  EXPECT_EQ(pedidos("POST", "/api/milestones/t-101/trabajo"), 0);

  // Two uploads were already made, one accepted and one refused, so the retry is measured as a
  // difference.
  const int antes = subidas();
  tocar("registrar-reintentar");
  ASSERT_TRUE(esperarHasta([&] { return formulario().pendientes().empty() && !formulario().registrando(); }));
  EXPECT_EQ(subidas() - antes, 1) << "only the file still missing goes up";
  EXPECT_EQ(buscar(*panel_, "registrar-error"), nullptr);
  const Json enviados = server.lastRequest("POST", "/api/milestones/t-101/trabajo")->json["adjuntos"];
  ASSERT_EQ(enviados.size(), 2u);
  // The first attachment still carries the path from the first attempt, which shows it was reused
  // and not uploaded again.
  EXPECT_EQ(enviados[0]["mediaUrl"], "/media/uploads/fijo/uno.txt");
}

TEST_F(Seguimiento, LoEscritoMientrasSeRegistraQueda) {
  montar();
  escribir("Primera parte");
  server.addFault("POST", "/api/milestones/t-101/trabajo", fake::Fault::late(Millis(1000)));
  activarVentana(campo());
  campo().grab_focus();
  ASSERT_TRUE(esperarHasta([&] { return campo().is_focus(); }));
  tecla(campo(), GDK_KEY_Return, GDK_CONTROL_MASK);
  // From here the entry is on its way with the text it had when sent. What is written next must
  // reach neither that request nor be wiped by its answer.
  ASSERT_TRUE(esperarHasta([&] { return pedidos("POST", "/api/milestones/t-101/trabajo") == 1; }));
  EXPECT_FALSE(buscar(*panel_, "registrar-trabajo-boton")->get_sensitive());
  // The picture pasted meanwhile is not part of the entry on its way.
  portapapeles_.imagen = pngDePrueba();
  // The picture is already on the clipboard, so Ctrl+V adds it to the form while the answer is
  // pending.
  escribir("Primera parte, y sigo escribiendo");
  tecla(campo(), GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(esperarHasta([&] { return formulario().pendientes().size() == 1; }));
  // A pasted picture has no file name of its own, so it gets one that starts with "imagen_".
  EXPECT_TRUE(formulario().pendientes()[0]->nombre.starts_with("imagen_"));
  clock.advance(Millis(1000));
  ASSERT_TRUE(esperarHasta([&] { return !formulario().registrando(); }));
  // A registration normally empties the form. Text and picture changed after sending, so both
  // stay, while the server holds just "Primera parte".
  EXPECT_EQ(formulario().texto(), "Primera parte, y sigo escribiendo");
  EXPECT_EQ(campo().get_buffer()->get_text(), "Primera parte, y sigo escribiendo");
  EXPECT_EQ(formulario().pendientes().size(), 1u);
  EXPECT_EQ(enServidor().front().text, "Primera parte");
}

TEST_F(Seguimiento, EditaYBorraLoPropio) {
  montar();
  escribir("Revisé los textos");
  tocar("registrar-trabajo-boton");
  // The empty text is part of the condition because right after the tap the form may not be
  // registering yet. It empties once the entry is accepted.
  ASSERT_TRUE(esperarHasta([&] { return !formulario().registrando() && formulario().texto().empty(); }));
  const std::string id = enServidor().front().id;
  auto* fila = buscar(*panel_, "entrada-" + id);
  ASSERT_NE(fila, nullptr);
  EXPECT_EQ(buscar(*panel_, "entrada-editada"), nullptr);

  // Searches inside this row, so that the menu opened is the one of this entry.
  ASSERT_TRUE(tocar(*fila, "entrada-menu"));
  tocar("entrada-editar");
  Gtk::TextView* texto = editor();
  ASSERT_NE(texto, nullptr);
  EXPECT_EQ(texto->get_buffer()->get_text(), "Revisé los textos");
  // The spaces around the text are there to be trimmed: the PATCH checked below carries the text
  // without them.
  texto->get_buffer()->set_text("  Revisé los textos con Ana  ");
  // A change elsewhere in the workspace leaves the editor as it is.
  activarVentana(*texto);
  texto->grab_focus();
  ASSERT_TRUE(esperarHasta([&] { return texto->is_focus(); }));
  controller_->notifyListeners();
  dejarDibujar();
  // Compares the widget itself and not just its text: an editor rebuilt with the same words would
  // still lose focus and cursor.
  EXPECT_EQ(editor(), texto);
  EXPECT_TRUE(texto->is_focus());
  tocar("entrada-guardar");
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "entrada-editada") != nullptr; }));
  EXPECT_EQ(buscar(*panel_, "entrada-edicion"), nullptr);
  EXPECT_EQ(server.lastRequest("PATCH", "/api/milestones/t-101/trabajo/" + id)->json["text"], "Revisé los textos con Ana");
  EXPECT_TRUE(muestra(*panel_, "Revisé los textos con Ana"));

  // The row is looked up again instead of using `fila`, since saving may have replaced it.
  ASSERT_TRUE(tocar(*buscar(*panel_, "entrada-" + id), "entrada-menu"));
  tocar("entrada-borrar");
  tocar("confirmar-accion");
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "entrada-" + id) == nullptr; }));
  // One request exactly: confirming must not send the deletion twice.
  EXPECT_EQ(pedidos("DELETE", "/api/milestones/t-101/trabajo/" + id), 1);
}

TEST_F(Seguimiento, ElFiltroYLaEntradaNueva) {
  montar();
  // The task's own log holds one change and no work yet.
  EXPECT_EQ(contar(*panel_, "linea-de-evento"), 1);
  tocar("historial-filtro-trabajo");
  // The task has one change and no work, so this filter leaves nothing and the empty notice takes
  // the place of the list.
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "historial-vacio") != nullptr; }));
  EXPECT_EQ(textoDe(*panel_, "historial-vacio"), "Nada todavía con este filtro.");
  tocar("historial-filtro-cambios");
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "linea-de-evento") != nullptr; }));
  EXPECT_EQ(panel_->historial().filtro(), FiltroDeHistorial::cambios);

  // Registering while only changes show brings everything back.
  escribir("Armé el caso de prueba");
  tocar("registrar-trabajo-boton");
  // If the filter stayed on changes, the entry just registered would be hidden from the person who
  // wrote it.
  ASSERT_TRUE(esperarHasta([&] { return panel_->historial().filtro() == FiltroDeHistorial::todo; }));
  EXPECT_EQ(contar(*panel_, "tarjeta-de-trabajo"), 1);
  EXPECT_EQ(contar(*panel_, "linea-de-evento"), 1);
  tocar("historial-filtro-trabajo");
  // Waits for the change to go. The card was already there before the filter, so its presence
  // would prove nothing.
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "linea-de-evento") == nullptr; }));
  EXPECT_EQ(contar(*panel_, "tarjeta-de-trabajo"), 1);
}

TEST_F(Seguimiento, VerAnterioresTraeLoMasViejoQueLoMostrado) {
  // The task's log holds only the newest work entry of the four it counts.
  Json& tarea = tareaEnServidor();
  tarea["activityLog"] = Json::array(
      {{{"id", "tr-3"}, {"kind", "trabajo"}, {"text", "Sumé el caso del código vencido."}, {"userId", "u-ana"},
        {"userName", "Ana Torres"}, {"createdAt", clock.nowMs() - 600'000}}});
  // The log carries one entry and the total says 3, so two older ones remain and the panel offers
  // to fetch them.
  tarea["activityTotal"] = 3;
  montar();
  EXPECT_EQ(contar(*panel_, "tarjeta-de-trabajo"), 1);
  tocar("historial-ver-anteriores");
  ASSERT_TRUE(esperarHasta([&] { return contar(*panel_, "tarjeta-de-trabajo") == 3; }));
  const auto* pedido = server.lastRequest("GET", "/api/milestones/t-101/historial");
  ASSERT_NE(pedido, nullptr);
  // The page is asked for with the time of the oldest entry shown, ten minutes (600,000 ms) ago,
  // and a limit of 30. The manual clock has not moved, so the same subtraction gives the same
  // number here.
  EXPECT_EQ(pedido->rawQuery, "antes=" + std::to_string(clock.nowMs() - 600'000) + "&limite=30");
  EXPECT_TRUE(buscar(*panel_, "entrada-tr-2") && buscar(*panel_, "entrada-tr-1"));
  EXPECT_TRUE(esperarHasta([&] { return buscar(*panel_, "historial-ver-anteriores") == nullptr; }))
      << "the page said nothing older remains";
  // Only her own work entries offer the menu: tr-3 is Ana's, tr-2 and tr-1 Lucía's.
  EXPECT_EQ(contar(*panel_, "entrada-menu"), 1);
}

TEST_F(Seguimiento, LasFallasDelServidorSeAvisanYNoCambianNada) {
  // One own entry out of a total of 3 gives this test both a menu to edit and delete from and a
  // button to page back.
  Json& tarea = tareaEnServidor();
  tarea["activityLog"] = Json::array({{{"id", "tr-3"}, {"kind", "trabajo"}, {"text", "Sumé el caso."},
                                       {"userId", "u-ana"}, {"userName", "Ana Torres"},
                                       {"createdAt", clock.nowMs() - 600'000}}});
  tarea["activityTotal"] = 3;
  montar();
  // An edit refused: the editor stays with the text, the toast says why.
  server.addFault("PATCH", "/api/milestones/t-101/trabajo/tr-3", fake::Fault::failWith(403, "Solo quien la escribió"));
  tocar("entrada-menu");
  tocar("entrada-editar");
  Gtk::TextView* texto = editor();
  ASSERT_NE(texto, nullptr);
  texto->get_buffer()->set_text("Sumé el caso vencido.");
  tocar("entrada-guardar");
  EXPECT_TRUE(esperarToast("No se pudo guardar el cambio"));
  EXPECT_TRUE(toastDeError());
  // The reason comes from the app's wording for a 403. The server's own text is not what is shown.
  EXPECT_TRUE(muestra(navegador_, "No podés registrar trabajo en esta tarea."));
  // Saving has to be possible again after the refusal. The button is checked for existence first,
  // as the row may be rebuilt meanwhile.
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "entrada-guardar") && buscar(*panel_, "entrada-guardar")->get_sensitive(); }));
  EXPECT_EQ(buscar(*panel_, "entrada-editada"), nullptr);
  // Closes the editor, so the row is back in its normal state before its menu is used again below.
  tocar("entrada-cancelar");

  // A page that does not come: the button is offered again.
  server.addFault("GET", "/api/milestones/t-101/historial", fake::Fault::failWith(500, "caído"));
  tocar("historial-ver-anteriores");
  EXPECT_TRUE(esperarToast("No se pudo traer el historial anterior"));
  // A failed page keeps the button enabled for another try and, as the next check shows, leaves
  // the list as it was.
  ASSERT_TRUE(esperarHasta([&] { return buscar(*panel_, "historial-ver-anteriores")->get_sensitive(); }));
  EXPECT_EQ(contar(*panel_, "tarjeta-de-trabajo"), 1);

  // A deletion refused: the entry stays.
  server.addFault("DELETE", "/api/milestones/t-101/trabajo/tr-3", fake::Fault::failWith(500, "caído"));
  tocar("entrada-menu");
  tocar("entrada-borrar");
  tocar("confirmar-accion");
  EXPECT_TRUE(esperarToast("No se pudo borrar la entrada"));
  // The row is still there after the toast, so the entry does not vanish from the screen while the
  // server keeps it.
  EXPECT_NE(buscar(*panel_, "entrada-tr-3"), nullptr);
}

TEST_F(Seguimiento, OtraTareaEmpiezaDeCero) {
  montar();
  escribir("Para la primera tarea");
  tocar("registrar-trabajo-boton");
  ASSERT_TRUE(esperarHasta([&] { return contar(*panel_, "tarjeta-de-trabajo") == 1; }));
  // A draft left unsent on purpose, to see that it does not move to the next task.
  escribir("A medio escribir");
  // Kept for comparing addresses. It must not be dereferenced after ponerTarea, which replaces the
  // form.
  const RegistrarTrabajo* anterior = panel_->formulario();
  // The permission belongs to a task, so it is worked out again for the new one.
  panel_->ponerTarea(controller_->tareas().tareaPorId("t-102").value(), controller_->tareas().puedeRegistrarEnTarea("t-102"));
  ASSERT_NE(panel_->formulario(), nullptr);
  EXPECT_NE(panel_->formulario(), anterior) << "a form of its own";
  EXPECT_EQ(panel_->formulario()->formulario().texto(), "");
  EXPECT_TRUE(esperarHasta([&] { return contar(*panel_, "tarjeta-de-trabajo") == 0; }))
      << "nothing registered for the first task shows";
}

TEST_F(Seguimiento, UnaTareaCerradaNoTieneFormulario) {
  // Set before montar, because the permission is read when the panel is built.
  tareaEnServidor()["closed"] = true;
  montar();
  // A closed task accepts no work, so the panel has no form at all rather than a disabled one. The
  // history stays readable. The formulario() helper cannot be used here, as it would follow this
  // null pointer.
  EXPECT_EQ(panel_->formulario(), nullptr);
  EXPECT_NE(buscar(*panel_, "historial-de-trabajo"), nullptr);
}

}  // namespace
}  // namespace zavilo::testing
