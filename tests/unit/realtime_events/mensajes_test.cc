// Message events on a loaded workspace: confirmation of this client's sends
// by their echo, duplicates and late echoes, insertion with its preview and
// unread count, refusals and updates.

#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

// The helpers set up both sides of a send: enviando() puts the pending copy in the held list,
// delServidor() builds the server's version, and eco() wraps that with the temporary id that ties
// the two together.
class Mensajes : public EspacioDePrueba {
 protected:
  // Now on the server's clock, which the seeded history follows.
  std::int64_t ahora() { return server.clock().nowMs(); }

  // A copy this client is sending in `chatId`, at the end of its list.
  void enviando(const std::string& chatId, const std::string& tempId, const std::string& text) {
    // Goes straight into the held list without any request, so the test alone decides when and how
    // the send is answered.
    mensajes(chatId).push_back(Json{{"id", tempId},
                                    {"sender", "Tú"},
                                    {"text", text},
                                    {"type", "user"},
                                    {"time", "Ahora"},
                                    {"createdAtMs", ahora()},
                                    {"isMe", true},
                                    {"status", "pending"}});
  }

  // `mine` sets the sender's name, the sender's id and isMe together, so they cannot contradict
  // one another.
  static Json delServidor(const std::string& id, const std::string& text, std::int64_t at, bool mine = true) {
    return Json{{"id", id},           {"sender", mine ? "Ana Torres" : "Lucía Fernández"},
                {"text", text},       {"type", "user"},
                {"time", "10:00"},    {"createdAtMs", at},
                {"isMe", mine},       {"senderId", mine ? "u-ana" : "u-lucia"}};
  }

  Json eco(const std::string& tempId, const Json& message) {
    // The temporary id belongs to the envelope, beside the payload; the message itself has only
    // the server's id.
    Json frame = sobre("message.new", "c-lucia", message);
    frame["clientTempId"] = tempId;
    return frame;
  }

  // Counts by text because confirmation changes the id: a copy left under its temporary id next to
  // the confirmed one would still count as two.
  std::size_t cuantos(const std::string& chatId, const std::string& text) {
    std::size_t n = 0;
    for (const Json& m : mensajes(chatId)) n += json::text(m, "text") == text;
    return n;
  }
};

TEST_F(Mensajes, AnEchoThenALateEchoLeaveOneMessage) {
  conectado();
  enviando("c-lucia", "1700000000001", "¿lo vemos mañana?");
  const Json servidor = delServidor("m-900", "¿lo vemos mañana?", ahora());
  recibir(eco("1700000000001", servidor));
  // By now no copy carries the temporary id, so the repeat has to be recognised as already settled
  // and not inserted as a new message.
  recibir(eco("1700000000001", servidor));
  EXPECT_EQ(cuantos("c-lucia", "¿lo vemos mañana?"), 1u);
  EXPECT_EQ(json::text(mensajes("c-lucia").back(), "id"), "m-900");
  EXPECT_EQ(json::text(chat("c-lucia"), "lastMessage"), "¿lo vemos mañana?");
  // Confirming a send must not cost a full notification, and neither must the late repeat.
  EXPECT_EQ(avisos, 0);
}

TEST_F(Mensajes, AnEchoAfterHistoryBroughtTheServerCopyLeavesOne) {
  conectado();
  enviando("c-lucia", "1700000000002", "listo");
  // History already brought the server's copy, not matched by content yet.
  mensajes("c-lucia").push_back(delServidor("m-901", "listo", ahora() + 5));
  // The list now holds the message under both ids. Renaming the pending copy would leave m-901
  // twice, so the echo has to take that copy out.
  recibir(eco("1700000000002", delServidor("m-901", "listo", ahora() + 5)));
  EXPECT_EQ(cuantos("c-lucia", "listo"), 1u);
  EXPECT_EQ(json::text(mensajes("c-lucia").back(), "id"), "m-901");
}

TEST_F(Mensajes, AnEchoOfASendHistoryAlreadyConfirmedIsDropped) {
  WorkspaceController& c = conectado();
  enviando("c-lucia", "1700000000003", "gracias");
  // The copy is confirmed by history and then removed from memory.
  events.publicarMensaje("c-lucia", "u-ana", Json{{"text", "gracias"}});
  // The load matches the pending copy with the server's by content, which settles the temporary id
  // before any echo has come.
  esperar(c.loadMessages("c-lucia"));
  ASSERT_EQ(cuantos("c-lucia", "gracias"), 1u);
  // Copied before the removal, so the echo can carry exactly the message that history brought.
  const Json confirmado = mensajes("c-lucia").back();
  mensajes("c-lucia").erase(mensajes("c-lucia").size() - 1);
  // Neither the temporary id nor the server's is in the list any more. Looking there alone would
  // insert the message again; what history confirmed has to be remembered.
  recibir(eco("1700000000003", confirmado));
  EXPECT_EQ(cuantos("c-lucia", "gracias"), 0u);
}

