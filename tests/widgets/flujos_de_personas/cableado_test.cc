// The workspace screen hands its flows to the controls that start them: the
// phone's new-chat button, the chat header's new-task button and the phone
// header menu's delete, on the application's root over the fake server.

#include "widgets/workspace/workspace_fixture.h"

#include <gtkmm/button.h>

namespace zavilo::testing {
namespace {

class Cableado : public Workspace {
 protected:
  // Opens the chat and waits for the header that names it: until the screen
  // is built again, the header on view is the previous chat's, and its menu
  // goes with it.
  void abrirChat(const std::string& id) {
    vista_->onChatSelected(id);
    ASSERT_TRUE(esperarHasta([&] {
      Gtk::Widget* titulo = buscar(raiz(), "chat-header-titulo");
      return vista_->controller().activeChatId == id && titulo != nullptr &&
             nombreAccesible(*titulo) == vista_->controller().chatNameById(id);
    }));
  }
};

TEST_F(Cableado, ElBotonNuevoChatDelTelefonoAbreLaPagina) {
  entrar(560);
  ASSERT_TRUE(aparece("fab_new_chat"));
  buscarComo<Gtk::Button>(raiz(), "fab_new_chat")->clicked();
  EXPECT_TRUE(aparece("nuevo-chat"));
  EXPECT_EQ(vista_->controller().leftPanelMode(), "chats");
}

TEST_F(Cableado, EnLaComputadoraNuevoChatEsElPanelDeLaIzquierda) {
  entrar(1280);
  pulsar("boton-nuevo-chat");
  EXPECT_TRUE(esperarHasta([&] { return vista_->controller().leftPanelMode() == "new_chat"; }));
  EXPECT_EQ(buscar(raiz(), "nuevo-chat"), nullptr);
}

TEST_F(Cableado, ElBotonDeTareaDeLaCabeceraAbreLaHoja) {
  entrar(1280);
  // A group shows its board there; a private chat offers a new task.
  abrirChat("c-martin");
  pulsar("chat-header-nueva-tarea");
  // Desktop-wide: the task sheet as a dialog.
  EXPECT_TRUE(aparece("dialogo-mensaje-a-hito"));
}

TEST_F(Cableado, EliminarDelMenuDelTelefonoPideConfirmacion) {
  entrar(560);
  abrirChat("c-martin");
  ASSERT_TRUE(aparece("chat-header-menu"));
  buscarComo<Gtk::Button>(raiz(), "chat-header-menu")->clicked();
  pulsar("chat-menu-eliminar");
  EXPECT_TRUE(aparece("confirmar-eliminar-chat"));
}

// The chat's messages arriving while the phone's menu is open change what
// its next opening offers (selecting): what was chosen in the open one still
// happens.
TEST_F(Cableado, LoElegidoEnElMenuDelTelefonoSeHaceAunqueLleguenLosMensajes) {
  // A chat of this test alone: no earlier test of the process has its
  // messages kept in the local cache.
  fake::FakeWorkspace& espacio = server_.workspace();
  Json chat = *espacio.chat("c-martin");
  chat["id"] = "c-cableado";
  espacio.chats.push_back(chat);
  for (Json mensaje : espacio.messages["c-martin"]) {
    mensaje["chatId"] = "c-cableado";
    espacio.messages["c-cableado"].push_back(mensaje);
  }
  entrar(560);
  server_.addFault("GET", "/api/chats/c-cableado/messages", fake::Fault::late(Millis(1'000)), 10);
  abrirChat("c-cableado");
  const auto mensajes = [&] { return json::list(vista_->controller().activeChat(), "messages").size(); };
  ASSERT_EQ(mensajes(), 0u) << "the messages are on their way";
  ASSERT_TRUE(aparece("chat-header-menu"));
  buscarComo<Gtk::Button>(raiz(), "chat-header-menu")->clicked();
  ASSERT_TRUE(aparece("chat-menu-eliminar"));
  EXPECT_EQ(buscar(raiz(), "chat-menu-seleccionar"), nullptr) << "nothing to select yet";
  // The chat asks for its messages again as it settles: each answer is
  // held a second on the server's clock.
  for (int vez = 0; vez < 5 && mensajes() == 0; ++vez) {
    clock_.advance(Millis(1'000));
    esperarHasta([&] { return mensajes() > 0; }, std::chrono::seconds(1));
  }
  ASSERT_GT(mensajes(), 0u);
  dejarDibujar();
  pulsar("chat-menu-eliminar");
  EXPECT_TRUE(aparece("confirmar-eliminar-chat"));
  pulsar("cancelar");
  ASSERT_TRUE(esperarHasta([&] { return buscar(raiz(), "confirmar-eliminar-chat") == nullptr; }));
  buscarComo<Gtk::Button>(raiz(), "chat-header-menu")->clicked();
  EXPECT_TRUE(aparece("chat-menu-seleccionar"));
}

}  // namespace
}  // namespace zavilo::testing
