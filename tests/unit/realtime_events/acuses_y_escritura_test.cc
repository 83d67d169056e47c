// Receipts, read sync, typing both ways and presence on a loaded workspace:
// all quiet, each signalling its own keyed notifier.

#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

// mensajes() gives the list held by the controller itself, so a message pushed here is in place at
// once, without passing through a send.
class Acuses : public EspacioDePrueba {
 protected:
  // My own message in Lucía's chat, with that status, last in the list.
  std::string mio(const std::string& status) {
    // The id comes from the list size, so two calls in one test differ: the first push grows the
    // list before the second id is made.
    const std::string id = "m-mio-" + std::to_string(mensajes("c-lucia").size());
    mensajes("c-lucia").push_back(Json{{"id", id}, {"text", "mío"}, {"isMe", true}, {"status", status},
                                       {"createdAtMs", clock.nowMs()}});
    return id;
  }
  // The inner braces make messageIds an array with one id.
  Json acuse(const char* type, const std::string& id) {
    return sobre(type, "c-lucia", {{"messageIds", {id}}});
  }
};

TEST_F(Acuses, ReceiptsRaiseButNeverLowerAStatus) {
  WorkspaceController& c = conectado();
  int acuses = 0;
  ScopedConnection fina = c.avisoAcuses.addListener([&] { ++acuses; });
  const std::string entregado = mio("delivered");
  recibir(acuse("message.read", entregado));
  EXPECT_EQ(mensajes("c-lucia").back()["status"], "read");
  recibir(acuse("message.delivered", entregado));
  EXPECT_EQ(mensajes("c-lucia").back()["status"], "read");
  // A failed status ranks below delivered: a receipt shows that the message arrived after all.
  const std::string fallido = mio("failed");
  recibir(acuse("message.delivered", fallido));
  EXPECT_EQ(mensajes("c-lucia").back()["status"], "delivered");
  // Three receipts came in, but the delivered one after read changed nothing and so did not
  // signal.
  EXPECT_EQ(acuses, 2);
  EXPECT_EQ(avisos, 0);
}

// The same notice is sent twice and must signal twice, so the notifier may not drop a value equal
// to the one it holds.
TEST_F(Acuses, EveryReceiptNoticeReachesTheInformationSheet) {
  WorkspaceController& c = conectado();
  int avisosDeAcuse = 0;
  ScopedConnection fina = c.ultimoAcuse.addListener([&] { ++avisosDeAcuse; });
  recibir(sobre("message.receipt", "c-lucia", {{"messageIds", {"m-lucia-2"}}}));
  recibir(sobre("message.receipt", "c-lucia", {{"messageIds", {"m-lucia-2"}}}));
  EXPECT_EQ(avisosDeAcuse, 2);
  EXPECT_EQ(c.ultimoAcuse.value(), (Json{{"chatId", "c-lucia"}, {"messageIds", {"m-lucia-2"}}}));
}

// c-martin has nothing unread, c-lucia has, and c-no-existe is not in the list. Only c-lucia
// causes a full notification, but the hook is called for all three.
TEST_F(Acuses, ReadElsewhereClearsUnreadAndAlwaysCallsTheHook) {
  WorkspaceController& c = conectado();
  std::vector<std::string> leidos;
  c.alLeerseEnOtroLado = [&](const std::string& chatId) { leidos.push_back(chatId); };
  recibir(sobre("read.sync", "c-martin", Json::object()));
  EXPECT_EQ(avisos, 0);
  recibir(sobre("read.sync", "c-lucia", Json::object()));
  EXPECT_EQ(json::integer(chat("c-lucia"), "unreadCount"), 0);
  EXPECT_EQ(avisos, 1);
  recibir(sobre("read.sync", "c-no-existe", Json::object()));
  EXPECT_EQ(leidos, (std::vector<std::string>{"c-martin", "c-lucia", "c-no-existe"}));
}

TEST_F(Acuses, TypingGoesOutEveryThreeSecondsAndStopsFourAfterTheLastKey) {
  WorkspaceController& c = conectado();
  c.openChat("c-lucia");
  auto& canal = sockets.conector.last();
  // Connecting and opening the chat may already have written frames, so only those from this index
  // on are examined.
  const std::size_t antes = canal.written.size();
  for (int segundo = 0; segundo < 10; ++segundo) {
    c.notifyTyping();
    clock.advance(Millis(1000));
  }
  // Keys fall at seconds 0 to 9, so typing goes out at 0, 3, 6 and 9 and the stop at 13. Moving on
  // to second 20 passes that stop and shows that nothing follows it.
  clock.advance(Millis(10'000));
  std::vector<Json> escritos;
  for (std::size_t i = antes; i < canal.written.size(); ++i) {
    Json frame = *json::parse(canal.written[i]);
    if (frame["type"] == "typing") escritos.push_back(frame);
  }
  ASSERT_EQ(escritos.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(escritos[i]["payload"]["isTyping"], true);
  EXPECT_EQ(escritos[4], (Json{{"type", "typing"}, {"chatId", "c-lucia"}, {"payload", {{"isTyping", false}}}}));
}

TEST_F(Acuses, PresenceForSomeoneAlreadyOnlineSignalsNothing) {
  WorkspaceController& c = conectado();
  int señales = 0;
  ScopedConnection fina = c.avisoDisponibilidad.addListener([&] { ++señales; });
  // Presence belongs to a user and not to a chat, hence the null chat id. The first frame changes
  // the state and signals; the second finds it already set.
  const Json enLinea = sobre("presence", nullptr, {{"userId", "u-invitada"}, {"online", true}});
  recibir(enLinea);
  recibir(enLinea);
  EXPECT_EQ(señales, 1);
  EXPECT_TRUE(c.avisoDisponibilidad.afectaA("u-invitada"));
  EXPECT_FALSE(c.avisoDisponibilidad.afectaA("u-lucia"));
  EXPECT_EQ(avisos, 0);
}

}  // namespace
}  // namespace zavilo
