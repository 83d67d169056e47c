// Chat, board and link events on a loaded workspace.

#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

// Each case starts from conectado(), which waits for the loaded chat histories before it attaches
// the listener, so avisos counts only what the test's own frames cause. Frames are handed straight
// to the scripted socket.
class EventosDeChat : public EspacioDePrueba {};

TEST_F(EventosDeChat, AnUnknownChatWithAnIdIsAddedWithItsOwnEmptyMessages) {
  WorkspaceController& c = conectado();
  const std::size_t antes = Access::chats(c).size();
  // One millisecond past the server's clock makes this the newest chat, which the check on front()
  // below relies on.
  recibir(sobre("chat.updated", "c-nuevo", {{"id", "c-nuevo"}, {"name", "Nuevo"}, {"lastMessageAtMs", server.clock().nowMs() + 1}}));
  ASSERT_EQ(Access::chats(c).size(), antes + 1);
  EXPECT_TRUE(chat("c-nuevo")["messages"].is_array());
  EXPECT_EQ(Access::chats(c).front()["id"], "c-nuevo");
  // Adding the chat and placing it first must reach listeners as one notification, not two.
  EXPECT_EQ(avisos, 1);
}

TEST_F(EventosDeChat, RemovingTheActiveChatPreselectsTheFirstRemaining) {
  WorkspaceController& c = conectado();
  c.openChat("c-lucia");
  // The chat to remove is named by the envelope alone; the payload is empty.
  recibir(sobre("chat.removed", "c-lucia", Json::object()));
  EXPECT_EQ(Access::chat(c, "c-lucia"), nullptr);
  EXPECT_EQ(c.activeChatId, json::text(Access::chats(c).front(), "id"));
  // Preselecting is not opening: chatCerrado is set even though activeChatId already names another
  // chat.
  EXPECT_TRUE(c.chatCerrado);
}

TEST_F(EventosDeChat, AChangedReloadRequestFetchesTheHistoryAgainOnce) {
  WorkspaceController& c = conectado();
  esperar(c.loadMessages("c-lucia"));
  const auto pedidos = [&] {
    int n = 0;
    for (const auto& r : server.requests()) n += r.method == "GET" && r.path == "/api/chats/c-lucia/messages";
    return n;
  };
  // Taken after the loads above, which already fetched this history, so only requests caused by
  // the frames are counted.
  const int antes = pedidos();
  recibir(sobre("chat.updated", "c-lucia", {{"id", "c-lucia"}, {"recargaAt", "r1"}, {"recargaDesde", 5}}));
  EXPECT_TRUE(testing::pumpUntil([&] { return pedidos() == antes + 1; }));
  // The same recargaAt is already stored on the chat, so this frame asks for nothing new. Pumping
  // the loop first gives an unwanted request the chance to show up in the count.
  recibir(sobre("chat.updated", "c-lucia", {{"id", "c-lucia"}, {"recargaAt", "r1"}, {"recargaDesde", 5}}));
  testing::pumpPending();
  EXPECT_EQ(pedidos(), antes + 1);
}

TEST_F(EventosDeChat, ATaskMadeFromAMessageMarksIt) {
  conectado();
  const std::string messageId = json::text(mensajes("c-lucia").front(), "id");
  recibir(sobre("milestone.updated", "c-lucia",
                {{"id", "t-1"}, {"messageId", messageId}, {"closed", false}, {"workflowState", "active"}}));
  // The loaded message is marked as well as the task stored, because the payload's messageId
  // matches it.
  EXPECT_EQ(chat("c-lucia")["milestones"][0]["id"], "t-1");
  EXPECT_EQ(mensajes("c-lucia").front()["isMilestone"], true);
}

TEST_F(EventosDeChat, LinkPresenceOfAnotherChatIsIgnored) {
  WorkspaceController& c = conectado();
  c.openChat("c-producto");
  const auto pedidosDeEnlaces = [&] {
    int n = 0;
    for (const auto& r : server.requests()) n += r.path.ends_with("/links");
    return n;
  };
  // Opening the chat fetches its links. That answer has to be in before chatLinks is set by hand,
  // or it could overwrite the test's list.
  ASSERT_TRUE(testing::pumpUntil([&] { return pedidosDeEnlaces() == 1; }));
  testing::pumpPending();
  c.chatLinks = {Json{{"id", "l1"}, {"online", false}}};
  // The link id matches a held link, so only the envelope's chat can make the controller drop this
  // frame.
  recibir(sobre("link.presence", "c-lucia", {{"linkId", "l1"}, {"online", true}}));
  EXPECT_EQ(c.chatLinks[0]["online"], false);
  recibir(sobre("link.presence", "c-producto", {{"linkId", "l1"}, {"online", true}, {"lastSeenAt", 7}}));
  EXPECT_EQ(c.chatLinks[0], (Json{{"id", "l1"}, {"online", true}, {"lastSeenAt", 7}}));
  // A link of the open chat that is not in the list makes the controller fetch the links again,
  // taking the count from 1 to 2.
  recibir(sobre("link.presence", "c-producto", {{"linkId", "l9"}, {"online", true}}));
  EXPECT_TRUE(testing::pumpUntil([&] { return pedidosDeEnlaces() == 2; }));
}

TEST_F(EventosDeChat, AvailabilityOfAPersonIsStoredAndSignalled) {
  WorkspaceController& c = conectado();
  int señales = 0;
  ScopedConnection fina = c.avisoDisponibilidad.addListener([&] { ++señales; });
  const auto antes = c.contadorDeCambios.value();
  recibir(sobre("availability.updated", nullptr,
                {{"userId", "u-lucia"}, {"availability", {{"id", "busy"}, {"name", "Ocupada"}, {"color", "#FF0000"}}}}));
  EXPECT_EQ(c.availabilityByUser.at("u-lucia").name, "Ocupada");
  EXPECT_EQ(señales, 1);
  // The general counter moves along with the finer signal, since availability.updated is one of
  // the types cuentaComoCambio accepts.
  EXPECT_EQ(c.contadorDeCambios.value(), antes + 1);
}

}  // namespace
}  // namespace zavilo