// Nothing is pumped between the frames, so they all fall in one turn, and positions learned for
// one must hold for the next. The message m-b goes in before the pending "dos", whose echo turns
// it into m-c. The repeats and the update then have to find m-a, m-b and m-c instead of adding to
// them.
TEST_F(Mensajes, ABurstInOneTurnHoldsEachMessageOnceInOrder) {
  conectado();
  const std::int64_t t = ahora();
  recibir(sobre("message.new", "c-lucia", delServidor("m-a", "uno", t + 1, false)));
  enviando("c-lucia", "1700000000009", "dos");
  recibir(sobre("message.new", "c-lucia", delServidor("m-b", "tres", t + 2, false)));
  recibir(eco("1700000000009", delServidor("m-c", "dos", t + 3)));
  recibir(sobre("message.new", "c-lucia", delServidor("m-a", "uno", t + 1, false)));
  recibir(sobre("message.updated", "c-lucia", delServidor("m-b", "tres, editado", t + 2, false)));
  recibir(sobre("message.new", "c-lucia", delServidor("m-b", "tres, editado", t + 2, false)));
  recibir(eco("1700000000009", delServidor("m-c", "dos", t + 3)));
  for (const char* text : {"uno", "dos", "tres, editado"}) EXPECT_EQ(cuantos("c-lucia", text), 1u) << text;
  const Json& lista = mensajes("c-lucia");
  // Stops the test here if the list is shorter, because size() - 3 on an unsigned size would wrap
  // to a huge index.
  ASSERT_GE(lista.size(), 3u);
  std::vector<std::string> ultimos;
  for (std::size_t i = lista.size() - 3; i < lista.size(); ++i) ultimos.push_back(json::text(lista[i], "id"));
  EXPECT_EQ(ultimos, (std::vector<std::string>{"m-a", "m-b", "m-c"}));
}

TEST_F(Mensajes, ASystemMessageLeavesThePreviewAndUnreadCountAlone) {
  conectado();
  // A copy, not a reference, so it keeps the values from before the frame.
  const Json antes = chat("c-lucia");
  Json sistema = delServidor("m-902", "Lucía cambió el nombre del chat", ahora(), false);
  sistema["type"] = "system";
  recibir(sobre("message.new", "c-lucia", sistema));
  EXPECT_EQ(mensajes("c-lucia").back()["id"], "m-902");
  EXPECT_EQ(chat("c-lucia")["lastMessage"], antes["lastMessage"]);
  EXPECT_EQ(chat("c-lucia")["unreadCount"], antes["unreadCount"]);
}

TEST_F(Mensajes, AMessageFromOthersCountsUnreadUnlessTheChatIsBeingViewed) {
  WorkspaceController& c = conectado();
  recibir(sobre("message.new", "c-martin", delServidor("m-903", "hola", ahora(), false)));
  EXPECT_EQ(json::integer(chat("c-martin"), "unreadCount"), 1);

  c.openChat("c-lucia");
  // Being open and being viewed are separate conditions; the zero below means something only if
  // the second one holds.
  ASSERT_TRUE(Access::viendo(c, "c-lucia"));
  // Taken just before the frame, so the wait needs a request made after it, along with a read
  // request for this chat.
  const std::size_t pedidos = server.requests().size();
  recibir(sobre("message.new", "c-lucia", delServidor("m-904", "¿estás?", ahora(), false)));
  EXPECT_EQ(json::integer(chat("c-lucia"), "unreadCount"), 0);
  EXPECT_TRUE(testing::pumpUntil([&] { return server.requests().size() > pedidos && server.lastRequest("POST", "/api/chats/c-lucia/read"); }));
}

TEST_F(Mensajes, OneOlderThanAllGoesFirstAndOneWithoutTimeGoesLast) {
  conectado();
  recibir(sobre("message.new", "c-lucia", delServidor("m-906", "muy viejo", 1, false)));
  EXPECT_EQ(mensajes("c-lucia").front()["id"], "m-906");
  // The time is taken out entirely, since the 0 passed above would still be a value. Without a
  // time there is nothing to compare, and the message goes last.
  Json sinHora = delServidor("m-905", "sin hora", 0, false);
  sinHora.erase("createdAtMs");
  recibir(sobre("message.new", "c-lucia", sinHora));
  EXPECT_EQ(mensajes("c-lucia").back()["id"], "m-905");
}

