/*
 * Opens the menu of a chat message and runs its actions against the fake server: copying,
 * reacting, editing, deleting, and deleting several at once. Each test calls preparar first, which
 * mounts the chat and builds the actions object on the composer fixture's controller and composer.
 * It then finds a message by its text, opens the menu or starts an action directly, answers the
 * dialogs by widget name, and checks the requests received or the messages left. Edits and
 * discards show locally at once, while requests arrive later and are waited for.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/menu_de_mensaje.h"

#include <gtest/gtest.h>
#include <gtkmm/textview.h>

#include "compositor_fixture.h"

namespace zavilo::testing {
namespace {

// Adds the message actions to the composer fixture, with helpers to find, send and open messages.
class MenuDeMensajeTest : public CompositorTest {
 protected:
  // Must come first in a test: acciones_ is null until then, and it is built from the controller
  // and composer that montar creates.
  AccionesDeMensaje& preparar(const std::string& chatId) {
    montar(chatId);
    acciones_ = std::make_unique<AccionesDeMensaje>(*controller_, *compositor_, clock);
    acciones_->onOtraAccion = [this](const std::string& valor, const Json&) { otras_.push_back(valor); };
    return *acciones_;
  }
  // otras_ is declared after acciones_ and would be destroyed before it. Releasing the actions
  // here means their callback, which writes to otras_, is gone first.
  ~MenuDeMensajeTest() override { acciones_.reset(); }

  // The message of `chatId` whose text is `texto`.
  Json mensajeCon(const std::string& chatId, const std::string& texto) {
    // Returns a copy of the first match, so the caller's message does not change when the chat
    // does.
    for (const Json* chat : controller_->chatsEnOrden())
      if (json::text(*chat, "id") == chatId)
        for (const Json& m : json::list(*chat, "messages"))
          if (json::text(m, "text") == texto) return m;
    // A miss marks the test as failed but lets it go on with an empty object. Polling with this
    // helper therefore needs the text to be in the chat from the first try.
    ADD_FAILURE() << "sin mensaje " << texto;
    return Json::object();
  }
  // Sends a text of mine and waits until the server has confirmed it.
  Json enviarYConfirmar(const std::string& texto) {
    controller_->envio().sendMessage(texto);
    // The message is in the chat as pending right after sending; the wait ends at the first other
    // status.
    EXPECT_TRUE(esperar([&] { return json::text(mensajeCon(json::text(controller_->activeChat(), "id"), texto), "status") != "pending"; }));
    // Looked up again after the wait, because the copy seen while pending would not carry what the
    // server's answer changed.
    return mensajeCon(json::text(controller_->activeChat(), "id"), texto);
  }
  void abrir(const Json& message, bool reducido = false, double x = 100, double y = 100) {
    // Spawned, so the test can go on and press entries while the menu is open.
    spawn(acciones_->abrirMenu(message, x, y, reducido), "[prueba] ");
    ASSERT_TRUE(esperarHasta([&] { return buscarEnVentana("menu-de-mensaje") != nullptr; }));
  }

  std::unique_ptr<AccionesDeMensaje> acciones_;
  std::vector<std::string> otras_;
};

TEST_F(MenuDeMensajeTest, ItemsSegunClaseYDerechos) {
  preparar("c-producto");
  const Json ajeno = mensajeCon("c-producto", "Subí los textos nuevos al tablero, ya pueden revisarlos.");
  abrir(ajeno);
  // The id of the message whose menu is open, published while it shows and empty again once it
  // closes.
  EXPECT_EQ(acciones_->menuAbierto.value(), json::optionalText(ajeno, "id"));
  for (const char* fila : {"menu-reacciones", "menu-milestone", "menu-copy", "menu-reply", "menu-mensaje-fijar",
                           "menu-mensaje-destacar", "menu-select", "menu-forward", "menu-share",
                           "menu-mensaje-denunciar", "menu-eliminar"})
    EXPECT_TRUE(hay(fila)) << fila;
  // Somebody else's message can be reported but not edited, and offers no delivery details; for
  // one of mine, below, the last entry and the report entry swap.
  EXPECT_FALSE(hay("menu-editar"));
  EXPECT_FALSE(hay("menu-info"));
  navegador_->atras();
  asentar();
  EXPECT_FALSE(acciones_->menuAbierto.value().has_value());

  const Json mio = mensajeCon("c-producto", "Creé la tarea para revisar los textos.");
  abrir(mio);
  EXPECT_TRUE(hay("menu-info"));
  EXPECT_FALSE(hay("menu-mensaje-denunciar"));
  EXPECT_FALSE(hay("menu-editar"));  // 30 minutes old: past the edit window
  navegador_->atras();
  asentar();
  // The reduced menu of the selection bar.
  abrir(mio, true);
  // The reduced form leaves out reacting, replying and deleting but still copies.
  EXPECT_FALSE(hay("menu-reacciones"));
  EXPECT_FALSE(hay("menu-reply"));
  EXPECT_FALSE(hay("menu-eliminar"));
  EXPECT_TRUE(hay("menu-copy"));
}

// Opened at a point near a corner of the window, the menu's card stays whole
// inside it, 8 from its edges, between 300 and 340 wide, and its rows never
// run past the card (in a window shorter than the menu they scroll).
TEST_F(MenuDeMensajeTest, CercaDeUnBordeSeMuestraEnteroDentroDeLaVentana) {
  preparar("c-producto");
  const Json ajeno = mensajeCon("c-producto", "Subí los textos nuevos al tablero, ya pueden revisarlos.");
  // The navigator's size stands for the window's, and the positions below are translated into its
  // coordinates, so both can be compared directly.
  const int ancho = navegador_->get_allocated_width(), alto = navegador_->get_allocated_height();
  struct Punto {
    double x, y;
  };
  // Three points that leave no room: the right edge, the bottom right corner, and low on the left
  // edge. At ancho - 5, a menu 300 wide opened to the right would run 295 past the window, so it
  // has to be shifted.
  for (const Punto punto : {Punto{ancho - 5.0, 100}, Punto{ancho - 5.0, alto - 5.0}, Punto{2, alto - 60.0}}) {
    abrir(ajeno, false, punto.x, punto.y);
    asentar();
    // Its rows, across; its card, down (the rows scroll inside it). On a
    // loaded machine the menu may take some more frames to be laid out.
    Gtk::Widget* filas = buscarEnVentana("menu-de-mensaje");
    Gtk::Widget* tarjeta = buscarEnVentana("menu-anclado");
    ASSERT_TRUE(filas && tarjeta);
    // GTK 3 gives a widget a width of 1 until it is laid out, so anything larger means it has a
    // real size.
    ASSERT_TRUE(esperarHasta([&] { return filas->get_mapped() && filas->get_allocated_width() > 1; }));
    ASSERT_TRUE(esperarCuadro(*filas));
    int x = 0, y = 0, yFilas = 0;
    // Only x matters here: the rows may be scrolled, so their vertical position says nothing about
    // the card.
    ASSERT_TRUE(filas->translate_coordinates(*navegador_, 0, 0, x, yFilas));
    const int w = filas->get_allocated_width();
    EXPECT_GE(x, 8) << punto.x;
    EXPECT_LE(x + w, ancho - 8) << punto.x;
    EXPECT_GE(w, 300 - 2);
    EXPECT_LE(w, 340);
    // x is overwritten, but the horizontal checks are already done; from here on only y counts.
    ASSERT_TRUE(tarjeta->translate_coordinates(*navegador_, 0, 0, x, y));
    EXPECT_GE(y, 8) << punto.y;
    EXPECT_LE(y + tarjeta->get_allocated_height(), alto - 8) << punto.y;
    for (const char* fila : {"menu-reacciones", "menu-eliminar"}) {
      Gtk::Widget* parte = buscarEnVentana(fila);
      ASSERT_TRUE(parte) << fila;
      EXPECT_LE(parte->get_allocated_width(), w) << fila;
    }
    // Closes the menu so the next point starts with none open, and the search does not find the
    // old one.
    navegador_->atras();
    asentar();
  }
}

TEST_F(MenuDeMensajeTest, CopiarYReaccionar) {
  preparar("c-lucia");
  const Json m = ultimo("c-lucia");
  abrir(m);
  elegir("menu-copy");
  // Both sides are optional, so this also fails if nothing was copied.
  EXPECT_EQ(portapapeles_.texto, json::optionalText(m, "text"));
  abrir(m);
  elegir("reaccion-👍");
  ASSERT_TRUE(esperar([&] { return server.lastRequest("POST", "/api/chats/c-lucia/messages/" + json::text(m, "id") + "/react"); }));
}

TEST_F(MenuDeMensajeTest, EditarGuardaElTextoNuevoYNoEnviaSiNoCambia) {
  preparar("c-lucia");
  const Json m = enviarYConfirmar("primer borrador");
  abrir(m);
  elegir("menu-editar");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-editar"); }));
  // The spaces around the text must be trimmed: only "versión final" is looked for afterwards.
  buscarComo<Gtk::TextView>(*navegador_, "editar-texto")->get_buffer()->set_text("  versión final  ");
  elegir("guardar");
  ASSERT_TRUE(esperar([&] { return json::text(mensajeCon("c-lucia", "versión final"), "text") == "versión final"; }));
  // The edit shows at once; the request reaches the server after, and only
  // then do its requests count for the unchanged save below.
  ASSERT_TRUE(esperar([&] { return server.lastRequest("PATCH", "/api/chats/c-lucia/messages/" + json::text(m, "id")); }));
  // Counted only once the first edit has arrived; otherwise its late request would look like one
  // sent by the unchanged save.
  const std::size_t pedidos = server.requests().size();
  abrir(mensajeCon("c-lucia", "versión final"));
  elegir("menu-editar");
  elegir("guardar");  // the same text: nothing goes out
  EXPECT_EQ(server.requests().size(), pedidos);
}

TEST_F(MenuDeMensajeTest, UnaEdicionDemasiadoLargaPreguntaYGuardaElTextoCortado) {
  preparar("c-lucia");
  const Json m = enviarYConfirmar("corto");
  // Starts the edit directly, since the menu entry is covered by the test above.
  spawn(acciones_->iniciarEdicion(m), "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-editar"); }));
  // Words, so that laying the long text out stays cheap.
  std::string largo;
  while (largo.size() < 9000) largo += "palabra ";
  // Each "palabra " is 8 bytes, so the loop stops at 1125 words, exactly 9000 bytes and over the
  // limit of 8000.
  buscarComo<Gtk::TextView>(*navegador_, "editar-texto")->get_buffer()->set_text(largo);
  elegir("guardar");
  ASSERT_TRUE(esperarHasta([&] { return hay("texto-demasiado-largo"); }));
  elegir("texto-largo-enviar");
  const std::string path = "/api/chats/c-lucia/messages/" + json::text(m, "id");
  ASSERT_TRUE(esperar([&] { return server.lastRequest("PATCH", path) != nullptr; }));
  const auto cuerpo = json::parse(server.lastRequest("PATCH", path)->body);
  ASSERT_TRUE(cuerpo);
  // The cut falls after word 1000, as 1000 x 8 is 8000, so the expected text ends in a space that
  // must not be trimmed.
  EXPECT_EQ(json::text(*cuerpo, "text"), largo.substr(0, 8000));
}

TEST_F(MenuDeMensajeTest, EliminarParaTodosYDescartarUnNoEnviado) {
  preparar("c-lucia");
  const Json m = enviarYConfirmar("para borrar");
  abrir(m);
  elegir("menu-eliminar");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-eliminar"); }));
  // My own message, already on the server, can be deleted for everybody.
  EXPECT_TRUE(hay("eliminar-para-todos"));
  elegir("eliminar-para-todos");
  ASSERT_TRUE(esperar([&] { return server.lastRequest("DELETE", "/api/chats/c-lucia/messages/" + json::text(m, "id")) != nullptr; }));

  // Set up after the first message was confirmed, so only the ones sent from here on are rejected.
  fake::FallasDeEnvio fallas(server);
  fallas.decidir = [](const Json&) { return fake::FallasDeEnvio::Falla::rechazar; };
  controller_->envio().sendMessage("sin enviar");
  ASSERT_TRUE(esperar([&] { return json::text(mensajeCon("c-lucia", "sin enviar"), "status") == "failed"; }));
  const Json fallido = mensajeCon("c-lucia", "sin enviar");
  ASSERT_EQ(json::text(fallido, "status"), "failed");
  abrir(fallido);
  elegir("menu-eliminar");
  // A message that never reached the server gets a different dialog, one that discards it.
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-descartar"); }));
  elegir("eliminar");
  // The message leaves the chat at once, so there is no wait here.
  EXPECT_EQ(mensaje("c-lucia", json::text(fallido, "id")), nullptr);
}

// The message "Creé la tarea..." carries the task "Revisar textos del tablero".
struct CasoDeTarea {
  const char* nombre;
  const char* respuesta;  // none: the task question is dismissed
  // Whether some request about the task is expected besides the message's own deletion.
  bool cierraLaTarea;
};

class BorrarConTarea : public MenuDeMensajeTest, public ::testing::WithParamInterface<CasoDeTarea> {};

TEST_P(BorrarConTarea, LaPreguntaCitaElTituloYSoloAmbosCierraLaTarea) {
  preparar("c-producto");
  const Json m = mensajeCon("c-producto", "Creé la tarea para revisar los textos.");
  spawn(acciones_->confirmarEliminar(m), "[prueba] ");
  elegir("eliminar-para-todos");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-eliminar-tarea"); }));
  bool citado = false;
  // The dialog is searched label by label for the exact sentence, which proves that the title is
  // quoted.
  for (Gtk::Widget* w : todos(*buscarEnVentana("dialogo-eliminar-tarea")))
    if (auto* label = dynamic_cast<Gtk::Label*>(w))
      citado = citado || label->get_text() == "Este mensaje tiene la tarea \"Revisar textos del tablero\" asociada.";
  EXPECT_TRUE(citado);
  if (GetParam().respuesta) elegir(GetParam().respuesta);
  else {
    // Going back dismisses only the question about the task; the message was already confirmed for
    // deletion.
    navegador_->atras();
    avanzar(Millis(300));
  }
  // The message is deleted whatever the answer, so this holds for all three rows.
  ASSERT_TRUE(esperar([&] {
    return server.lastRequest("DELETE", "/api/chats/c-producto/messages/" + json::text(m, "id")) != nullptr;
  }));
  // A request about the task could come after the message's deletion, so it gets time to appear
  // before its absence is trusted.
  avanzar(Millis(500));
  bool cerrada = false;
  // Any request whose path holds t-102 counts as touching the task.
  for (const auto& pedido : server.requests()) cerrada = cerrada || pedido.path.find("t-102") != std::string::npos;
  EXPECT_EQ(cerrada, GetParam().cierraLaTarea);
}

INSTANTIATE_TEST_SUITE_P(Tabla, BorrarConTarea,
                         ::testing::Values(CasoDeTarea{"SoloElMensaje", "solo-el-mensaje", false},
                                           CasoDeTarea{"Descartada", nullptr, false},
                                           CasoDeTarea{"MensajeYTarea", "mensaje-y-tarea", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MenuDeMensajeTest, UnMensajeAjenoSoloSeBorraParaMi) {
  preparar("c-producto");
  spawn(acciones_->confirmarEliminar(mensajeCon("c-producto", "Subí los textos nuevos al tablero, ya pueden revisarlos.")),
        "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-eliminar"); }));
  EXPECT_TRUE(hay("eliminar-para-mi"));
  // The option for everybody is not offered for a message written by somebody else.
  EXPECT_FALSE(hay("eliminar-para-todos"));
}

TEST_F(MenuDeMensajeTest, BorrarVariosConUnFalloParcialLoAvisa) {
  preparar("c-lucia");
  const Json a = enviarYConfirmar("uno");
  const Json b = enviarYConfirmar("dos");
  // The fault is tied to the path of the second message, so the first deletion succeeds and the
  // result is a partial failure.
  server.addFault("DELETE", "/api/chats/c-lucia/messages/" + json::text(b, "id"),
                   fake::Fault::failWith(403, "No podés"));
  controller_->toggleMessageSelection(json::text(a, "id"));
  controller_->toggleMessageSelection(json::text(b, "id"));
  spawn(acciones_->confirmarEliminarSeleccion(), "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-eliminar-varios"); }));
  elegir("eliminar-varios-todos");
  ASSERT_TRUE(esperar([&] { return hay("toast"); }));
  bool dice = false;
  // Looks for the server's own words in the toast, so a generic notice would not pass.
  for (Gtk::Widget* w : todos(*buscarEnVentana("toast")))
    if (auto* label = dynamic_cast<Gtk::Label*>(w)) dice = dice || label->get_text().find("No podés") != Glib::ustring::npos;
  EXPECT_TRUE(dice);
  // The message that failed stays selected, ready for another try, while the deleted one leaves
  // the selection.
  EXPECT_TRUE(controller_->isMessageSelected(json::text(b, "id")));
  EXPECT_FALSE(controller_->isMessageSelected(json::text(a, "id")));
}

}  // namespace
}  // namespace zavilo::testing

namespace zavilo::testing {
namespace {

// A view for review by eye: MENU_PNG names the file.
TEST_F(MenuDeMensajeTest, VistaParaRevisar) {
  preparar("c-producto");
  abrir(mensajeCon("c-producto", "Subí los textos nuevos al tablero, ya pueden revisarlos."));
  // The delete entry is waited for so that the picture is not taken before the menu is visible.
  ASSERT_TRUE(esperarVisible(*buscarEnVentana("menu-eliminar")));
  dejarDibujar();
  if (const char* png = std::getenv("MENU_PNG")) EXPECT_TRUE(guardarPng(ventana_.ventana(), png));
}

}  // namespace
}  // namespace zavilo::testing
