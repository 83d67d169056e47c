// One realtime frame, one batch: which frames end in a full notification,
// which only signal the keyed notifiers, the change counter, a revoked
// session, reconnection, and the demo server's plain-text frames.

#include <functional>

#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

class Despacho : public EspacioDePrueba {};

// A string frame is delivered as raw text, which allows malformed JSON; an object goes through the
// usual sending helper.
struct CasoDeAviso {
  const char* name;
  Json frame;      // or a text when it is a string
  int avisos;      // full notifications
  int contador;    // change counter raised by
  friend void PrintTo(const CasoDeAviso& c, std::ostream* os) { *os << c.name; }
};

class AvisosPorFrame : public Despacho, public ::testing::WithParamInterface<CasoDeAviso> {};

TEST_P(AvisosPorFrame, EndInAtMostOneFullNotification) {
  WorkspaceController& c = conectado();
  // The case states a difference, so the counter is read before the frame.
  const std::int64_t antes = c.contadorDeCambios.value();
  const Json& frame = GetParam().frame;
  if (frame.is_string()) {
    recibirTexto(frame.get<std::string>());
  } else {
    recibir(frame);
  }
  EXPECT_EQ(avisos, GetParam().avisos);
  EXPECT_EQ(c.contadorDeCambios.value() - antes, GetParam().contador);
}

Json nuevo(const std::string& id, const std::string& text, std::int64_t at) {
  return Json{{"id", id}, {"text", text}, {"type", "user"}, {"createdAtMs", at}, {"isMe", false}, {"sender", "Lucía"}};
}