TEST_F(Mensajes, ADuplicateThatChangedRewritesTheHeldCopyWithAFullNotification) {
  conectado();
  Json copia = mensajes("c-lucia").front();
  // An identical duplicate comes first to show that it stays silent; the single notification at
  // the end is then due to the corrected text alone.
  recibir(sobre("message.new", "c-lucia", copia));
  EXPECT_EQ(avisos, 0);
  copia["text"] = "corregido";
  recibir(sobre("message.new", "c-lucia", copia));
  EXPECT_EQ(mensajes("c-lucia").front()["text"], "corregido");
  EXPECT_EQ(avisos, 1);
}

TEST_F(Mensajes, AReactionOnlyUpdateIsQuietADeletionOfThePinnedMessageUnpinsIt) {
  WorkspaceController& c = conectado();
  Json reaccion = mensajes("c-lucia").front();
  reaccion["reactions"] = Json::array({Json{{"emoji", "🎉"}, {"count", 1}, {"userIds", {"u-lucia"}}}});
  // The reaction is another user's, so there is none of one's own.
  reaccion["myReaction"] = nullptr;
  int mensajesAvisados = 0;
  ScopedConnection fina = c.avisoMensajes.addListener([&] { ++mensajesAvisados; });
  recibir(sobre("message.updated", "c-lucia", reaccion));
  EXPECT_EQ(avisos, 0);
  // The change goes out through the message notification alone, while the count of full ones stays
  // at 0.
  EXPECT_EQ(mensajesAvisados, 1);

  const std::string id = json::text(mensajes("c-lucia").front(), "id");
  // Pinned by hand in the held chat, with an expiry still ahead, so that only the deletion can be
  // what removes it.
  chat("c-lucia")["pinnedMessage"] = Json{{"messageId", id}, {"text", "x"}, {"expiresAt", ahora() + 100000}};
  // Starts from the copy as it now stands, reaction included, so the deleted mark is the only
  // difference the update brings.
  Json borrado = mensajes("c-lucia").front();
  borrado["deleted"] = true;
  recibir(sobre("message.updated", "c-lucia", borrado));
  EXPECT_FALSE(chat("c-lucia").contains("pinnedMessage"));
  EXPECT_EQ(avisos, 1);
}

// A reason made only of spaces counts as none: the copy still becomes failed, but falloTexto stays
// absent instead of holding a blank text.
TEST_F(Mensajes, ARefusalWithABlankReasonFailsTheCopyWithoutAText) {
  conectado();
  enviando("c-lucia", "1700000000007", "no va a salir");
  recibir(Json{{"type", "message.rejected"}, {"chatId", "c-lucia"}, {"clientTempId", "1700000000007"},
               {"payload", {{"error", "   "}}}});
  const Json& copia = mensajes("c-lucia").back();
  EXPECT_EQ(copia["status"], "failed");
  EXPECT_FALSE(copia.contains("falloTexto"));
  EXPECT_EQ(avisos, 0);
}

TEST_F(Mensajes, ARefusalInTheOpenChatIsExplainedOnce) {
  WorkspaceController& c = conectado();
  c.openChat("c-lucia");
  std::vector<std::string> explicados;
  // Set before the refusals arrive, since each call is recorded here. The phrase must not be
  // empty, as it is what the user gets to read.
  c.explicarFallo = [&](const std::string&, const std::string& id, const std::string& frase) {
    explicados.push_back(id);
    EXPECT_FALSE(frase.empty());
  };
  enviando("c-lucia", "1700000000008", "¿sale?");
  const Json rechazo{{"type", "message.rejected"}, {"chatId", "c-lucia"}, {"clientTempId", "1700000000008"},
                     {"payload", {{"error", "No sos miembro de este chat"}}}};
  recibir(rechazo);
  // The same refusal again finds a copy that has already failed, and must not explain it a second
  // time.
  recibir(rechazo);
  // Lets any explanation put off to a later turn arrive before the calls are compared, so a second
  // one could not slip by unseen.
  testing::pumpPending();
  EXPECT_EQ(mensajes("c-lucia").back()["falloTexto"], "No sos miembro de este chat");
  EXPECT_EQ(explicados, (std::vector<std::string>{"1700000000008"}));
}

}  // namespace
}  // namespace zavilo
