// What each kind of send puts in the feed and on the wire, the reply being
// written, and forwarding, against the fake server.

#include <gtest/gtest.h>

#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/ubicacion.h"
#include "unit/sending/envio_fixture.h"

namespace zavilo::testing {
namespace {

// Sends through the controller and checks both ends: the copy added to the open chat and the
// "message.send" envelopes that reach the fake server. The local copy is there as soon as a send
// call returns, so tests read it at once, while the envelopes cross real sockets and need the loop
// turned first, through payloads or pumpUntil. Each test starts with conectar, since a send needs
// a loaded controller with a chat open. The server's list of sends grows for the whole test, so an
// index counts from the test's first send.
class EnviosTest : public EnvioTest {
 protected:
  // Waits until the server has `n` sends; answers their payloads.
  std::vector<Json> payloads(std::size_t n) {
    // EXPECT rather than ASSERT, because ASSERT returns nothing and this method has a result. A
    // wait that fails gives back fewer than n payloads, and sends beyond n are included too, so
    // callers that need an exact count check the size.
    EXPECT_TRUE(pumpUntil([&] { return envios().size() >= n; }));
    std::vector<Json> out;
    for (const Json& sobre : envios()) out.push_back(sobre["payload"]);
    return out;
  }
  Json respuestaA(const std::string& id) { return *mensaje("c-lucia", id); }
};

TEST_F(EnviosTest, ForwardingThreeMessagesToTwoChatsSendsSixInOrder) {
  conectar("c-lucia");
  std::vector<std::string> ids;
  for (const Json& message : json::list(controller_->activeChat(), "messages")) {
    // Takes the first three in feed order and passes over other types, so the order of ids is the
    // order the forwards must keep.
    if (json::text(message, "type") == "user" && ids.size() < 3) ids.push_back(json::text(message, "id"));
  }
  ASSERT_EQ(ids.size(), 3u);
  controller_->seleccion.agregar(ids);
  // The result counts the messages picked, 3, and not the 3 x 2 = 6 sends they become.
  EXPECT_EQ(controller_->envio().forwardSelectedToMany({"c-soporte", "c-notas"}), 3);
  EXPECT_FALSE(controller_->seleccion.activa());
  ASSERT_TRUE(pumpUntil([&] { return envios().size() == 6; }));
  const auto sobres = envios();
  for (std::size_t i = 0; i < 6; ++i) {
    // All messages go to one chat before the next chat begins: send 4 is for "c-notas" and carries
    // ids[4 % 3], the second message.
    EXPECT_EQ(sobres[i]["chatId"], i < 3 ? "c-soporte" : "c-notas");
    EXPECT_EQ(sobres[i]["payload"]["text"], json::text(*mensaje("c-lucia", ids[i % 3]), "text"));
    EXPECT_EQ(sobres[i]["payload"]["forwarded"], true);
  }
}

TEST_F(EnviosTest, AForwardToAChatNotInTheListIsSentWithoutACopy) {
  conectar("c-lucia");
  // With no such chat in the list there is no feed to hold a copy, yet the send still goes out.
  controller_->envio().forwardMessageTo("c-desconocido", Json{{"text", "hola"}, {"type", "user"}});
  // A system message with blank text adds no send, so the single envelope below is the first
  // forward's.
  controller_->envio().forwardMessageTo("c-soporte", Json{{"text", "  "}, {"type", "system"}});
  ASSERT_EQ(payloads(1).size(), 1u);
  EXPECT_EQ(envios()[0]["chatId"], "c-desconocido");
}

TEST_F(EnviosTest, AReplyGoesWithTheNextMessageOnlyAndAPollLeavesIt) {
  conectar("c-lucia");
  const Json& objetivo = ultimo("c-lucia");
  // Copied out now, because objetivo refers into the feed and the sends below add to it.
  const std::string objetivoId = json::text(objetivo, "id");
  controller_->envio().startReply(objetivo);
  controller_->envio().sendPoll(NuevaEncuesta("¿Cuándo?", {"Lunes", "Martes"}, false, false));
  EXPECT_TRUE(controller_->envio().replyingTo.has_value());
  // The contact without an id is skipped, which leaves three sends and, with the poll, four
  // payloads. The first contact takes the reply and clears it, so the later ones go without.
  controller_->envio().compartirContactos({{{"id", "u-martin"}, {"name", " Martín "}, {"phone", " 11 "}},
                                   {{"name", "Sin id"}},
                                   {{"id", "u-sofia"}, {"name", "Sofía"}},
                                   {{"id", "u-diego"}, {"name", "Diego"}}});
  EXPECT_FALSE(controller_->envio().replyingTo.has_value());
  const auto enviados = payloads(4);
  ASSERT_EQ(enviados.size(), 4u);
  EXPECT_FALSE(enviados[0].contains("replyToId"));
  EXPECT_EQ(enviados[1]["replyToId"], objetivoId);
  // Only the user id travels in the record: the phone is left out, and the name goes trimmed into
  // the text.
  EXPECT_EQ(enviados[1]["contact"], Json({{"userId", "u-martin"}}));
  EXPECT_EQ(enviados[1]["text"], "Contacto: Martín");
  EXPECT_FALSE(enviados[2].contains("replyToId"));
  EXPECT_EQ(enviados[3]["text"], "Contacto: Diego");
  // The chat's preview has the icon in front, while the text sent does not.
  EXPECT_EQ(json::text(controller_->activeChat(), "lastMessage"), "👤 Contacto: Diego");
}

TEST_F(EnviosTest, AReplyTargetWithoutATextIdIsDroppedAndNotSent) {
  conectar("c-lucia");
  // The id is the number 7, not text, so there is nothing a reply could refer to.
  controller_->envio().startReply(Json{{"id", 7}, {"text", "raro"}});
  controller_->envio().sendMessage("  con espacios  ");
  const Json copia = ultimo("c-lucia");
  EXPECT_FALSE(copia.contains("replyTo"));
  EXPECT_FALSE(controller_->envio().replyingTo.has_value());
  // Comparing the whole payload also proves that no replyToId slipped in and that the outer spaces
  // were kept.
  EXPECT_EQ(payloads(1)[0], Json({{"text", "  con espacios  "}, {"type", "user"}}));
}

TEST_F(EnviosTest, NothingIsSentForBlankTextsInvalidRecordsOrAnEmptySticker) {
  conectar("c-lucia");
  const std::size_t antes = json::list(controller_->activeChat(), "messages").size();
  controller_->envio().sendMessage("   ");
  // In turn: a poll with one option, a latitude beyond 90 degrees, a sticker without a path and a
  // contact whose name is blank although it has an id.
  controller_->envio().sendPoll(NuevaEncuesta("¿Solo una?", {"Sí"}, false, false));
  controller_->envio().enviarUbicacion(Ubicacion(95.0, 0.0));
  controller_->envio().sendSticker("");
  controller_->envio().compartirContactos({{{"id", "u-x"}, {"name", "  "}}});
  // Gives a wrongly accepted send time to reach the server; without it the empty list would prove
  // little.
  avanzar(Millis(200));
  EXPECT_EQ(json::list(controller_->activeChat(), "messages").size(), antes);
  EXPECT_TRUE(envios().empty());
}

TEST_F(EnviosTest, StructuredMessagesShowTheirPreviewAndCarryTheirRecord) {
  conectar("c-lucia");
  Evento evento;
  evento.title = "Asado";
  evento.startsAt = clock.nowMs() + 86'400'000;
  const Ubicacion plaza(-34.6037, -58.3816, 10.0, std::string("Plaza de Mayo"));
  struct Caso {
    const char* name;
    std::function<void()> enviar;
    std::string preview;
    std::string type;
  };
  const std::vector<Caso> casos{
      {"event", [&] { controller_->envio().enviarEvento(evento); }, "📅 Evento: Asado", "event"},
      {"location", [&] { controller_->envio().enviarUbicacion(plaza); }, "📍 Ubicación: Plaza de Mayo", "location"},
      {"sticker", [&] { controller_->envio().sendSticker("/media/stickers/hola.png"); }, "[Sticker]", "sticker"},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].name);
    casos[i].enviar();
    // Read before the loop turns again, so the server cannot have confirmed it yet and the status
    // is still "pending".
    const Json copia = ultimo("c-lucia");
    EXPECT_EQ(copia["status"], "pending");
    EXPECT_EQ(copia["type"], casos[i].type);
    EXPECT_EQ(json::text(controller_->activeChat(), "lastMessage"), casos[i].preview);
    // Earlier cases stay in the list: the location, at i = 1, waits for two sends and reads the
    // second.
    EXPECT_EQ(payloads(i + 1)[i]["type"], casos[i].type);
  }
  EXPECT_EQ(envios()[0]["payload"]["event"], evento.aPayload());
  EXPECT_EQ(envios()[1]["payload"]["location"], plaza.aPayload());
}

TEST_F(EnviosTest, APhotoWithoutCaptionIsAFotoNamedAfterItsFile) {
  conectar("c-lucia");
  // With both strings empty the text falls back to "Foto" and the upload to "imagen.jpg", but the
  // preview shows the empty caption as it is.
  controller_->envio().sendImageMessage({1, 2, 3}, "", "");
  const Json copia = ultimo("c-lucia");
  EXPECT_EQ(copia["text"], "Foto");
  EXPECT_EQ(json::text(controller_->activeChat(), "lastMessage"), "[Imagen: ]");
  ASSERT_TRUE(pumpUntil([&] { return envios().size() == 1; }));
  EXPECT_EQ(server.workspace().uploads.back().fileName, "imagen.jpg");
  // Bytes that are no picture have no size to send.
  EXPECT_FALSE(envios()[0]["payload"].contains("width"));
}

}  // namespace
}  // namespace zavilo::testing
