/*
 * Exercises the selection bar, starring and deleting several messages, the quick-reaction menu and
 * the reactions panel over a mounted chat. Each test calls preparar first, which mounts the chat
 * and then builds the object under test on the fixture's controller and composer. Tests change
 * state through the controller or by activating widgets found by name. They then read the result
 * from the widgets, the toast, the clipboard, the controller or the requests the server received.
 * The panel and the dialog are tasks, so their watched outcome tells when they have closed.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/seleccion_y_reacciones.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "compositor_fixture.h"
#include "support/task_outcome.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_de_pantalla.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/barra_de_seleccion.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/menu_de_mensaje.h"

namespace zavilo::testing {
namespace {

// Only mapped labels count, so a text built into a hidden page is not taken as shown. The match is
// on the whole text: a label that merely contains `texto` does not pass.
bool muestra(Gtk::Widget& raiz, std::string_view texto) {
  for (Gtk::Widget* widget : todos(raiz))
    if (auto* label = dynamic_cast<Gtk::Label*>(widget); label && label->get_mapped() && label->get_text().raw() == texto)
      return true;
  return false;
}

class SeleccionYReaccionesTest : public CompositorTest {
 protected:
  // montar has to come first, because the lines after it dereference controller_ and compositor_.
  // The vibration hook is replaced by a counter so a test can tell how many times it fired.
  SeleccionYReacciones& preparar(const std::string& chatId) {
    montar(chatId);
    menu_ = std::make_unique<AccionesDeMensaje>(*controller_, *compositor_, clock);
    pantalla_ = std::make_unique<AccionesDePantalla>(*controller_, *compositor_, clock);
    seleccion_ = std::make_unique<SeleccionYReacciones>(*controller_, *compositor_, *menu_, *pantalla_);
    seleccion_->vibrar = [this] { ++vibraciones_; };
    return *seleccion_;
  }
  // seleccion_ was built with references to *menu_ and *pantalla_, so it goes before them. All
  // three go before the base class releases what they refer to.
  ~SeleccionYReaccionesTest() override {
    seleccion_.reset();
    pantalla_.reset();
    menu_.reset();
  }

  // Takes up to `cuantos` user messages that are not starred, in the chat's order. It may return
  // fewer, so callers check the size or need at least one. They are copies, and later changes in
  // the controller do not show in them.
  std::vector<Json> usuarios(std::size_t cuantos) {
    std::vector<Json> out;
    for (const Json& m : json::list(controller_->activeChat(), "messages"))
      if (json::text(m, "type") == "user" && !WorkspaceController::esDestacado(m) && out.size() < cuantos)
        out.push_back(m);
    return out;
  }
  // This toggles, so a message that is already selected would be deselected. Call it with none of
  // these messages selected.
  void seleccionar(const std::vector<Json>& mensajes) {
    for (const Json& m : mensajes) controller_->toggleMessageSelection(json::text(m, "id"));
  }
  // The bar for the selection, shown in a window of its own.
  BarraDeSeleccion& barra(bool escritorio = true) {
    // Select first, then call this. A second call replaces the window that held the earlier bar,
    // so references to the earlier bar or its children should not be used afterwards.
    BarraDeSeleccion& b = seleccion_->construirBarra(escritorio);
    barraVentana_ = std::make_unique<VentanaDePrueba>(800, 80);
    barraVentana_->mostrar(b);
    dejarDibujar();
    return b;
  }

  // My reaction on `m`, then its panel open; the panel's outcome.
  std::shared_ptr<Outcome<void>> panelConMiReaccion(const Json& m) {
    // The reaction settles before the panel opens, so there is one to list. `m` was copied before
    // reacting, which means the panel has to take its reactions from the controller's current
    // state. The returned outcome stays unfinished while the panel is open.
    controller_->reactToMessage(json::text(m, "id"), "👍");
    asentar();
    auto panel = watch(seleccion_->verReacciones(*compositor_, m));
    EXPECT_TRUE(esperarHasta([&] { return hay("reacciones-titulo"); }));
    return panel;
  }

  std::unique_ptr<AccionesDeMensaje> menu_;
  std::unique_ptr<AccionesDePantalla> pantalla_;
  std::unique_ptr<SeleccionYReacciones> seleccion_;
  std::unique_ptr<VentanaDePrueba> barraVentana_;
  int vibraciones_ = 0;
};

// The two halves differ both in the number of messages and in the `escritorio` flag: one message
// with false, then two with true. Reply and the "more" button belong to the first bar, copy and
// star to the second.
TEST_F(SeleccionYReaccionesTest, LaBarraDeUnoYDeVarios) {
  preparar("c-lucia");
  const auto mensajes = usuarios(2);
  ASSERT_EQ(mensajes.size(), 2u);
  seleccionar({mensajes[0]});
  BarraDeSeleccion& uno = barra(false);
  EXPECT_EQ(nombreAccesible(*buscar(uno, "seleccion-cuenta")), "1 mensaje seleccionado");
  EXPECT_GE(uno.get_allocated_height(), 56);
  for (const char* b : {"seleccion-salir", "seleccion-responder", "seleccion-eliminar", "seleccion-reenviar",
                        "seleccion-mas"})
    EXPECT_NE(buscar(uno, b), nullptr) << b;
  EXPECT_EQ(buscar(uno, "seleccion-copiar"), nullptr);
  EXPECT_EQ(buscar(uno, "seleccion-destacar"), nullptr);

  // Reply leaves the selection and quotes the message.
  clic(*buscar(uno, "seleccion-responder"));
  asentar();
  EXPECT_FALSE(controller_->selectionMode());
  ASSERT_TRUE(controller_->envio().replyingTo.has_value());

  // The reply ended the selection, so both toggles add. Had mensajes[0] still been selected, this
  // would drop it and the bar would count 1 instead of 2.
  seleccionar(mensajes);
  BarraDeSeleccion& varios = barra();
  EXPECT_EQ(nombreAccesible(*buscar(varios, "seleccion-cuenta")), "2 mensajes seleccionados");
  EXPECT_EQ(buscar(varios, "seleccion-responder"), nullptr);
  EXPECT_EQ(buscar(varios, "seleccion-mas"), nullptr);
  ASSERT_NE(buscar(varios, "seleccion-destacar"), nullptr);
  // The tooltip offers to star because usuarios leaves starred messages out, so neither of the two
  // has a star yet.
  EXPECT_EQ(buscar(varios, "seleccion-destacar")->get_tooltip_text(), "Destacar");
  clic(*buscar(varios, "seleccion-copiar"));
  asentar();
  EXPECT_EQ(portapapeles_.texto->find(json::text(mensajes[0], "text")) != std::string::npos, true);
  EXPECT_NE(portapapeles_.texto->find('\n'), std::string::npos);
  EXPECT_EQ(toast(), "Mensajes copiados");
  EXPECT_FALSE(controller_->selectionMode());
}

// Two of the star requests fail and the rest go through. The result must be a single toast with
// both numbers: with five messages, "No se pudo con 2 de los 5 mensajes".
TEST_F(SeleccionYReaccionesTest, DestacarVariosConFallosLoDiceUnaVez) {
  preparar("c-lucia");
  const auto mensajes = usuarios(5);
  ASSERT_GE(mensajes.size(), 3u);
  // Each fault is tied to the path of one message, so only the first two are refused. At least
  // three messages are required so that some request can still succeed.
  for (std::size_t i : {0u, 1u})
    server.addFault("POST", "/api/chats/c-lucia/messages/" + json::text(mensajes[i], "id") + "/star",
                     fake::Fault::failWith(500, "caído"));
  seleccionar(mensajes);
  spawn(seleccion_->destacarSeleccionados(false), "[prueba] ");
  EXPECT_FALSE(controller_->selectionMode());
  // The total comes from the list's size because usuarios(5) may find only three or four.
  EXPECT_EQ(toast(), "No se pudo con 2 de los " + std::to_string(mensajes.size()) + " mensajes");
}

// A system message and one without an id are both ignored. Pressing the same message twice must
// neither deselect it nor vibrate again, which is why the counter ends at 1.
TEST_F(SeleccionYReaccionesTest, UnaPulsacionLargaSoloSelecciona) {
  preparar("c-lucia");
  const Json m = usuarios(1).front();
  seleccion_->empezarSeleccion(Json{{"id", "s"}, {"type", "system"}});
  seleccion_->empezarSeleccion(Json{{"type", "user"}});
  EXPECT_FALSE(controller_->selectionMode());
  seleccion_->empezarSeleccion(m);
  seleccion_->empezarSeleccion(m);
  EXPECT_TRUE(controller_->isMessageSelected(json::text(m, "id")));
  EXPECT_EQ(vibraciones_, 1);
  EXPECT_FALSE(compositor_->campo().is_focus());
  EXPECT_EQ(seleccion_->ultimoMensajeSeleccionable(),
            json::optionalText(json::list(controller_->activeChat(), "messages").back(), "id"));
}

TEST_F(SeleccionYReaccionesTest, EliminarVariosExplicaLosNoEnviados) {
  preparar("c-lucia");
  auto respuesta = watch(mostrarEliminarVarios(*compositor_, 3, 1, false));
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-eliminar-varios"); }));
  EXPECT_TRUE(muestra(*navegador_, "El que no se envió se borra solo de este dispositivo."));
  EXPECT_TRUE(muestra(*navegador_, "¿Eliminar 3 mensajes?"));
  EXPECT_FALSE(hay("eliminar-varios-todos"));
  elegir("eliminar-varios-mi");
  ASSERT_TRUE(respuesta->done);
  // There are two optionals: the outer one says the task produced a value, and the inner one is
  // the answer the dialog gave.
  ASSERT_TRUE(respuesta->value.has_value());
  EXPECT_EQ(*respuesta->value, std::optional<std::string>("me"));
}

// Opens only the row of quick reactions, without the menu entries such as reply, and follows one
// choice through to the server.
TEST_F(SeleccionYReaccionesTest, ReaccionesRapidasMarcanLaFilaYReaccionan) {
  preparar("c-lucia");
  const Json m = usuarios(1).front();
  const std::string id = json::text(m, "id");
  spawn(seleccion_->mostrarSoloReacciones(100, 100, m), "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return hay("menu-reacciones"); }));
  // menuAbierto holds the id of the message whose menu is open, so this fails both for no menu and
  // for the wrong message. Choosing a reaction must empty it again.
  EXPECT_EQ(menu_->menuAbierto.value(), id);
  EXPECT_FALSE(hay("menu-reply"));
  elegir("reaccion-❤️");
  EXPECT_FALSE(menu_->menuAbierto.value().has_value());
  ASSERT_TRUE(esperar([&] { return server.lastRequest("POST", "/api/chats/c-lucia/messages/" + id + "/react"); }));
}

// The panel is open while the reactions change under it. It starts with my single reaction, and
// once that is taken away there is nothing to list, so its task finishes without a press on
// anything.
TEST_F(SeleccionYReaccionesTest, ElPanelSigueLasReaccionesYSeCierraSolo) {
  preparar("c-lucia");
  const Json m = usuarios(1).front();
  const std::string id = json::text(m, "id");
  auto panel = panelConMiReaccion(m);
  EXPECT_TRUE(muestra(*navegador_, "1 reacción"));
  EXPECT_TRUE(hay("sumar-reaccion"));
  EXPECT_EQ(buscar(*navegador_, "sumar-reaccion")->get_tooltip_text(), "Cambiar mi reacción");
  ASSERT_TRUE(hay("filtro-reaccion-👍"));
  EXPECT_TRUE(muestra(*navegador_, "Tocá para quitar"));
  // Choosing the filter must keep it in place with its count. The last reaction is then removed
  // with that filter active.
  elegir("filtro-reaccion-👍");
  asentar();
  EXPECT_EQ(nombreAccesible(*buscar(*navegador_, "filtro-reaccion-👍")), "👍, 1 reacción");
  controller_->reactToMessage(id, "👍");  // my own again: it goes
  asentar();
  ASSERT_TRUE(esperarHasta([&] { return panel->done; }));
  EXPECT_FALSE(hay("panel-de-reacciones"));
}

// The emoji sheet lies on top of the panel when the last reaction goes. The panel has to leave
// from below it: its outcome completes and its widget disappears, while the sheet stays open for
// the user to finish choosing.
TEST_F(SeleccionYReaccionesTest, ElPanelSeVaDeDebajoDeLaEleccionDeEmoji) {
  preparar("c-lucia");
  const Json m = usuarios(1).front();
  const std::string id = json::text(m, "id");
  auto panel = panelConMiReaccion(m);
  pulsar("sumar-reaccion");
  ASSERT_TRUE(esperarHasta([&] { return hay("hoja-de-reaccion"); }));
  controller_->reactToMessage(id, "👍");  // the last reaction goes meanwhile
  ASSERT_TRUE(esperarHasta([&] { return panel->done; }));
  EXPECT_FALSE(hay("panel-de-reacciones"));
  EXPECT_TRUE(hay("hoja-de-reaccion"));
}

// Without permission to react, the panel still lists reactions but offers neither adding nor
// removing one. My reaction remains, so the panel does not close by itself and the test goes back
// to end it.
TEST_F(SeleccionYReaccionesTest, ConLaPersonaBloqueadaElPanelSoloMuestra) {
  preparar("c-lucia");
  Json m;
  // There is no break, so this keeps the last of my messages among those found. If there is none,
  // `m` stays null and the assertion below stops the test.
  for (const Json& propio : usuarios(20))
    if (json::flag(propio, "isMe")) m = propio;  // blocking takes the other person's away
  ASSERT_TRUE(m.is_object());
  controller_->reactToMessage(json::text(m, "id"), "👍");  // before blocking, which forbids it
  asentar();
  spawn(controller_->bloquear("u-lucia"), "[prueba] ");
  // The panel is opened only once the controller reports that reacting is forbidden. Opened
  // earlier, it could still show the controls that must be absent.
  ASSERT_TRUE(esperar([&] { return !controller_->puedoReaccionarEn(controller_->activeChat()); }));
  auto panel = watch(seleccion_->verReacciones(*compositor_, m));
  ASSERT_TRUE(esperarHasta([&] { return hay("reacciones-titulo"); }));
  EXPECT_FALSE(hay("sumar-reaccion"));
  EXPECT_FALSE(muestra(*navegador_, "Tocá para quitar"));
  navegador_->atras();
  ASSERT_TRUE(esperarHasta([&] { return panel->done; }));
}

}  // namespace
}  // namespace zavilo::testing
