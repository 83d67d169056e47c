// The fake server's realtime events over a real loopback socket: each
// change reaches the main user's socket as the envelope the client reads,
// and the frames a client sends are echoed, refused or relayed.

#include <functional>

#include <gtest/gtest.h>

#include <ostream>

#include "core/config/api_config.h"
#include "core/network/web_socket_client.h"
#include "fake_server/fake_workspace_server.h"
#include "fake_server/realtime_events.h"
#include "support/main_loop_pump.h"

namespace zavilo {
namespace {

using fake::FakeEvents;
using fake::FakeWorkspace;

// Each test gets its own server and a client already connected as the main user. Changes made
// through events, or frames sent by the client, come back over the socket and are read one by one
// with nextFrame().
class FakeEventsTest : public ::testing::Test {
 protected:
  FakeEventsTest() {
    // The server has to be running before its base URL is used, and the base URL has to be set
    // before wsUrl() builds the socket address. The token in that address is what makes this the
    // main user's connection.
    server.start();
    ApiConfig::useBaseUrlForTesting(server.baseUrl());
    client = std::make_unique<WebSocketClient>(ApiConfig::wsUrl(server.workspace().issueToken(FakeWorkspace::kMainUserId)));
    // Connected before connect() so that no early frame is missed. The parse result is
    // dereferenced unchecked, so the fixture relies on each frame being valid JSON.
    client->messageStream().connect([this](const std::string& text) { frames.push_back(*json::parse(text)); });
    client->connect();
    // Tests act right after this, and an event published before the socket is open would have no
    // connection to reach.
    EXPECT_TRUE(testing::pumpUntil([&] { return client->conectado(); }));
  }

  // Hands out frames in order of arrival, waiting on the main loop for one that has not come yet.
  // The returned reference points into the frames vector, so it must not be used after further
  // frames may have been appended.
  const Json& nextFrame() {
    const std::size_t before = seen;
    EXPECT_TRUE(testing::pumpUntil([&] { return frames.size() > before; }));
    // On a timeout the caller gets this null value instead of an access past the end. It is static
    // because the function returns a reference.
    static const Json kNone;
    return frames.size() > before ? frames[seen++] : kNone;
  }

