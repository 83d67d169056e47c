/*
 * Drives a whole chat feed the way a user and its host would. A test builds a list of JSON
 * messages, wraps it in the feed's inputs and shows it; it then finds rows by message key and the
 * widgets inside them by name, sends clicks, keys or pointer crossings, and checks what is drawn
 * or what the callbacks recorded. Showing a changed list again in the same feed is how updates are
 * tested. Timed effects run on the fixture's clock, which a test advances by hand. Opened texts
 * and opened notice blocks are remembered across tests, so those tests need ids of their own or
 * must close what they open.
 */
#include "features/workspace/presentation/widgets/chat_feed.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/utils/links.h"
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"
#include "widgets/feed/feed_fixture.h"

namespace zavilo {
namespace {

using std::chrono::milliseconds;
using testing::buscar;
using testing::esperarHasta;
using testing::Feed;
using testing::FeedConSeleccion;
using testing::kInicio;
using testing::mensajes;
using testing::texto;

// A text long enough to be cut with "Leer más".
Json textoLargo(int i) {
  Json largo = texto(i);
  std::string renglones;
  // Twenty-five short lines, "renglón 0" to "renglón 24", so the text is long by its height and
  // not by the width of a line.
  for (int r = 0; r < 25; ++r) renglones += "renglón " + std::to_string(r) + "\n";
  largo["text"] = renglones;
  return largo;
}

// A null widget and one that is not a label both give an empty string, so the result of a search
// can be passed in directly: a missing label fails as a text mismatch. A check that expects an
// empty text could not tell the two apart.
std::string textoDe(Gtk::Widget* widget) {
  auto* label = dynamic_cast<Gtk::Label*>(widget);
  return label ? std::string(label->get_text()) : "";
}

// Compares whole label texts, not parts of them. A row that says "Tarea completada" therefore does
// not count as saying "Tarea", which the task tests rely on.
bool dice(Gtk::Widget& raiz, const std::string& texto) {
  for (Gtk::Widget* w : testing::todos(raiz)) {
    if (textoDe(w) == texto) return true;
  }
  return false;
}

// With no messages the feed holds no rows at all, not even the typing row that heads the keys of a
// chat with messages, and there is nothing to scroll back to.
TEST_F(Feed, UnChatVacioSoloLoDice) {
  mostrar(entradas(Json::array()));
  EXPECT_TRUE(dice(feed_, "No hay mensajes en esta conversación."));
  EXPECT_EQ(feed_.lista().filasVivas(), 0u);
  EXPECT_FALSE(buscar(feed_, "ir-al-ultimo"));
}

// Keys run from the newest end to the oldest, the reverse of the message list. The typing row
// comes first, at the bottom, and the loading row comes last, above the oldest message.
TEST_F(Feed, ElMensajeMasNuevoQuedaAbajoYLosAnterioresCarganArriba) {
  auto e = entradas(mensajes(0, 30));
  e.cargandoAnteriores = true;
  mostrar(std::move(e));
  Gtk::Widget* nuevo = feed_.lista().filaDe("m29");
  ASSERT_TRUE(nuevo);
  const auto& claves = feed_.lista().disposicion().claves();
  EXPECT_EQ(claves.front(), std::string(feed::kClaveEscribiendo));
  EXPECT_EQ(claves.back(), std::string(feed::kClaveCargando));
  EXPECT_TRUE(textoDe(buscar(*nuevo, "texto-de-mensaje")).find("Mensaje número 29") != std::string::npos);
}

// Checks that the reader's place survives older messages being added above it. What must hold
// still is the row's distance from the top of the view, since its position inside the feed grows
// with the rows added before it.
TEST_F(Feed, UnaPaginaAnteriorNoMueveLaFilaQueSeLee) {
  mostrar(entradas(mensajes(100, 200)));
  // Read somewhere in the middle, away from the newest message.
  auto ajuste = feed_.lista().get_vadjustment();
  // Rows are built around the visible part, so the view first goes to the middle and is laid out
  // there; heights near the target are then measured and no longer estimated when its offset is
  // read.
  feed_.lista().desplazarA(ajuste->get_upper() / 2);
  feed_.lista().actualizar();
  testing::dejarDibujar();
  const std::string leida = "m150";
  // The layout is asked for the offset of m150 by its index, and the view stops 40 short of it, so
  // the row starts inside the view and not exactly on its edge.
  feed_.lista().desplazarA(feed_.lista().disposicion().arriba(*feed_.lista().disposicion().indiceDe(leida)) - 40);
  feed_.lista().actualizar();
  Gtk::Widget* fila = feed_.lista().filaDe(leida);
  ASSERT_TRUE(fila);
  // Allocation y counts from the start of the content; taking away the scroll value turns it into
  // a position on screen. A row at 5040 with the view at 5000 is 40 from the top.
  const double antes = fila->get_allocation().get_y() - ajuste->get_value();

  // Fifty older messages, m50 to m99, join the hundred already shown. The row is looked up again
  // afterwards, because its widget may have been replaced, and one pixel of rounding is allowed.
  mostrar(entradas(mensajes(50, 200)));
  fila = feed_.lista().filaDe(leida);
  ASSERT_TRUE(fila);
  EXPECT_NEAR(fila->get_allocation().get_y() - ajuste->get_value(), antes, 1.0);
}

// Covers the ways to retry a failed send: beside a text's bubble, on its tick, on a file's own
// button and from the dialog with the reason. All of them end in the same record of retried ids.
TEST_F(Feed, UnEnvioFallidoOfreceReintentarYSuMotivo) {
  Json lista = mensajes(0, 3);
  Json fallido = texto(3, true);
  fallido["status"] = "failed";
  lista.push_back(fallido);
  // The failed file carries a code and a readable text for its failure; the row and its accessible
  // name are expected to show the text.
  Json archivo{{"id", "a1"}, {"type", "file"}, {"text", "informe.pdf"}, {"isMe", true}, {"status", "failed"},
               {"falloCodigo", "sin_conexion"}, {"falloTexto", "Sin conexión"}, {"createdAtMs", kInicio + 900'000}};
  lista.push_back(archivo);
  mostrar(entradas(lista));

  Gtk::Widget* filaTexto = feed_.lista().filaDe("m3");
  ASSERT_TRUE(filaTexto);
  auto* alCostado = buscar(*filaTexto, "reintentar-al-costado");
  ASSERT_TRUE(alCostado);
  EXPECT_EQ(testing::nombreAccesible(*alCostado), "Reintentar envío");
  auto* tick = buscar(*filaTexto, "tick-reintentar");
  ASSERT_TRUE(tick);
  EXPECT_EQ(testing::nombreAccesible(*tick), "No se envió. Tocá para reintentar");
  testing::clic(*alCostado);
  testing::clic(*tick);

  Gtk::Widget* filaArchivo = feed_.lista().filaDe("a1");
  ASSERT_TRUE(filaArchivo);
  auto* motivo = buscar(*filaArchivo, "motivo-del-fallo");
  ASSERT_TRUE(motivo);
  EXPECT_EQ(textoDe(motivo), "Sin conexión");
  EXPECT_EQ(testing::nombreAccesible(*motivo), "No se envió: Sin conexión");
  auto* reintentar = buscar(*filaArchivo, "reintentar-envio");
  ASSERT_TRUE(reintentar);
  testing::clic(*reintentar);
  // The clicks are answered through the main loop, so the test waits for all three before it
  // compares. The order matters too: the side button and the tick of m3, then the file.
  EXPECT_TRUE(esperarHasta([&] { return reintentados.size() == 3; }));
  EXPECT_EQ(reintentados, (std::vector<std::string>{"m3", "m3", "a1"}));

  // A tap on the reason shows the whole failure; its "Reintentar" closes
  // the dialog and retries.
  testing::clic(*motivo);
  // The detail is a window of its own and not part of the feed's widget tree, so it is looked for
  // by name among the toplevels. A hidden one does not count.
  Gtk::Window* detalle = nullptr;
  ASSERT_TRUE(esperarHasta([&] {
    for (Gtk::Window* ventana : Gtk::Window::list_toplevels()) {
      if (ventana->get_name() == "detalle-del-fallo" && ventana->get_visible()) detalle = ventana;
    }
    return detalle != nullptr;
  }));
  ASSERT_TRUE(buscar(*detalle, "detalle-quitar"));
  auto* otraVez = buscar(*detalle, "detalle-reintentar");
  ASSERT_TRUE(otraVez);
  testing::clic(*otraVez);
  EXPECT_TRUE(esperarHasta([&] { return reintentados.size() == 4; }));
  // The retry must also have closed the dialog. The window may still exist, so the check is that
  // no window of that name is visible.
  for (Gtk::Window* ventana : Gtk::Window::list_toplevels()) {
    EXPECT_FALSE(ventana->get_name() == "detalle-del-fallo" && ventana->get_visible());
  }
}

// Opening a long text changes the key of its row, so its closed height is never reused for the
// open one. The test follows the message from the old key to the new one.
TEST_F(Feed, UnTextoLargoSeAbreConLeerMas) {
  Json lista = mensajes(0, 3);
  lista.push_back(textoLargo(3));
  mostrar(entradas(lista));
  Gtk::Widget* fila = feed_.lista().filaDe("m3");
  ASSERT_TRUE(fila);
  auto* enlace = buscar(*fila, "leer-mas");
  ASSERT_TRUE(enlace);
  const int cortada = fila->get_allocated_height();
  testing::clic(*enlace);
  // The opened text is a row of its own, measured whole.
  ASSERT_TRUE(esperarHasta([&] { return !feed_.lista().filaDe("m3"); }));
  asentar();
  Gtk::Widget* abierta = nullptr;
  for (const auto& clave : feed_.lista().disposicion().claves()) {
    // The open row's key is the message id, the separator byte 0x1F and a suffix. Matching up to
    // the separator keeps an id such as "m30" from being taken for m3.
    if (clave.starts_with("m3\x1f")) abierta = feed_.lista().filaDe(clave);
  }
  ASSERT_TRUE(abierta);
  EXPECT_FALSE(buscar(*abierta, "leer-mas"));
  EXPECT_GT(abierta->get_allocated_height(), cortada);
  // It stays open when the feed is built again.
  mostrar(entradas(lista));
  // The list is the same as the first time, yet no row has the plain key: the open state is kept
  // outside the list and wins when the rows are worked out again.
  EXPECT_FALSE(feed_.lista().filaDe("m3"));
}

// The link must be reachable and usable by keyboard alone, though it sits inside a label in a row
// between other rows.
TEST_F(Feed, ConTabSeLlegaALeerMasEntreLasFilasYEnterLoAbre) {
  Json lista = mensajes(0, 3);
  lista.push_back(textoLargo(7));  // its own id: an opened text stays open for the whole run
  lista.push_back(texto(8));
  mostrar(entradas(lista));
  Gtk::Widget* leer = testing::controlLlamado(feed_, "Leer más");
  ASSERT_TRUE(leer);
  testing::activarVentana(*leer);
  // At most 40 presses of Tab, so a link that cannot be reached fails the next assertion and does
  // not hang the test.
  for (int i = 0; i < 40 && !leer->is_focus(); ++i) testing::tecla(*leer, GDK_KEY_Tab);
  ASSERT_TRUE(leer->is_focus());
  testing::tecla(*leer, GDK_KEY_Return);
  EXPECT_TRUE(esperarHasta([&] { return !feed_.lista().filaDe("m7"); }));
  EXPECT_TRUE(feed::textoAbierto("m7"));
}

// Three messages differ in one thing each: m1 has a task with a column, m2 a task without one, and
// m3 is a message that tasks were created from. The first shows its place, the second falls back
// to the plain mark, and the third gets a trail.
TEST_F(Feed, UnaTareaConSuLugarLoMuestraEnSuPieYUnPedidoLlevaSuHuellaDebajo) {
  Json lista = mensajes(0, 4);
  lista[1]["milestoneEstado"] = {{"id", "t1"}, {"workflowState", "active"}, {"columna", {{"id", "L1"}, {"nombre", "Diseño"}}}};
  lista[2]["milestoneEstado"] = {{"id", "t2"}, {"workflowState", "active"}};  // no column: no place
  lista[3]["tareasCreadas"] = Json::array({{{"id", "t9"}, {"titulo", "Otra"}, {"chatId", "c9"}}});
  auto e = entradas(lista);
  e.messageIdsConHito = {"m1", "m2"};
  // Stands in for the host's place widget with a label of the description alone, so the text
  // checked below comes from the state and column read out of the message: "active" and "Diseño"
  // give "Activa, columna Diseño".
  e.ubicacionDeTarea = [](const UbicacionDeTarea& u, Argb) -> Gtk::Widget* {
    return Gtk::make_managed<Gtk::Label>(u.descripcion());
  };
  std::vector<std::string> huellas;
  // Records the first task of each trail requested. Comparing the whole record with one "t9" also
  // proves that the trail was built once and for no other message.
  e.huellaDeTareas = [&](const std::vector<TareaCreada>& tareas) -> Gtk::Widget* {
    huellas.push_back(tareas.front().id);
    auto* huella = Gtk::make_managed<Gtk::Label>("huella");
    huella->set_name("huella-de-prueba");
    return huella;
  };
  mostrar(std::move(e));
  auto* lugar = buscar(*feed_.lista().filaDe("m1"), "burbuja-estado-de-tarea");
  ASSERT_TRUE(lugar);
  EXPECT_TRUE(dice(*lugar, "Activa, columna Diseño"));
  EXPECT_FALSE(dice(*feed_.lista().filaDe("m1"), "Tarea"));
  EXPECT_FALSE(buscar(*feed_.lista().filaDe("m2"), "burbuja-estado-de-tarea"));
  EXPECT_TRUE(dice(*feed_.lista().filaDe("m2"), "Tarea"));
  // Only the message tasks were requested from builds a trail.
  EXPECT_EQ(huellas, std::vector<std::string>{"t9"});
  EXPECT_TRUE(buscar(*feed_.lista().filaDe("m3"), "huella-de-prueba"));
}

// Task marks and the search band come from sets and an index beside the messages, not from the
// messages themselves, so they must follow a change even when the list stays equal.
TEST_F(Feed, UnMensajeConTareaLoDiceEnSuPie) {
  auto e = entradas(mensajes(0, 5));
  // A closed task is in both sets: the first gives the message its mark and the second changes the
  // wording. m3 is therefore open and m4 closed.
  e.messageIdsConHito = {"m3", "m4"};
  e.messageIdsConHitoCerrado = {"m4"};
  // This is a position in the message list, not a row number; index 2 is m2, whose row is counted
  // from the other end.
  e.searchFocusedIndex = 2;
  mostrar(std::move(e));
  auto* abierta = buscar(*feed_.lista().filaDe("m3"), "marca-de-tarea");
  auto* cerrada = buscar(*feed_.lista().filaDe("m4"), "marca-de-tarea");
  ASSERT_TRUE(abierta && cerrada);
  EXPECT_TRUE(dice(*abierta, "Tarea"));
  EXPECT_TRUE(dice(*cerrada, "Tarea completada"));
  EXPECT_FALSE(buscar(*feed_.lista().filaDe("m2"), "marca-de-tarea"));
  EXPECT_TRUE(tenida("m2", "zavilo-foco-de-busqueda"));
  // The search moves on: the kept row loses its band, the task closes.
  auto otra = entradas(mensajes(0, 5));
  otra.messageIdsConHito = {"m3"};
  otra.messageIdsConHitoCerrado = {"m3"};
  otra.searchFocusedIndex = 1;
  mostrar(std::move(otra));
  EXPECT_FALSE(tenida("m2", "zavilo-foco-de-busqueda"));
  EXPECT_TRUE(dice(*feed_.lista().filaDe("m3"), "Tarea completada"));
  EXPECT_FALSE(buscar(*feed_.lista().filaDe("m4"), "marca-de-tarea"));
}

// The buttons are made when the pointer enters the row and removed when it leaves. Before that,
// the row has just the empty holder for them.
TEST_F(Feed, ConElRatonEncimaOfreceOpcionesYReaccion) {
  std::vector<std::string> menus, reacciones;
  auto e = entradas(mensajes(0, 4));
  e.onMenu = [&](double, double, const Json& m) { menus.push_back(json::text(m, "id")); };
  e.onReact = [&](double, double, const Json& m) { reacciones.push_back(json::text(m, "id")); };
  mostrar(std::move(e));
  Gtk::Widget* fila = feed_.lista().filaDe("m2");
  ASSERT_TRUE(buscar(*fila, "acciones-con-mouse"));
  Gtk::Widget& zona = *fila;
  EXPECT_FALSE(buscar(*fila, "opciones-con-mouse"));
  EXPECT_FALSE(buscar(*fila, "reaccionar-con-mouse"));
  testing::cruzar(zona, true);
  testing::dejarDibujar();
  auto* reaccionar = buscar(*fila, "reaccionar-con-mouse");
  ASSERT_TRUE(reaccionar);
  auto* opciones = buscar(*fila, "opciones-con-mouse");
  ASSERT_TRUE(opciones);
  EXPECT_EQ(testing::nombreAccesible(*opciones), "Abrir opciones del mensaje");
  // GTK gives a widget a real size in a later layout pass, and until then it measures 1 by 1. A
  // click sent earlier would have no proper place to land.
  ASSERT_TRUE(esperarHasta([&] { return opciones->get_allocated_width() > 1; }));
  testing::clic(*opciones);
  testing::clic(*reaccionar);
  EXPECT_EQ(menus, std::vector<std::string>{"m2"});
  EXPECT_EQ(reacciones, std::vector<std::string>{"m2"});
  testing::cruzar(zona, false);
  EXPECT_FALSE(buscar(*fila, "opciones-con-mouse"));
  EXPECT_FALSE(buscar(*fila, "reaccionar-con-mouse"));
}

// Guards against hover buttons left over from the content a row had before. It changes one message
// in place several times and hovers over the same row after each change.
TEST_F(Feed, UnaFilaReconstruidaOfreceLosBotonesDeSuContenidoNuevo) {
  // Shows the same four messages with m2 replaced, so nothing but the content of that one row
  // differs between calls.
  const auto con = [&](Json m2) {
    auto lista = mensajes(0, 4);
    lista[2] = std::move(m2);
    auto e = entradas(std::move(lista));
    e.onMenu = [](double, double, const Json&) {};
    mostrar(std::move(e));
  };
  con(texto(2));
  Gtk::Widget* fila = feed_.lista().filaDe("m2");
  ASSERT_TRUE(fila);
  // One full crossing before the changes makes the row build its buttons for the first content;
  // without it there would be nothing old to leave behind.
  testing::cruzar(*fila, true);
  testing::cruzar(*fila, false);
  // The same row takes each new content in turn: the pointer finds that
  // content's buttons, or none on a deleted message.
  struct Caso {
    const char* nombre;
    Json mensaje;
    bool conBotones;
  };
  Json editado = texto(2);
  editado["text"] = "Editado";
  Json borrado = texto(2);
  borrado["deleted"] = true;
  Json otraVez = texto(2);
  otraVez["text"] = "Otra vez";
  for (const Caso& caso : {Caso{"editado", editado, true}, Caso{"borrado", borrado, false},
                           Caso{"otra_vez", otraVez, true}}) {
    SCOPED_TRACE(caso.nombre);
    con(caso.mensaje);
    // The row's widget must be the one from the start. With a new widget for each content the
    // checks below would pass without testing any reuse.
    ASSERT_EQ(feed_.lista().filaDe("m2"), fila);
    testing::cruzar(*fila, true);
    testing::dejarDibujar();
    EXPECT_EQ(buscar(*fila, "opciones-con-mouse") != nullptr, caso.conBotones);
    EXPECT_EQ(buscar(*fila, "reaccionar-con-mouse") != nullptr, caso.conBotones);
    testing::cruzar(*fila, false);
    EXPECT_FALSE(buscar(*fila, "opciones-con-mouse"));
  }
}

// The divider belongs to the row of the first unread message and takes its number from the inputs:
// m5 to m9 are five, and m9 alone is one, which also changes the wording to the singular.
TEST_F(Feed, ElDivisorCuentaLosNoLeidos) {
  auto e = entradas(mensajes(0, 10));
  e.firstUnreadId = "m5";
  e.unreadCount = 5;
  mostrar(std::move(e));
  Gtk::Widget* fila = feed_.lista().filaDe("m5");
  ASSERT_TRUE(fila);
  EXPECT_EQ(textoDe(buscar(*fila, "divisor-no-leidos")), "5 mensajes no leídos");

  // The same rows follow a new first unread message.
  auto otra = entradas(mensajes(0, 10));
  otra.firstUnreadId = "m9";
  otra.unreadCount = 1;
  mostrar(std::move(otra));
  // The row that loses the divider stays the same widget, so the divider must be taken out of it
  // and not merely left out of a new row.
  EXPECT_EQ(feed_.lista().filaDe("m5"), fila);
  EXPECT_FALSE(buscar(*fila, "divisor-no-leidos"));
  EXPECT_EQ(textoDe(buscar(*feed_.lista().filaDe("m9"), "divisor-no-leidos")), "1 mensaje no leído");
}

// The state of a send changes while its id stays, so the row is updated in place: "pending" is
// read out as "Enviando", and "failed" must add the retry control to that same widget.
TEST_F(Feed, UnEnvioQueFallaMuestraSusControlesEnLaMismaFila) {
  Json lista = mensajes(0, 4);
  lista[3]["isMe"] = true;
  lista[3]["status"] = "pending";
  mostrar(entradas(lista));
  Gtk::Widget* fila = feed_.lista().filaDe("m3");
  ASSERT_TRUE(fila);
  EXPECT_EQ(testing::descripcionAccesible(*buscar(*fila, "pie-de-burbuja")), "Enviando");
  lista[3]["status"] = "failed";
  mostrar(entradas(lista));
  EXPECT_EQ(feed_.lista().filaDe("m3"), fila);
  EXPECT_TRUE(buscar(*fila, "reintentar-al-costado"));
}

// A tap on a quote works for a message that is far out of view, and one on a quote whose message
// is not in the list gives a notice and no jump.
TEST_F(Feed, TocarUnaCitaLlevaAlMensajeYLoResalta) {
  // Three hundred messages put m3 so far from the bottom that it has no row at first; the tap has
  // to find its position, scroll there and have the row built.
  Json lista = mensajes(0, 300);
  Json respuesta = texto(300);
  respuesta["replyTo"] = {{"id", "m3"}, {"sender", "Ana"}, {"text", "Mensaje número 3"}};
  lista.push_back(respuesta);
  Json perdida = texto(301);
  perdida["id"] = "m301";
  perdida["replyTo"] = {{"id", "no-esta"}, {"sender", "Ana"}, {"text", "viejo"}};
  lista.push_back(perdida);
  mostrar(entradas(lista));
  ASSERT_FALSE(feed_.lista().filaDe("m3"));

  Gtk::Widget* fila = feed_.lista().filaDe("m300");
  ASSERT_TRUE(fila);
  auto* cita = buscar(*fila, "cita-de-respuesta");
  ASSERT_TRUE(cita);
  testing::clic(*cita);
  // Waits for the navigator to name m3 as highlighted, which comes after the jump; by then the row
  // must exist and carry the tint.
  ASSERT_TRUE(esperarHasta([&] { return navegador_.resaltado() == std::optional<std::string>("m3"); }));
  ASSERT_TRUE(feed_.lista().filaDe("m3"));
  EXPECT_TRUE(tenida("m3", "zavilo-resaltado"));
  // The highlight goes out by the clock: 1600 ms later it must be gone. No real time passes.
  reloj_.advance(milliseconds(1600));
  EXPECT_FALSE(tenida("m3", "zavilo-resaltado"));
  EXPECT_TRUE(avisos.empty());

  // The jump left the view near m3, where the newest rows are out of sight, so it goes back to the
  // bottom before m301 is looked up.
  feed_.lista().irAlBorde();
  feed_.lista().actualizar();
  testing::dejarDibujar();
  Gtk::Widget* otra = feed_.lista().filaDe("m301");
  ASSERT_TRUE(otra);
  testing::clic(*buscar(*otra, "cita-de-respuesta"));
  ASSERT_TRUE(esperarHasta([&] { return !avisos.empty(); }));
  EXPECT_EQ(avisos.front(), "El mensaje citado no está en esta conversación");
}

// A notice, a deleted message and a formatted text each take a different form. The deleted one has
// no text in its JSON and shows a fixed sentence.
TEST_F(Feed, CadaFormaSeDibujaConSuTexto) {
  Json lista = Json::array({
      Json{{"id", "s1"}, {"type", "system"}, {"text", "Ana se unió"}, {"createdAtMs", kInicio}},
      Json{{"id", "d1"}, {"type", "text"}, {"deleted", true}, {"isMe", false}, {"createdAtMs", kInicio + 1000}},
      Json{{"id", "t1"}, {"type", "text"}, {"text", "**hola** <b>"}, {"isMe", true}, {"status", "read"},
           {"createdAtMs", kInicio + 2000}},
  });
  mostrar(entradas(lista));
  ASSERT_TRUE(feed_.lista().filaDe("s1"));
  EXPECT_TRUE(dice(*feed_.lista().filaDe("s1"), "Ana se unió"));
  ASSERT_TRUE(feed_.lista().filaDe("d1"));
  EXPECT_TRUE(dice(*feed_.lista().filaDe("d1"), "Se eliminó este mensaje"));
  Gtk::Widget* propia = feed_.lista().filaDe("t1");
  ASSERT_TRUE(propia);
  // The markup is the text's own: the angle brackets stay text.
  EXPECT_EQ(textoDe(buscar(*propia, "texto-de-mensaje")), "hola <b>");
  EXPECT_EQ(testing::descripcionAccesible(*buscar(*propia, "pie-de-burbuja")), "Leído");
}

// The typing bubble comes and goes through a notifier, without the feed being shown again. It runs
// once for a group and once for a chat of two.
TEST_F(Feed, QuienEscribeApareceAbajoSinReconstruirElFeed) {
  Notifier escribiendo;
  std::optional<std::string> quien;
  for (bool grupo : {true, false}) {
    auto e = entradas(mensajes(0, 5));
    e.isGroup = grupo;
    e.typingNotifier = &escribiendo;
    // The label is a function read at each notice, not a value copied in, so changing `quien` and
    // then notifying is enough; the change alone does nothing.
    e.typingLabel = [&] { return quien; };
    quien.reset();
    mostrar(std::move(e));
    Gtk::Widget* ultima = feed_.lista().filaDe("m4");
    ASSERT_TRUE(ultima);
    EXPECT_FALSE(buscar(feed_, "typing-bubble"));

    quien = "Ana está escribiendo…";
    escribiendo.notifyListeners();
    asentar();
    auto* burbuja = buscar(feed_, "typing-bubble");
    ASSERT_TRUE(burbuja);
    EXPECT_GT(burbuja->get_allocated_height(), 10);
    // The name of who is typing appears in a group, where it could be anyone, and is left out in a
    // chat of two.
    EXPECT_EQ(buscar(feed_, "quien-escribe") != nullptr, grupo);
    // The message rows kept their widgets.
    EXPECT_EQ(feed_.lista().filaDe("m4"), ultima);

    // An empty string means that nobody is typing, just as the missing value at the start of each
    // round does.
    quien = std::string();
    escribiendo.notifyListeners();
    asentar();
    EXPECT_FALSE(buscar(feed_, "typing-bubble"));
  }
}

TEST_F(Feed, UnEnlaceSeAbrePorElAbridorDeLaAplicacion) {
  std::vector<std::string> abiertos;
  // The opener is set for the whole program, not for this feed. It holds a reference to the local
  // `abiertos`, so it must be taken off at the end of the test.
  ponerAbridorDeLinks([&](const std::string& url) { abiertos.push_back(url); });
  // The address contains "&", "<" and ">", which have a meaning in Pango markup. They must reach
  // the opener as they were written, not in escaped form.
  Json lista = Json::array({Json{{"id", "l1"}, {"type", "text"}, {"text", "ver https://zavilo.example/a?b=1&c=<2>"},
                                 {"createdAtMs", kInicio}}});
  mostrar(entradas(lista));
  auto* texto = dynamic_cast<Gtk::Label*>(buscar(*feed_.lista().filaDe("l1"), "texto-de-mensaje"));
  ASSERT_TRUE(texto);
  bool manejado = false;
  g_signal_emit_by_name(texto->gobj(), "activate-link", "https://zavilo.example/a?b=1&c=<2>", &manejado);
  EXPECT_TRUE(manejado);
  EXPECT_EQ(abiertos, std::vector<std::string>{"https://zavilo.example/a?b=1&c=<2>"});
  ponerAbridorDeLinks(nullptr);
}

// Notices in a row share one block, held by the row of the first. Closed, it shows their number
// and the last one's text; the other rows keep their keys but have height 0.
TEST_F(Feed, LosAvisosSeguidosSePlieganEnUnBloque) {
  // Opened blocks are remembered for the whole run: these ids are this test's own.
  Json lista = Json::array({
      Json{{"id", "n1"}, {"type", "system"}, {"text", "Tarea creada"}, {"createdAtMs", kInicio}},
      Json{{"id", "n2"}, {"type", "system"}, {"text", "Se movió la tarea"}, {"createdAtMs", kInicio + 1000}},
      Json{{"id", "n3"}, {"type", "system"}, {"text", "Tarea cerrada"}, {"createdAtMs", kInicio + 2000}},
  });
  mostrar(entradas(lista));
  Gtk::Widget* primera = feed_.lista().filaDe("n1");
  ASSERT_TRUE(primera);
  EXPECT_EQ(textoDe(buscar(*primera, "titulo-de-avisos")), "3 avisos de tareas");
  EXPECT_EQ(textoDe(buscar(*primera, "previa-de-avisos")), "Tarea cerrada");
  // Opened, it lists every notice and takes the room they need.
  const double cerrado = primera->get_allocated_height();
  auto* cabecera = buscar(*primera, "cabecera-de-avisos");
  ASSERT_TRUE(cabecera);
  testing::clic(*cabecera);
  // From here on the search starts at the feed and not at `primera`, so it finds the block even if
  // opening it moved it to another row.
  ASSERT_TRUE(esperarHasta([&] { return buscar(feed_, "aviso") != nullptr; }));
  asentar();
  EXPECT_EQ(testing::contar(feed_, "aviso"), 3);
  EXPECT_FALSE(buscar(feed_, "previa-de-avisos"));
  Gtk::Widget* abierta = buscar(feed_, "bloque-de-avisos");
  ASSERT_TRUE(abierta);
  EXPECT_GT(abierta->get_allocated_height(), cerrado);
  // The later notices of the run take no room.
  EXPECT_EQ(feed_.lista().disposicion().alto(*feed_.lista().disposicion().indiceDe("n3")), 0);
  EXPECT_EQ(feed_.lista().disposicion().alto(*feed_.lista().disposicion().indiceDe("n2")), 0);

  // A second tap closes it again (and leaves the run's memory as it found it).
  testing::clic(*buscar(feed_, "cabecera-de-avisos"));
  ASSERT_TRUE(esperarHasta([&] { return buscar(feed_, "previa-de-avisos") != nullptr; }));
  EXPECT_FALSE(buscar(feed_, "aviso"));
}

// The same tap means two things: with nothing selected the row ignores it, and once a selection is
// on it adds the row or takes it out.
TEST_F(FeedConSeleccion, UnToqueAlternaLaFilaMientrasHaySeleccion) {
  Json lista = mensajes(0, 8);
  lista.push_back(Json{{"id", "s1"}, {"type", "system"}, {"text", "Tarea creada"}, {"createdAtMs", kInicio + 600'000}});
  mostrar(conSeleccion(lista));
  // Without a selection a tap belongs to the bubble.
  testing::clic(*feed_.lista().filaDe("m6"));
  EXPECT_FALSE(seleccion_.activa());

  // The first message is selected through the selection itself, as a tap cannot start one; m7 then
  // stays selected and is the one counted at the end.
  seleccion_.alternar("m7");
  EXPECT_TRUE(seleccionada("m7"));
  testing::clic(*feed_.lista().filaDe("m6"));
  EXPECT_TRUE(seleccion_.contiene("m6"));
  EXPECT_TRUE(seleccionada("m6"));
  testing::clic(*feed_.lista().filaDe("m6"));
  EXPECT_FALSE(seleccion_.contiene("m6"));
  EXPECT_FALSE(seleccionada("m6"));
  // A notice is never selected.
  testing::clic(*feed_.lista().filaDe("s1"));
  EXPECT_FALSE(seleccion_.contiene("s1"));
  EXPECT_EQ(seleccion_.cantidad(), 1u);
}

// The islands show while exactly one message is selected. The test checks their place and actions
// without animations first, then their timing with them.
TEST_F(FeedConSeleccion, LasIslasAcompananAlUnicoSeleccionado) {
  mostrar(conSeleccion(mensajes(0, 12)));
  EXPECT_FALSE(feed_.islas());
  // Without animations (as the harness runs GTK) they come and go at once.
  seleccion_.alternar("m10");
  IslasDelMensaje* islas = feed_.islas();
  ASSERT_TRUE(islas);
  EXPECT_EQ(buscar(*islas, "isla-tarea")->get_opacity(), 1);
  ASSERT_TRUE(esperarHasta([&] { return islas->get_allocated_height() > 1; }));
  // Above the message, 12 in from its left edge (someone else's message).
  Gtk::Widget* fila = feed_.lista().filaDe("m10");
  int filaX = 0, filaY = 0, islasX = 0, islasY = 0;
  fila->translate_coordinates(feed_, 0, 0, filaX, filaY);
  islas->translate_coordinates(feed_, 0, 0, islasX, islasY);
  // The islands end 4 above the row: with a row at 300 and islands 40 high, they start at 256.
  // Both positions are first translated to the feed, since the two widgets have different parents.
  EXPECT_EQ(islasY + islas->get_allocated_height() + 4, filaY);
  EXPECT_EQ(islasX, filaX + 12);
  ASSERT_TRUE(buscar(*islas, "isla-tarea"));
  testing::clic(*buscar(*islas, "isla-tarea"));
  EXPECT_EQ(tareas, std::vector<std::string>{"m10"});
  ASSERT_TRUE(buscar(*islas, "reaccion-rapida-\xF0\x9F\x91\x8D"));
  testing::clic(*buscar(*islas, "reaccion-rapida-\xF0\x9F\x91\x8D"));
  EXPECT_EQ(reacciones, std::vector<std::string>{"\xF0\x9F\x91\x8D"});
  // A second message makes two selected, so the islands go. Clearing the selection then gives the
  // animated half a fresh start.
  seleccion_.alternar("m9");
  EXPECT_FALSE(feed_.islas());
  seleccion_.limpiar();

  // With animations: 200 ms to appear, 100 ms to leave, on the clock.
  const testing::ConAnimaciones animaciones;
  seleccion_.alternar("m10");
  islas = feed_.islas();
  ASSERT_TRUE(islas);
  Gtk::Widget* tarea = buscar(*islas, "isla-tarea");
  EXPECT_EQ(tarea->get_opacity(), 0);
  // After 80 of the 200 ms the opacity is strictly between 0 and 1; the next 128 make 208, past
  // the end, where both the progress and the opacity must be exactly 1.
  reloj_.advance(milliseconds(80));
  EXPECT_GT(tarea->get_opacity(), 0);
  EXPECT_LT(tarea->get_opacity(), 1);
  reloj_.advance(milliseconds(128));
  EXPECT_EQ(feed_.avanceDeIslas(), 1);
  EXPECT_EQ(tarea->get_opacity(), 1);
  // A second selected message sends them away; leaving, they take no clicks.
  seleccion_.alternar("m9");
  ASSERT_TRUE(feed_.islas());
  // On the way out the islands still exist and can be seen, so being insensitive is what keeps a
  // click from acting on a message that is no longer the only one. They are gone 112 ms later,
  // past the 100 they take.
  EXPECT_FALSE(feed_.islas()->get_sensitive());
  reloj_.advance(milliseconds(112));
  EXPECT_FALSE(feed_.islas());
  // Back to one, they come back for the one left.
  seleccion_.alternar("m10");
  EXPECT_TRUE(feed_.islas());
}

// Renders a selected message with its islands, and the way-back button with
// its badge, to the PNG named by ZAVILO_VISTA_DE_ISLAS, for review by eye.
TEST_F(FeedConSeleccion, VistaDeIslasParaRevisar) {
  auto e = conSeleccion(mensajes(0, 40));
  e.unreadCount = 3;
  mostrar(std::move(e));
  feed_.lista().desplazarA(feed_.lista().get_vadjustment()->get_upper() / 2);
  testing::dejarDibujar();
  const auto& claves = feed_.lista().disposicion().claves();
  std::string elegida;
  for (const auto& clave : claves) {
    Gtk::Widget* fila = feed_.lista().filaDe(clave);
    int x = 0, y = 0;
    // Takes a message row that starts between 200 and 400 down the feed, which leaves room above
    // it for the islands. If several fit, the last one visited is used.
    if (fila && clave.starts_with("m") && fila->translate_coordinates(feed_, 0, 0, x, y) && y > 200 && y < 400) {
      elegida = clave;
    }
  }
  ASSERT_FALSE(elegida.empty());
  seleccion_.alternar(elegida);
  ASSERT_TRUE(feed_.islas());
  ASSERT_TRUE(esperarHasta([&] { return feed_.islas()->get_allocated_height() > 1; }));
  ASSERT_TRUE(esperarHasta([&] { return buscar(feed_, "no-leidos-al-fondo") != nullptr; }));
  // The badge and the islands settle over a few frames.
  for (int i = 0; i < 10; ++i) testing::dejarDibujar();
  // The picture is written just when the variable is set; otherwise the test still checks that the
  // islands and the badge appear.
  if (const char* archivo = std::getenv("ZAVILO_VISTA_DE_ISLAS")) testing::guardarPng(feed_, archivo);
}

// Two clicks on one message row ask for a reply to it, once. The same on a notice adds nothing, so
// the record still has its single entry.
TEST_F(FeedConSeleccion, UnDobleClicResponde) {
  Json lista = mensajes(0, 6);
  lista.push_back(Json{{"id", "s1"}, {"type", "system"}, {"text", "Tarea creada"}, {"createdAtMs", kInicio + 600'000}});
  mostrar(conSeleccion(lista));
  Gtk::Widget* fila = feed_.lista().filaDe("m4");
  ASSERT_TRUE(fila);
  testing::clic(*fila);
  testing::clic(*fila);
  EXPECT_EQ(respuestas, std::vector<std::string>{"m4"});
  testing::clic(*feed_.lista().filaDe("s1"));
  testing::clic(*feed_.lista().filaDe("s1"));
  EXPECT_EQ(respuestas.size(), 1u);
}

// The button appears away from the bottom, and its badge shows the unread count until the bottom
// has been reached once.
TEST_F(Feed, ElBotonAlFondoCuentaLosNoLeidosUnaVez) {
  auto e = entradas(mensajes(0, 60));
  e.unreadCount = 5;
  mostrar(std::move(e));
  EXPECT_FALSE(buscar(feed_, "ir-al-ultimo"));
  feed_.lista().desplazarA(0);
  testing::dejarDibujar();
  ASSERT_TRUE(buscar(feed_, "ir-al-ultimo"));
  EXPECT_EQ(textoDe(buscar(feed_, "no-leidos-al-fondo")), "5");
  feed_.lista().irAlBorde();
  testing::dejarDibujar();
  EXPECT_FALSE(buscar(feed_, "ir-al-ultimo"));
  // The inputs still say 5 unread, but the visit to the bottom has used that number up, so
  // scrolling away again brings back the button without a badge.
  feed_.lista().desplazarA(0);
  testing::dejarDibujar();
  EXPECT_FALSE(buscar(feed_, "no-leidos-al-fondo"));
  // Messages that arrive while the button shows are counted.
  auto mas = entradas(mensajes(0, 62));
  mas.unreadCount = 5;
  // Going from 60 to 62 messages gives 2, not 5 or 7: what counts is what arrived at the newest
  // end since then.
  mostrar(std::move(mas));
  EXPECT_EQ(textoDe(buscar(feed_, "no-leidos-al-fondo")), "2");
}

// An older page grows the feed at its oldest end: nothing new waits below.
TEST_F(Feed, UnaPaginaAnteriorNoCuentaComoMensajesNuevos) {
  mostrar(entradas(mensajes(20, 80)));
  feed_.lista().desplazarA(0);
  testing::dejarDibujar();
  ASSERT_TRUE(buscar(feed_, "ir-al-ultimo"));
  EXPECT_FALSE(buscar(feed_, "no-leidos-al-fondo"));
  // The list grows from 60 to 80 messages, all twenty at the old end. A count based on the length
  // alone would show 20 here.
  mostrar(entradas(mensajes(0, 80)));
  testing::dejarDibujar();
  EXPECT_FALSE(buscar(feed_, "no-leidos-al-fondo"));
  // A message that arrives at the newest end counts.
  mostrar(entradas(mensajes(0, 81)));
  EXPECT_EQ(textoDe(buscar(feed_, "no-leidos-al-fondo")), "1");
}

// The selected band starts below the day chip: the chip keeps the feed's
// own background.
// Rows of the chat shown before serve the next one: a row taken again
// shows its new message alone, with none of the old one's tints or islands.
TEST_F(FeedConSeleccion, UnaFilaReusadaNoGuardaNadaDeSuMensajeAnterior) {
  // The open menu is shared by both showings and names m1, an id that the second chat does not
  // have; the same goes for the selected m6.
  ValueNotifier<std::optional<std::string>> menuAbierto{std::string("m1")};
  auto antes = conSeleccion(mensajes(0, 8));
  antes.menuAbierto = &menuAbierto;
  mostrar(std::move(antes));
  seleccion_.alternar("m6");
  ASSERT_TRUE(feed_.islas());
  // The old tints must be on before the change, or finding none afterwards would prove nothing.
  ASSERT_TRUE(seleccionada("m6") && tenida("m1", "zavilo-menu-abierto"));
  std::set<Gtk::Widget*> filasDelAnterior;
  for (const auto& clave : feed_.lista().disposicion().claves())
    if (Gtk::Widget* fila = feed_.lista().filaDe(clave)) filasDelAnterior.insert(fila);

  // A shorter chat, with the selection and the open menu of the first one
  // still on: some old rows wait aside, unused.
  Json otro = mensajes(100, 104);
  auto despues = conSeleccion(otro);
  despues.menuAbierto = &menuAbierto;
  mostrar(std::move(despues));
  int reusadas = 0;
  for (const Json& mensaje : otro) {
    const std::string id = json::text(mensaje, "id");
    Gtk::Widget* fila = feed_.lista().filaDe(id);
    ASSERT_TRUE(fila) << id;
    // The set holds each old widget once, so this adds 1 for a row taken over from the first chat
    // and 0 for a new one.
    reusadas += filasDelAnterior.count(fila);
    EXPECT_EQ(fila->get_name(), id);
    EXPECT_EQ(textoDe(buscar(*fila, "texto-de-mensaje")), json::text(mensaje, "text"));
    EXPECT_TRUE(buscar(*fila, "burbuja-" + id)) << id;
    for (const char* tinte : {"zavilo-seleccionada", "zavilo-menu-abierto", "zavilo-resaltado"}) {
      // The tint is looked for in two ways, through the fixture and as a style class on the row
      // itself, so a class left on a reused widget is caught as well.
      EXPECT_FALSE(tenida(id, tinte)) << id << " " << tinte;
      EXPECT_FALSE(fila->get_style_context()->has_class(tinte)) << id << " " << tinte;
    }
  }
  EXPECT_GT(reusadas, 0) << "ninguna fila se reusó";
  EXPECT_FALSE(feed_.islas());
  // Eight messages gave way to four, so some rows are left over and kept aside. The last check
  // makes sure that no bubble of the old chat can still be found in the feed.
  EXPECT_GT(feed_.lista().filasApartadas(), 0u);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(buscar(feed_, "burbuja-m" + std::to_string(i))) << i;
}

// As the oldest message, m0 has the day separator inside its own row, above its bubble. Tinting
// the whole row would colour the separator too.
TEST_F(FeedConSeleccion, ElTinteDeLaSeleccionNoCubreElSeparadorDeDia) {
  mostrar(conSeleccion(mensajes(0, 4)));
  seleccion_.alternar("m0");
  testing::dejarDibujar();
  Gtk::Widget* fila = feed_.lista().filaDe("m0");
  ASSERT_TRUE(fila);
  Gtk::Widget* dia = buscar(*fila, "separador-de-dia");
  Gtk::Widget* burbuja = buscar(*fila, "burbuja-m0");
  ASSERT_TRUE(dia && burbuja);
  int x = 0, yDia = 0, yBurbuja = 0;
  // Both points are taken at half the height of their widget and translated to the row, whose
  // pixels are read below. `x` is just filled in by the call; the colour is read at column 2, near
  // the left edge.
  ASSERT_TRUE(dia->translate_coordinates(*fila, 0, dia->get_allocated_height() / 2, x, yDia));
  ASSERT_TRUE(burbuja->translate_coordinates(*fila, 0, burbuja->get_allocated_height() / 2, x, yBurbuja));
  // The tint comes in over the next frames: wait for the chosen row to show
  // it, then look at the separator above it.
  EXPECT_TRUE(esperarHasta([&] { return testing::colorEn(*fila, 2, yBurbuja).get_alpha() > 0.1; }))
      << "la fila elegida no se tiñó";
  // Transparency tells the tint from the bare row: above 0.1 counts as tinted and below 0.05 as
  // untouched, with a gap between for rounding.
  EXPECT_LT(testing::colorEn(*fila, 2, yDia).get_alpha(), 0.05) << "el separador quedó teñido";
}

// Renders a chat with every kind of row this feed draws to the PNG named by
// ZAVILO_VISTA_DEL_FEED, for review by eye; without it the test only builds.
TEST_F(Feed, VistaParaRevisar) {
  // Puts a quote, two notices in a row, formatted text, a failed text and a failed file into one
  // chat, with an unread divider before the formatted one.
  Json lista = mensajes(0, 6);
  lista[1]["replyTo"] = {{"id", "m0"}, {"sender", "Yo"}, {"text", "Mensaje número 0"}};
  lista.push_back(Json{{"id", "s1"}, {"type", "system"}, {"text", "Tarea creada"}, {"createdAtMs", kInicio + 400'000}});
  lista.push_back(Json{{"id", "s2"}, {"type", "system"}, {"text", "Se movió la tarea"}, {"createdAtMs", kInicio + 410'000}});
  lista.push_back(Json{{"id", "x1"}, {"type", "text"}, {"isMe", false}, {"sender", "Luis"}, {"senderId", "luis"},
                       {"text", "# Plan\n- **uno** con _énfasis_\n2) ver https://zavilo.example/x\n> cita\n@Ana listo"},
                       {"createdAtMs", kInicio + 420'000}});
  lista.push_back(Json{{"id", "f1"}, {"type", "text"}, {"isMe", true}, {"status", "failed"}, {"text", "No salió"},
                       {"createdAtMs", kInicio + 430'000}});
  lista.push_back(Json{{"id", "a1"}, {"type", "file"}, {"isMe", true}, {"status", "failed"}, {"text", "informe.pdf"},
                       {"falloCodigo", "sin_conexion"}, {"falloTexto", "Sin conexión"}, {"createdAtMs", kInicio + 440'000}});
  auto e = entradas(lista);
  e.firstUnreadId = "x1";
  e.unreadCount = 1;
  e.memberNames = {"Ana"};
  mostrar(std::move(e));
  if (const char* archivo = std::getenv("ZAVILO_VISTA_DEL_FEED")) testing::guardarPng(feed_, archivo);
  // The newest rows are in view after showing, so x1 must have a row whether or not a picture was
  // written.
  EXPECT_TRUE(feed_.lista().filaDe("x1"));
}

}  // namespace
}  // namespace zavilo