// Typing, new messages, receipts and presence signal only their keyed notifiers, hence 0 full
// notifications. Without a payload, a user or a known chat, typing, presence and a new message
// fall back to one. Unreadable and unknown frames also end in one. Changes to members, teams,
// chats and milestones raise the counter too, even when the payload is null or of the wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Casos, AvisosPorFrame,
    ::testing::Values(
        CasoDeAviso{"not_json", "esto no es json", 1, 0},
        CasoDeAviso{"a_list", "[1,2,3]", 1, 0},
        CasoDeAviso{"numeric_type", R"({"type":7,"chatId":"c-lucia"})", 1, 0},
        CasoDeAviso{"unknown_type", R"({"type":"algo.nuevo","chatId":"c-lucia"})", 1, 0},
        CasoDeAviso{"member_removed_null_payload", R"({"type":"member.removed","payload":null})", 1, 1},
        CasoDeAviso{"teams", R"({"type":"equipos.updated"})", 1, 1},
        CasoDeAviso{"typing", R"({"type":"typing","chatId":"c-lucia","payload":{"name":"Lucía"}})", 0, 0},
        CasoDeAviso{"typing_without_payload", R"({"type":"typing","chatId":"c-lucia"})", 1, 0},
        CasoDeAviso{"new_message", EspacioDePrueba::sobre("message.new", "c-lucia", nuevo("n1", "hola", 1)), 0, 0},
        CasoDeAviso{"new_message_unknown_chat", EspacioDePrueba::sobre("message.new", "c-x", nuevo("n1", "hola", 1)),
                    1, 0},
        CasoDeAviso{"receipt", R"({"type":"message.read","chatId":"c-lucia","payload":{"messageIds":["m-lucia-2"]}})",
                    0, 0},
        CasoDeAviso{"receipt_without_ids", R"({"type":"message.delivered","chatId":"c-lucia","payload":{}})", 0, 0},
        CasoDeAviso{"presence", R"({"type":"presence","payload":{"userId":"u-lucia","online":true}})", 0, 0},
        CasoDeAviso{"presence_without_user", R"({"type":"presence","payload":{"online":true}})", 1, 0},
        CasoDeAviso{"read_sync_with_unread", R"({"type":"read.sync","chatId":"c-lucia"})", 1, 0},
        CasoDeAviso{"read_sync_nothing_unread", R"({"type":"read.sync","chatId":"c-martin"})", 0, 0},
        CasoDeAviso{"chat_pinned", R"({"type":"chat.pinned","chatId":"c-lucia","payload":{"pinnedAt":5}})", 1, 0},
        CasoDeAviso{"chat_updated", R"({"type":"chat.updated","chatId":"c-lucia","payload":{"name":"L"}})", 1, 1},
        CasoDeAviso{"milestone_bad_payload", R"({"type":"milestone.updated","chatId":"c-lucia","payload":3})", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Despacho, ANonJsonFrameChangesNoChat) {
  WorkspaceController& c = conectado();
  // This is a copy, so a change made by the frame would show as a difference.
  const std::vector<Json> antes = Access::chats(c);
  // The text breaks off after a known type and the chat key, so acting on the readable part would
  // be an error.
  recibirTexto("{\"type\": \"message.new\", \"chatId\": ");
  EXPECT_EQ(Access::chats(c), antes);
  EXPECT_EQ(avisos, 1);
}

TEST_F(Despacho, TypingSignalsOnlyItsChat) {
  WorkspaceController& c = conectado();
  std::vector<std::string> chats;
  ScopedConnection escuchaFina = c.avisoEscritura.addListener([&] { chats.push_back("x"); });
  recibir(sobre("typing", "c-lucia", {{"name", "Lucía"}}));
  EXPECT_EQ(c.typingLabelFor("c-lucia"), "Lucía");
  EXPECT_TRUE(c.avisoEscritura.afectaA("c-lucia"));
  EXPECT_FALSE(c.avisoEscritura.afectaA("c-martin"));
  EXPECT_EQ(chats.size(), 1u);
  EXPECT_EQ(avisos, 0);
  // The label lasts 6 seconds from its last typing frame and then goes away without a stop signal.
  clock.advance(Millis(6000));
  EXPECT_EQ(c.typingLabelFor("c-lucia"), std::nullopt);
}

TEST_F(Despacho, ARevokedSessionIsRecordedOnceAndReported) {
  WorkspaceController& c = conectado();
  int perdidas = 0;
  c.onSesionPerdida = [&] { ++perdidas; };
  // Closing with 4401 marks the session as lost, unlike an ordinary cut, which is followed by a
  // reconnection.
  sockets.conector.last().events.ended(4401);
  EXPECT_TRUE(c.sessionInvalid);
  EXPECT_FALSE(c.isConnected);
  EXPECT_EQ(perdidas, 1);
  // Two minutes pass and there is still one channel, so no reconnection was tried.
  clock.advance(Millis(120'000));
  EXPECT_EQ(sockets.conector.channels.size(), 1u);
}

TEST_F(Despacho, OnlyAReconnectionRaisesTheCounterAndResynchronises) {
  WorkspaceController& c = conectado();
  EXPECT_TRUE(c.isConnected);
  EXPECT_EQ(c.contadorDeCambios.value(), 0);
  // Loading has already asked for the chats, so finding that request later proves nothing by
  // itself. The number of requests must also grow.
  const std::size_t pedidosAntes = server.requests().size();
  int caidas = 0;
  // Adds one for each notification that arrives while disconnected, so the drop must be announced
  // once and the return is not counted.
  ScopedConnection escuchaCaida = c.addListener([&] { caidas += !c.isConnected; });
  reconectar();
  EXPECT_EQ(caidas, 1);
  EXPECT_TRUE(c.isConnected);
  EXPECT_EQ(c.contadorDeCambios.value(), 1);
  EXPECT_TRUE(testing::pumpUntil([&] { return server.lastRequest("GET", "/api/chats") != nullptr &&
                                                server.requests().size() > pedidosAntes; }));
}

// The fixture has already loaded this controller. Loading it again must reuse the client, so there
// is still one address and one channel.
TEST_F(Despacho, StartingTwiceMakesOneClient) {
  WorkspaceController& c = conectado();
  cargar(c);
  EXPECT_EQ(sockets.uris.size(), 1u);
  EXPECT_EQ(sockets.conector.channels.size(), 1u);
}

// This controller is built without the loading step. Here plain text becomes a message, while on a
// loaded workspace the not_json case adds none.
TEST_F(Despacho, TheDemoServersTextBecomesAMessageInTheActiveChat) {
  WorkspaceController::Opciones opciones;
  opciones.clock = &clock;
  opciones.crearCliente = sockets.fabrica();
  WorkspaceController demo(std::move(opciones));
  // The connection has to be accepted before text can arrive on it.
  sockets.aceptar();
  int vistas = 0;
  ScopedConnection escuchaDemo = demo.addListener([&] { ++vistas; });
  recibirTexto("¿Llegó el informe?");
  // The chat is read after the frame, so the references point into the updated list.
  const Json& activo = demo.activeChat();
  const Json& ultimo = activo["messages"].back();
  EXPECT_EQ(ultimo["sender"], "Colaborador");
  EXPECT_EQ(ultimo["text"], "¿Llegó el informe?");
  EXPECT_EQ(ultimo["isMe"], false);
  EXPECT_EQ(activo["lastMessage"], "¿Llegó el informe?");
  EXPECT_EQ(vistas, 1);
}

}  // namespace
}  // namespace zavilo