  fake::FakeWorkspaceServer server;
  FakeEvents events{server};
  std::unique_ptr<WebSocketClient> client;
  std::vector<Json> frames;
  // Number of frames already handed out, and so the index of the next one. It advances only when a
  // frame is really returned.
  std::size_t seen = 0;
};

struct EventCase {
  const char* name;
  // Runs on the test's own FakeEvents, so a case may remove chats or members without disturbing
  // the others.
  std::function<void(FakeEvents&)> act;
  const char* type;
  const char* chatId;  // nullptr: none
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EachEvent : public FakeEventsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EachEvent, ReachesTheMainUserAsTheClientReadsIt) {
  GetParam().act(events);
  const Json& frame = nextFrame();
  EXPECT_EQ(json::text(frame, "type"), GetParam().type);
  if (GetParam().chatId) {
    EXPECT_EQ(json::text(frame, "chatId"), GetParam().chatId);
  } else {
    // The key has to be missing altogether; a null chatId would fail here even though the client
    // reads it as absent.
    EXPECT_FALSE(frame.contains("chatId"));
  }
  EXPECT_TRUE(frame.contains("payload"));
}

// Some actions share an envelope type: a deletion travels as message.updated, and a reload request
// as chat.updated. Starring is given a chat id, yet its envelope carries no chatId, unlike the pin
// events.
INSTANTIATE_TEST_SUITE_P(
    Cases, EachEvent,
    ::testing::Values(
        EventCase{"new", [](FakeEvents& e) { e.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "hola"}}); },
                  "message.new", "c-lucia"},
        EventCase{"updated",
                  [](FakeEvents& e) { e.actualizarMensaje("c-lucia", "m-lucia-1", Json{{"text", "x"}, {"edited", true}}); },
                  "message.updated", "c-lucia"},
        EventCase{"deleted", [](FakeEvents& e) { e.borrarMensaje("c-lucia", "m-lucia-2"); }, "message.updated",
                  "c-lucia"},
        EventCase{"delivered", [](FakeEvents& e) { e.acusar("c-lucia", {"m-lucia-2"}, "delivered"); },
                  "message.delivered", "c-lucia"},
        EventCase{"read", [](FakeEvents& e) { e.acusar("c-lucia", {"m-lucia-2"}, "read"); }, "message.read", "c-lucia"},
        EventCase{"receipt", [](FakeEvents& e) { e.avisarAcuse("c-lucia", {"m-lucia-2"}); }, "message.receipt",
                  "c-lucia"},
        EventCase{"read_sync", [](FakeEvents& e) { e.leerEnOtroDispositivo("c-lucia"); }, "read.sync", "c-lucia"},
        EventCase{"typing", [](FakeEvents& e) { e.escribir("c-lucia", "u-lucia", true); }, "typing", "c-lucia"},
        EventCase{"presence", [](FakeEvents& e) { e.presencia("u-lucia", true); }, "presence", nullptr},
        EventCase{"chat_updated", [](FakeEvents& e) { e.actualizarChat("c-producto", Json{{"name", "Producto 2"}}); },
                  "chat.updated", "c-producto"},
        EventCase{"reload", [](FakeEvents& e) { e.pedirRecarga("c-producto", 5); }, "chat.updated", "c-producto"},
        EventCase{"chat_removed", [](FakeEvents& e) { e.quitarChat("c-soporte"); }, "chat.removed", "c-soporte"},
        EventCase{"pinned", [](FakeEvents& e) { e.fijarChat("c-lucia", true); }, "chat.pinned", "c-lucia"},
        EventCase{"pinned_message", [](FakeEvents& e) { e.fijarMensaje("c-lucia", "m-lucia-1"); },
                  "chat.pinned_message", "c-lucia"},
        EventCase{"archived", [](FakeEvents& e) { e.archivarChat("c-lucia", true); }, "chat.archived", "c-lucia"},
        EventCase{"marked_unread", [](FakeEvents& e) { e.marcarNoLeido("c-lucia", true); }, "chat.marked_unread",
                  "c-lucia"},
        EventCase{"filters", [](FakeEvents& e) { e.filtrosCambiados(); }, "chat_filters.updated", nullptr},
        EventCase{"starred", [](FakeEvents& e) { e.destacar("c-lucia", "m-lucia-1", true); }, "message.starred",
                  nullptr},
        EventCase{"milestone", [](FakeEvents& e) { e.actualizarTarea("c-producto", Json{{"id", "t-new"}}); },
                  "milestone.updated", "c-producto"},
        EventCase{"label", [](FakeEvents& e) { e.actualizarEtiqueta("c-producto", Json{{"id", "l-new"}}); },
                  "label.updated", "c-producto"},
        EventCase{"label_deleted", [](FakeEvents& e) { e.borrarEtiqueta("c-producto", "l-new"); }, "label.deleted",
                  "c-producto"},
        EventCase{"board_order", [](FakeEvents& e) { e.reordenarTablero("c-producto", {"status:pending"}); },
                  "board.reordered", "c-producto"},
        EventCase{"board_columns", [](FakeEvents& e) { e.cambiarColumnas("c-producto", Json::array()); },
                  "tablero.columnas", "c-producto"},
        EventCase{"link_presence", [](FakeEvents& e) { e.presenciaDeEnlace("c-producto", "l1", true, 5); },
                  "link.presence", "c-producto"},
        EventCase{"link_closed", [](FakeEvents& e) { e.cerrarEnlace("c-producto", Json{{"id", "l1"}}); },
                  "link.closed", "c-producto"},
        EventCase{"availability",
                  [](FakeEvents& e) {
                    e.cambiarDisponibilidad("u-lucia", Json{{"id", "busy"}, {"name", "Ocupada"}, {"color", "#FF0000"}});
                  },
                  "availability.updated", nullptr},
        EventCase{"member_removed", [](FakeEvents& e) { e.quitarMiembro("c-producto", "u-sofia"); }, "member.removed",
                  "c-producto"},
        EventCase{"teams", [](FakeEvents& e) { e.avisar("equipos.updated"); }, "equipos.updated", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeEventsTest, ASendIsEchoedWithItsTempIdAndStored) {
  // localPath only means something on the sender's machine. It is sent on purpose, to check that
  // the server strips it from the echo.
  client->sendJson(Json{{"type", "message.send"},
                        {"chatId", "c-lucia"},
                        {"clientTempId", "1700"},
                        {"payload", {{"text", "hola"}, {"type", "user"}, {"localPath", "/home/ana/x"}}}});
  const Json& echo = nextFrame();
  EXPECT_EQ(json::text(echo, "type"), "message.new");
  // The temporary id returns unchanged, which lets a client match the echo to the message it is
  // already showing.
  EXPECT_EQ(json::text(echo, "clientTempId"), "1700");
  EXPECT_TRUE(json::flag(echo["payload"], "isMe"));
  EXPECT_EQ(json::text(echo["payload"], "status"), "sent");
  EXPECT_FALSE(echo["payload"].contains("localPath"));
  EXPECT_EQ(json::text(server.workspace().messages["c-lucia"].back(), "text"), "hola");
  // The send also moves the chat's preview on the server, not only its message list.
  EXPECT_EQ(json::text(*server.workspace().chat("c-lucia"), "lastMessage"), "hola");
}

// The server quotes the answered message itself, from the id the send names;
// what the sender wrote as a quote is not taken.
TEST_F(FakeEventsTest, AReplyComesBackAndStaysWithTheQuoteOfWhatItAnswers) {
  struct Caso {
    const char* name;
    const char* replyToId;
    Json replyTo;  // null: none
  };
  // A quote holds the id, sender, text and type of the answered message, plus mediaUrl when it has
  // media. An id from another chat yields no quote, so a reply cannot carry content across chats.
  const Caso casos[] = {
      {"a text", "m-lucia-1",
       {{"id", "m-lucia-1"},
        {"sender", "Lucía Fernández"},
        {"text", "¡Hola Ana! ¿Llegaste a ver el prototipo nuevo?"},
        {"type", "user"}}},
      {"a photo, with its media", "m-lucia-3",
       {{"id", "m-lucia-3"},
        {"sender", "Ana Torres"},
        {"text", "Así lo veo en mi pantalla"},
        {"type", "image"},
        {"mediaUrl", "/media/seed/prototipo-alta.jpg"}}},
      {"a message of another chat", "m-martin-1", nullptr},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.name);
    // The invented replyTo differs from the real message in both id and text, so if it were copied
    // the comparison below would show it.
    client->sendJson(Json{{"type", "message.send"},
                          {"chatId", "c-lucia"},
                          {"clientTempId", caso.name},
                          {"payload",
                           {{"text", "respuesta"},
                            {"type", "user"},
                            {"replyToId", caso.replyToId},
                            {"replyTo", {{"id", "inventada"}, {"text", "otra cosa"}}}}}});
    const Json& echo = nextFrame();
    // Read only after the echo has arrived, when the server has already stored the reply.
    const Json& stored = server.workspace().messages["c-lucia"].back();
    for (const Json* map : {&echo["payload"], &stored}) {
      // value() falls back to null when the key is missing, which is how a case with a null
      // replyTo matches a message without a quote.
      EXPECT_EQ(map->value("replyTo", Json()), caso.replyTo) << json::dump(*map);
      EXPECT_FALSE(map->contains("replyToId")) << "only the send names the answered message by its id";
    }
  }
}

