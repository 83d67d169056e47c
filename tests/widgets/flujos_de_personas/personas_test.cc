// The people and chat flows over the demo workspace and over the fake server
// on loopback: a contact tapped twice, a namesake of a group, deleting and
// leaving the open chat with their dialogs, the profile photo sheet, my own
// chat, the "Nuevo chat" page, a new task and the starred messages.

#include "widgets/flujos_de_personas/flujos_de_prueba.h"

#include <gtkmm/entry.h>

namespace zavilo::testing {
namespace {

using Personas = FlujosDePrueba;

// The second tap carries no phone number, so finding the same chat again cannot depend on the
// phone. The tap has to match the existing one-to-one chat instead of adding another.
TEST_F(Personas, EnDemoTocarDosVecesUnContactoAbreElMismoChatLocal) {
  enDemo();
  // The demo count is taken as a baseline, so the checks hold however many chats the demo
  // workspace starts with.
  const std::size_t antes = controller().chatsEnOrden().size();
  // Panel mode and query are moved off their resting values first. Otherwise the later "chats" and
  // empty query checks would pass even if the tap reset nothing.
  controller().setLeftPanelMode("new_chat");
  controller().setSearchContactQuery("Mar");
  personas().handleContactTap(Json{{"name", "Martina"}, {"phone", "+54"}});
  ASSERT_EQ(controller().chatsEnOrden().size(), antes + 1);
  const std::string id = controller().activeChatId;
  const Json& chat = controller().activeChat();
  EXPECT_EQ(json::text(chat, "name"), "Martina");
  EXPECT_FALSE(json::flag(chat, "isGroup"));
  EXPECT_EQ(json::text(chat, "lastMessage"), "Conversación iniciada hoy");
  // This is an ASSERT because the next line indexes element 0, which must exist.
  ASSERT_EQ(json::list(chat, "messages").size(), 1u);
  const Json& sistema = json::list(chat, "messages")[0];
  EXPECT_EQ(json::text(sistema, "id"), "dm_init");
  EXPECT_EQ(json::text(sistema, "text"), "Empezaste un chat privado con Martina.");
  EXPECT_EQ(controller().leftPanelMode(), "chats");
  EXPECT_EQ(controller().searchContactQuery(), "");

  // Another chat is made active before the second tap. Without this step the id check would pass
  // even if the tap did nothing, since the new chat would still be open.
  controller().openChat("1");
  personas().handleContactTap(Json{{"name", "Martina"}});
  EXPECT_EQ(controller().chatsEnOrden().size(), antes + 1);
  EXPECT_EQ(controller().activeChatId, id);
}

// A lookup by name alone would find the group, add no chat and open it. The count, the id and the
// isGroup flag each rule that out.
TEST_F(Personas, EnDemoElContactoConElNombreDeUnGrupoTieneSuPropioChat) {
  enDemo();
  const std::size_t antes = controller().chatsEnOrden().size();
  personas().handleContactTap(Json{{"name", "Workspace Alpha"}});
  EXPECT_EQ(controller().chatsEnOrden().size(), antes + 1);
  EXPECT_NE(controller().activeChatId, "1");
  EXPECT_FALSE(json::flag(controller().activeChat(), "isGroup"));
}

// The three names are added out of order so that the sorting is really exercised: Zoe starts with
// byte 0x5A, ana with 0x61, and Álvaro with 0xC3 in UTF-8. Byte order therefore gives Zoe, ana,
// Álvaro, while a locale-aware sort would put Álvaro next to ana.
TEST_F(Personas, EnDemoUnContactoNuevoQuedaEnOrdenDeCaracteres) {
  enDemo();
  personas().addNewContact("Zoe", "1", "");
  personas().addNewContact("Álvaro", "2", "hola");
  personas().addNewContact("ana", "3", "");
  std::vector<std::string> nombres;
  for (const Json& contacto : controller().contacts()) nombres.push_back(json::text(contacto, "name"));
  // Plain character order: upper case first, then lower case, then accented letters.
  EXPECT_TRUE(std::is_sorted(nombres.begin(), nombres.end()));
  EXPECT_EQ(nombres.back(), "Álvaro");
  // Both iterators point into the same vector, so comparing them compares positions in the list.
  EXPECT_LT(std::find(nombres.begin(), nombres.end(), "Zoe"), std::find(nombres.begin(), nombres.end(), "ana"));
}

// This goes through the dialog's own entries and button rather than calling addNewContact, so it
// also covers the wiring between the fields and the contact list.
TEST_F(Personas, EnDemoElDialogoDeContactoAgregaAlContacto) {
  enDemo();
  personas().showCreateContactDialog();
  ASSERT_TRUE(aparece("dialogo-nuevo-contacto"));
  buscarComo<Gtk::Entry>(raiz(), "contacto-nombre")->set_text("Bruno");
  buscarComo<Gtk::Entry>(raiz(), "contacto-telefono")->set_text("+598 1");
  ASSERT_TRUE(pulsar("contacto-agregar"));
  // The predicate stops at the first Bruno and answers whether his phone matches. A missing
  // contact or a wrong phone gives false, and the wait goes on until it runs out.
  ASSERT_TRUE(esperarHasta([&] {
    for (const Json& contacto : controller().contacts())
      if (json::text(contacto, "name") == "Bruno") return json::text(contacto, "phone") == "+598 1";
    return false;
  }));
}

TEST_F(Personas, ConectadoUnGrupoNuevoTraeLosContactosAntesDelDialogo) {
  conectado();
  // Only the growth from this point counts, so contact requests made while connecting do not
  // disturb the check.
  const std::size_t antes = pedidos("GET", "/api/contacts");
  personas().showCreateGroupDialog();
  ASSERT_TRUE(aparece("dialogo-nuevo-grupo"));
  // The count is read as soon as the dialog is up, with no further wait, so the request must
  // already have reached the server by then. Exactly one more is allowed.
  EXPECT_EQ(pedidos("GET", "/api/contacts"), antes + 1);
}

// Here nivelMovil is 0 while the phone shows the list and 1 once a chat is on top. A failed open
// must leave both that level and the panel mode alone.
TEST_F(Personas, ConectadoElChatDirectoSoloSeMueveSiAbrio) {
  conectado();
  enTelefono();
  controller().setLeftPanelMode("new_chat");
  // The fault is not cleared before the second tap, which has to succeed, so it is spent on the
  // first request.
  server_.addFault("POST", "/api/chats", fake::Fault::failWith(500, "El servidor no responde"));
  personas().handleContactTap(Json{{"name", "Diego Herrera"}, {"id", "u-diego"}});
  ASSERT_TRUE(hayToast("El servidor no responde"));
  // The toast has already been seen at this point, so the failure was handled before the level and
  // panel are checked for not having moved.
  EXPECT_EQ(navegacion().nivelMovil(), 0);
  EXPECT_EQ(controller().leftPanelMode(), "new_chat");

  personas().handleContactTap(Json{{"name", "Diego Herrera"}, {"id", "u-diego"}});
  ASSERT_TRUE(esperarHasta([&] { return navegacion().nivelMovil() == 1; }));
  // The open chat is tied to the tapped person by user id, not by the displayed name.
  EXPECT_EQ(json::text(controller().activeChat(), "peerUserId"), "u-diego");
  EXPECT_EQ(controller().leftPanelMode(), "chats");
}

TEST_F(Personas, MiChatPropioSeAbreOAvisa) {
  conectado();
  enTelefono();
  server_.addFault("POST", "/api/chats/self", fake::Fault::failWith(500, "Caído"));
  // The active chat is remembered so the failure can be shown to leave it in place, not merely to
  // warn.
  const std::string antes = controller().activeChatId;
  personas().handleOpenSelfChat();
  // The toast has the app's own wording, not the server's "Caído", unlike the direct chat flow
  // above where the server's message is shown.
  ASSERT_TRUE(hayToast("No se pudo abrir tu chat"));
  EXPECT_EQ(navegacion().nivelMovil(), 0);
  EXPECT_EQ(controller().activeChatId, antes);
  server_.clearFaults();

  personas().handleOpenSelfChat();
  ASSERT_TRUE(esperarHasta([&] { return navegacion().nivelMovil() == 1; }));
  EXPECT_TRUE(json::flag(controller().activeChat(), "isSelf"));
}

// --- deleting or leaving the open chat ---

struct CasoDeEliminar {
  // Used as the suffix of the generated test name, so it may hold only letters, digits and
  // underscores and must be unique in the suite.
  const char* nombre;
  const char* chatId;
  const char* titulo;
  const char* texto;
  const char* boton;
  // Method and path serve twice: they select the request that is made to fail, and they count how
  // often the server was asked.
  const char* metodo;
  const char* ruta;
};

class EliminarChat : public FlujosDePrueba, public ::testing::WithParamInterface<CasoDeEliminar> {};

TEST_P(EliminarChat, ElDialogoDiceQueHaceYAlConfirmarVuelveALaLista) {
  const CasoDeEliminar& caso = GetParam();
  conectado();
  enTelefono();
  // Opening through the navigation, not the controller alone, raises the phone level to 1, which
  // the return to the list is measured against.
  navegacion().handleChatSelected(caso.chatId);
  ASSERT_EQ(navegacion().nivelMovil(), 1);
  personas().confirmarEliminarChatActivo();
  ASSERT_TRUE(aparece("confirmar-eliminar-chat"));
  EXPECT_TRUE(muestra(caso.titulo));
  EXPECT_TRUE(muestra(caso.texto));
  EXPECT_TRUE(muestra(caso.boton));
  ASSERT_TRUE(pulsar("confirmar-eliminar-chat"));
  // The chat leaves the list only after the server has answered, hence the wait. The request count
  // after it then shows that one confirmation sent one request.
  ASSERT_TRUE(esperarHasta([&] { return !chatListado(caso.chatId); }));
  EXPECT_EQ(pedidos(caso.metodo, caso.ruta), 1u);
  EXPECT_TRUE(esperarHasta([&] { return navegacion().nivelMovil() == 0; }));
}

TEST_P(EliminarChat, UnFalloDelServidorSeAvisaYElChatQueda) {
  const CasoDeEliminar& caso = GetParam();
  conectado();
  enTelefono();
  navegacion().handleChatSelected(caso.chatId);
  // Only the request of this case fails, so connecting and opening the chat still work normally.
  server_.addFault(caso.metodo, caso.ruta, fake::Fault::failWith(500, "No se pudo, probá de nuevo"));
  personas().confirmarEliminarChatActivo();
  ASSERT_TRUE(pulsar("confirmar-eliminar-chat"));
  ASSERT_TRUE(esperarHasta([&] { return pedidos(caso.metodo, caso.ruta) == 1; }));
  // Any toast will do here; its text is not compared. What matters is that the chat stays listed
  // and stays open.
  ASSERT_TRUE(esperarHasta([&] { return !toastActual().empty(); }));
  EXPECT_TRUE(chatListado(caso.chatId));
  EXPECT_EQ(navegacion().nivelMovil(), 1);
}

TEST_P(EliminarChat, CancelarNoPideNada) {
  const CasoDeEliminar& caso = GetParam();
  conectado();
  navegacion().handleChatSelected(caso.chatId);
  personas().confirmarEliminarChatActivo();
  ASSERT_TRUE(pulsar("cancelar"));
  // Pending work gets a chance to run first, so that a request sent late would still be counted by
  // the zero check below.
  asentar();
  EXPECT_TRUE(chatListado(caso.chatId));
  EXPECT_EQ(pedidos(caso.metodo, caso.ruta), 0u);
}

// Both rows go through the same dialog but end differently. Leaving a group deletes the user's own
// membership, u-ana, while removing a direct chat posts to hide, which the text describes as
// dropping only one's own copy.
INSTANTIATE_TEST_SUITE_P(
    Chats, EliminarChat,
    ::testing::Values(
        CasoDeEliminar{"grupo", "c-producto", "Salir del grupo de trabajo",
                       "¿Salir de \"Equipo de producto\"? Si sos el administrador, otro miembro va a tomar ese rol.",
                       "Salir", "DELETE", "/api/chats/c-producto/members/u-ana"},
        CasoDeEliminar{"directo", "c-martin", "Eliminar chat",
                       "¿Eliminar tu copia del chat con Martín Gómez? El otro conserva la suya.", "Eliminar", "POST",
                       "/api/chats/c-martin/hide"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- the profile photo ---

struct CasoDeFoto {
  const char* nombre;
  bool conFoto;
  // Rows are numbered from accion-0, so three rows means accion-2 exists and two rows means it
  // does not.
  int filas;
};

class FotoDePerfil : public FlujosDePrueba, public ::testing::WithParamInterface<CasoDeFoto> {};

TEST_P(FotoDePerfil, LaHojaTieneDosOTresFilas) {
  enDemo();
  // The photo must be set before the sheet is opened, because its rows are checked as soon as it
  // appears.
  if (GetParam().conFoto) controller().profileAvatarUrl = "/media/yo.png";
  personas().showProfilePhotoMenu();
  ASSERT_TRUE(aparece("accion-0"));
  EXPECT_TRUE(muestra("Foto de perfil"));
  EXPECT_EQ(buscar(raiz(), "accion-1") != nullptr, true);
  // Compares presence with expectation in both directions: with filas 2 the third row must be
  // absent, with 3 it must be there.
  EXPECT_EQ(buscar(raiz(), "accion-2") != nullptr, GetParam().filas == 3);
  if (GetParam().conFoto) EXPECT_TRUE(muestra("Quitar foto"));
}

INSTANTIATE_TEST_SUITE_P(Perfil, FotoDePerfil,
                         ::testing::Values(CasoDeFoto{"sin_foto", false, 2}, CasoDeFoto{"con_foto", true, 3}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Personas, QuitarLaFotoQueElServidorRechazaSeAvisa) {
  conectado();
  // Setting a photo brings up the third row, "Quitar foto", which is the accion-2 pressed below.
  // Without a photo there would be nothing to press.
  controller().profileAvatarUrl = "/media/yo.png";
  server_.addFault("PATCH", "/api/me", fake::Fault::failWith(500, "No pudimos guardar tu perfil"));
  personas().showProfilePhotoMenu();
  ASSERT_TRUE(pulsar("accion-2"));
  EXPECT_TRUE(hayToast("No pudimos guardar tu perfil"));
}

TEST_F(Personas, CancelarElSelectorDeFotosNoAvisaNada) {
  conectado();
  personas().showProfilePhotoMenu();
  ASSERT_TRUE(pulsar("accion-1"));
  // The picker double records each request, so the size check shows the camera was asked for
  // exactly once before its origin is read from element 0.
  ASSERT_TRUE(esperarHasta([&] { return elector_->imagenesPedidas.size() == 1; }));
  EXPECT_EQ(elector_->imagenesPedidas[0].origen, OrigenDeImagen::camara);
  asentar();
  // Read after settling, so a toast raised by the picker's empty answer would have had time to
  // show.
  EXPECT_EQ(toastActual(), "");
}

// --- the phone's "Nuevo chat" page ---

TEST_F(Personas, LaPaginaNuevoChatSeCierraAntesDeCadaFlujo) {
  conectado();
  personas().openNewChatScreen();
  ASSERT_TRUE(aparece("nuevo-chat"));
  ASSERT_TRUE(pulsar("nuevo-chat-contacto"));
  // Connected, people are searched on the server.
  ASSERT_TRUE(aparece("buscar-personas"));
  // The page may still be in the tree when the search appears, so its removal is waited for rather
  // than checked at once.
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "nuevo-chat") == nullptr; }));
  // The search shows at once and asks the server after.
  EXPECT_TRUE(esperarHasta([&] { return pedidos("GET", "/api/contacts") >= 2u; }));
}

TEST_F(Personas, LaPaginaNuevoChatLlevaALosAgentes) {
  enDemo();
  personas().openNewChatScreen();
  // The agents row follows the same rule as the contact row: its sheet opens and the page beneath
  // has to go away.
  ASSERT_TRUE(pulsar("nuevo-chat-agentes"));
  ASSERT_TRUE(aparece("hoja-de-agentes"));
  EXPECT_TRUE(esperarHasta([&] { return buscar(raiz(), "nuevo-chat") == nullptr; }));
}

// --- starred messages ---

TEST_F(Personas, UnDestacadoDeUnChatQueDejeSoloAvisa) {
  conectado();
  const std::string antes = controller().activeChatId;
  personas().abrirDestacado("c-que-deje", "m-1");
  ASSERT_TRUE(hayToast("Ya no tenés acceso a ese chat"));
  EXPECT_EQ(controller().activeChatId, antes);
  // No message request at all means the lost access is noticed from the chats at hand, before the
  // server is asked.
  EXPECT_EQ(pedidos("GET", "/api/chats/c-que-deje/messages"), 0u);
}

TEST_F(Personas, UnDestacadoAbreSuChatEnElMensaje) {
  conectado();
  // Starting from section 1 makes the later check for section 0 meaningful: opening a starred
  // message has to bring the chats section back.
  navegacion().selectWorkspaceSection(1);
  personas().abrirDestacado("c-lucia", "m-lucia-1");
  // The message to land on is set only after loading, so it is polled. An unset optional never
  // equals the id, which keeps the wait going.
  ASSERT_TRUE(esperarHasta([&] { return navegacion().mensajeAlAbrir() == std::optional<std::string>("m-lucia-1"); }));
  EXPECT_EQ(controller().activeChatId, "c-lucia");
  EXPECT_EQ(navegacion().seccion(), 0);
  EXPECT_EQ(toastActual(), "");
}

TEST_F(Personas, UnDestacadoQueNoApareceAvisa) {
  conectado();
  personas().abrirDestacado("c-lucia", "m-lucia-999");
  EXPECT_TRUE(hayToast("No se encontró el mensaje en el chat"));
  // A message that is not found must not stay behind as a pending target for the open chat.
  EXPECT_FALSE(navegacion().mensajeAlAbrir().has_value());
}

TEST_F(Personas, SiAbroOtroChatMientrasCargaElDestacadoNoPasaNada) {
  conectado();
  // The delay runs on the manual clock, and the -1 keeps it in force for repeated requests until
  // clearFaults is called.
  server_.addFault("GET", "/api/chats/c-lucia/messages", fake::Fault::late(Millis(5000)), -1);
  personas().abrirDestacado("c-lucia", "m-lucia-999");
  // Waiting for the request to reach the server guarantees the switch to the other chat happens
  // while the load is in flight, not before it starts.
  ASSERT_TRUE(esperarHasta([&] { return pedidos("GET", "/api/chats/c-lucia/messages") >= 1; }));
  navegacion().handleChatSelected("c-martin");
  clock_.advance(Millis(5000));
  server_.clearFaults();
  // Thirty rounds of 5000 ms move the clock 150 seconds, settling after each step, so any late
  // answer, retry or timeout of the abandoned search has come due before the checks that nothing
  // happened.
  for (int i = 0; i < 30; ++i) {
    clock_.advance(Millis(5000));
    asentar(2);
  }
  EXPECT_EQ(controller().activeChatId, "c-martin");
  EXPECT_EQ(toastActual(), "");
  EXPECT_FALSE(navegacion().mensajeAlAbrir().has_value());
}

}  // namespace
}  // namespace zavilo::testing