TEST_F(FakeEventsTest, ASendToAChatOfOthersIsRefused) {
  // Put directly into the server's state, with a member list that leaves out the connected user.
  // Membership is the reason for the refusal, not an unknown chat.
  server.workspace().chats.push_back(Json{{"id", "c-ajeno"}, {"memberIds", {"u-lucia"}}});
  client->sendJson(Json{{"type", "message.send"}, {"chatId", "c-ajeno"}, {"clientTempId", "1"}, {"payload", {{"text", "x"}}}});
  const Json& refusal = nextFrame();
  EXPECT_EQ(json::text(refusal, "type"), "message.rejected");
  // The refusal names the send it answers, so a client can tell which of its pending messages
  // failed.
  EXPECT_EQ(json::text(refusal, "clientTempId"), "1");
  EXPECT_FALSE(json::text(refusal["payload"], "error").empty());
}

TEST_F(FakeEventsTest, MessagesFromOthersCountUnreadAndSystemOnesDoNot) {
  // The seeded chat may already have unread messages, so the test compares against this count
  // rather than a fixed number.
  const std::int64_t before = json::integer(*server.workspace().chat("c-lucia"), "unreadCount");
  events.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "hola"}});
  events.publicarMensaje("c-lucia", "u-lucia", Json{{"text", "se unió"}, {"type", "system"}});
  const Json& chat = *server.workspace().chat("c-lucia");
  // Two messages were published but the count rises by one. The system message also leaves the
  // preview at "hola".
  EXPECT_EQ(json::integer(chat, "unreadCount"), before + 1);
  EXPECT_EQ(json::text(chat, "lastMessage"), "hola");
  // This is the frame of the first message. Its isMe is false because the flag is written from the
  // receiving user's side.
  EXPECT_FALSE(json::flag(nextFrame()["payload"], "isMe"));
}

}  // namespace
}  // namespace zavilo
