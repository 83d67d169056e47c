// Failed sends in the controller over real sockets: cancelled and too large
// uploads, progress before the path arrives, retries that ask the server
// first, removing unsent messages, and explaining a failure without internet.

#include <gtest/gtest.h>

#include "features/workspace/domain/models/vista_previa.h"
#include "unit/sending/envio_fixture.h"

namespace zavilo::testing {
namespace {

using Falla = fake::FallasDeEnvio::Falla;

// Makes sends fail on purpose and checks the message's status and failure fields, the notices
// shown and what the server received. Faults on a route delay, silence or refuse a request, while
// FallasDeEnvio decides the fate of each send on the socket. pumpUntil serves for what the sockets
// do by themselves; a delay or time-out needs esperar or avanzar, which move the manual clock. A
// message is followed by its temporary id, which leaves the feed once the server's own message
// takes its place, and status then gives "(gone)".
std::vector<std::uint8_t> bytesDe(std::size_t n) { return std::vector<std::uint8_t>(n, 'z'); }

// The helpers expect conectar to have run with "c-lucia" open, since they send to and look in that
// chat.
class FallosTest : public EnvioTest {
 protected:
  // The server's messages of a chat that it was asked for, in order.
  int pedidosDeMensajes(const std::string& chatId) {
    int n = 0;
    for (const fake::FakeRequest& request : server.requests())
      n += request.method == "GET" && request.path == "/api/chats/" + chatId + "/messages" ? 1 : 0;
    return n;
  }
  // The sends the server got for one temporary id.
  std::vector<Json> enviosDe(const std::string& id) {
    std::vector<Json> out;
    for (const Json& sobre : envios())
      if (json::text(sobre, "clientTempId") == id) out.push_back(sobre);
    return out;
  }
  // Sends a text whose send the server loses, and lets it time out.
  std::string textoSinConfirmar(const std::string& texto) {
    // Lives only as long as this call, so a retry made after it returns gets through.
    fake::FallasDeEnvio fallas(server);
    fallas.decidir = [](const Json&) { return Falla::perder; };
    controller_->envio().sendMessage(texto);
    const std::string id = json::text(ultimo("c-lucia"), "id");
    // The 13 seconds are an upper bound: the wait ends at the first 100 ms step that finds the
    // message failed.
    EXPECT_TRUE(esperar([&] { return status("c-lucia", id) == "failed"; }, Millis(13'000)));
    return id;
  }
};

TEST_F(FallosTest, ACancelledUploadShowsNoToastLeavesNoCauseAndFreesTheQueue) {
  conectar();
  // The upload is never answered, so it holds the queue until it is cancelled.
  server.addFault("POST", "/api/upload", fake::Fault::silent());
  controller_->envio().sendFileMessage("acta.pdf", "1 KB", bytesDe(1024));
  const std::string id = json::text(ultimo("c-lucia"), "id");
  controller_->envio().sendMessage("detrás del archivo");
  // Cancelling waits until the request has reached the server, so that an upload under way is what
  // gets cancelled.
  ASSERT_TRUE(pumpUntil([&] { return server.lastRequest("POST", "/api/upload"); }));
  controller_->envio().cancelarEnvio(id);
  ASSERT_TRUE(pumpUntil([&] { return status("c-lucia", id) == "failed"; }));
  const Json& copia = *mensaje("c-lucia", id);
  EXPECT_EQ(copia["falloCodigo"], "cancelado");
  EXPECT_EQ(copia["falloTexto"], "Envío cancelado");
  // Cancelling is the user's own choice: it leaves a code and a text, but no cause to explain and
  // no notice.
  EXPECT_FALSE(copia.contains("falloCausa"));
  EXPECT_TRUE(avisos_.empty());
  // The text behind the file goes out without the clock moving, so it is the cancelling that frees
  // the queue.
  ASSERT_TRUE(pumpUntil([&] { return envios().size() == 1; }));
  EXPECT_EQ(envios()[0]["payload"]["text"], "detrás del archivo");
}

TEST_F(FallosTest, AFileOverTheLimitBecomesAFailedMessageWithItsSize) {
  conectar();
  controller_->maxUploadBytes = 60LL * 1024 * 1024;  // the limit before the server names its own
  // A file of exactly the limit still fits; only a larger one is turned down.
  EXPECT_FALSE(controller_->envio().avisarSiNoEntra("chico.pdf", controller_->maxUploadBytes));
  // Besides answering true, the call adds a failed message to the open chat and shows its notice.
  // The size is written in units of 1024 x 1024 bytes, so 73,400,320 bytes read "70 MB".
  ASSERT_TRUE(controller_->envio().avisarSiNoEntra("video.mov", 70LL * 1024 * 1024));
  const Json& copia = ultimo("c-lucia");
  EXPECT_EQ(copia["size"], "70 MB");
  EXPECT_EQ(copia["status"], "failed");
  EXPECT_EQ(copia["falloCodigo"], "muy_grande");
  EXPECT_EQ(copia["falloTexto"], "Supera el máximo de 60 MB");
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].frase, fraseDeFalloDe(copia));
  // Tapping it again only explains: nothing can be sent.
  controller_->envio().reintentarOExplicar(json::text(copia, "id"));
  EXPECT_EQ(avisos_.size(), 2u);
  EXPECT_TRUE(envios().empty());
}

TEST_F(FallosTest, TheBubbleStaysBelowDoneUntilTheServerGivesThePath) {
  conectar();
  // The answer comes five seconds late, which opens a gap between the last byte sent and the path
  // received.
  server.addFault("POST", "/api/upload", fake::Fault::late(Millis(5'000)));
  controller_->envio().sendFileMessage("datos.csv", "300 KB", bytesDe(300'000));
  const std::string id = json::text(ultimo("c-lucia"), "id");
  ASSERT_TRUE(pumpUntil([&] {
    auto barra = controller_->progresoDeSubidas.de(id);
    return barra && barra->value() == 1.0;
  }));
  // The bar has reached 1.0 but the message is held at 0.99, because without the path there is
  // nothing to send yet.
  EXPECT_EQ((*mensaje("c-lucia", id))["uploadProgress"], 0.99);
  ASSERT_TRUE(esperar([&] { return envios().size() == 1; }, Millis(6'000)));
  // The bar goes away once the upload is over.
  EXPECT_EQ(controller_->progresoDeSubidas.de(id), nullptr);
  EXPECT_EQ(server.workspace().uploads.back().fileName, "datos.csv");
}

TEST_F(FallosTest, ARetryAfterATimeOutFindsTheMessageOnTheServerAndSendsNothing) {
  conectar();
  const std::string id = textoSinConfirmar("¿llegó?");
  // It did reach the server; only its echo was lost.
  server.workspace().messages["c-lucia"].push_back({{"id", "m-llego"}, {"sender", "Ana Torres"}, {"senderId", "u-ana"},
                                                     {"text", "¿llegó?"}, {"type", "user"},
                                                     {"createdAtMs", clock.nowMs()}, {"isMe", true},
                                                     {"status", "sent"}});
  // The delay keeps the check open long enough for the second tap to fall inside it.
  server.addFault("GET", "/api/chats/c-lucia/messages", fake::Fault::late(Millis(300)));
  const int antes = pedidosDeMensajes("c-lucia");
  controller_->envio().reintentarOExplicar(id);
  controller_->envio().reintentarOExplicar(id);  // a second tap while checking
  EXPECT_EQ(status("c-lucia", id), "pending");
  // The check finds the text on the server and puts that message in place of the temporary one.
  ASSERT_TRUE(esperar([&] { return status("c-lucia", id) == "(gone)"; }, Millis(2'000)));
  // One more request for two taps: the second one did not start another check.
  EXPECT_EQ(pedidosDeMensajes("c-lucia"), antes + 1);
  // The one envelope is the original send, which the server counts as received even though it was
  // lost.
  EXPECT_EQ(enviosDe(id).size(), 1u);
  EXPECT_NE(mensaje("c-lucia", "m-llego"), nullptr);
}

TEST_F(FallosTest, ARetryOfAMessageTheServerLacksSendsItAgainUnderItsId) {
  conectar();
  const std::string id = textoSinConfirmar("otra vez");
  controller_->envio().retrySend(id);
  ASSERT_TRUE(esperar([&] { return status("c-lucia", id) == "(gone)"; }, Millis(2'000)));
  // The lost send and the retry carry the same temporary id, which lets both be found under it.
  EXPECT_EQ(enviosDe(id).size(), 2u);
  EXPECT_EQ(textosEnElServidor("c-lucia").back(), "otra vez");
}

TEST_F(FallosTest, AnAttachmentRetriedAfterATimeOutIsNotUploadedAgain) {
  conectar();
  {
    // The block ends the fault before the retry, which would otherwise be lost as well.
    fake::FallasDeEnvio fallas(server);
    fallas.decidir = [](const Json&) { return Falla::perder; };
    controller_->envio().sendFileMessage("plan.txt", "1 KB", bytesDe(1000));
    const std::string id = json::text(ultimo("c-lucia"), "id");
    ASSERT_TRUE(esperar([&] { return status("c-lucia", id) == "failed"; }, Millis(13'000)));
    // The upload worked and only the send went unanswered, so the code says unconfirmed.
    EXPECT_EQ((*mensaje("c-lucia", id))["falloCodigo"], "sin_confirmar");
  }
  const std::string id = json::text(ultimo("c-lucia"), "id");
  controller_->envio().reintentarOExplicar(id);
  ASSERT_TRUE(esperar([&] { return status("c-lucia", id) == "(gone)"; }, Millis(2'000)));
  EXPECT_EQ(server.workspace().uploads.size(), 1u);
  const auto sobres = enviosDe(id);
  ASSERT_EQ(sobres.size(), 2u);
  // The retry uses the path from the first upload again, hence one upload for two sends.
  EXPECT_EQ(sobres[1]["payload"]["mediaUrl"], sobres[0]["payload"]["mediaUrl"]);
}

TEST_F(FallosTest, ARemovedTextWaitingBehindAnUploadIsNeverSent) {
  conectar();
  // Keeps the upload at the head of the queue while the text behind it is removed.
  server.addFault("POST", "/api/upload", fake::Fault::late(Millis(2'000)));
  controller_->envio().sendFileMessage("a.bin", "1 KB", bytesDe(1000));
  controller_->envio().sendMessage("me arrepentí");
  const std::string id = json::text(ultimo("c-lucia"), "id");
  controller_->envio().quitarMensajeNoEnviado(id);
  EXPECT_EQ(mensaje("c-lucia", id), nullptr);
  // The server's two seconds start when the upload reaches it; on a loaded
  // machine that can take a few turns, and the clock must not run before.
  ASSERT_TRUE(pumpUntil([&] { return server.lastRequest("POST", "/api/upload"); }));
  ASSERT_TRUE(esperar([&] { return envios().size() == 1; }, Millis(3'000)));
  avanzar(Millis(1'000));
  // The extra second would have shown the removed text if it were still queued behind the file.
  EXPECT_EQ(envios().size(), 1u);
  EXPECT_EQ(envios()[0]["payload"]["text"], "a.bin");
}

TEST_F(FallosTest, RemovingTheLastUnsentMessageGivesTheChatItsPreviousPreview) {
  conectar();
  // A copy, because the feed changes below and the old preview and time are compared at the end.
  const Json anterior = ultimo("c-lucia");
  fake::FallasDeEnvio fallas(server);
  // The send stays unconfirmed, so the message can still be removed as unsent.
  fallas.decidir = [](const Json&) { return Falla::perder; };
  controller_->envio().sendMessage("borrame");
  const std::string id = json::text(ultimo("c-lucia"), "id");
  EXPECT_EQ(json::text(controller_->activeChat(), "lastMessage"), "borrame");
  controller_->envio().quitarMensajeNoEnviado(id);
  EXPECT_EQ(json::text(controller_->activeChat(), "lastMessage"), etiquetaDeMensaje(anterior));
  EXPECT_EQ(json::text(controller_->activeChat(), "lastMessageTime"), json::text(anterior, "time"));
  EXPECT_EQ(json::text(ultimo("c-lucia"), "id"), json::text(anterior, "id"));
  // Its timer is gone with it.
  avanzar(Millis(13'000));
  // 13 seconds is the wait in which the other lost sends fail; a timer left running would have
  // shown a notice by now.
  EXPECT_TRUE(avisos_.empty());
}

TEST_F(FallosTest, WithTheSocketDownAndNoInternetTheCauseSaysSoBeforeTheToast) {
  conectar();
  // Set before the socket is dropped, so that a reconnection meets the 503 instead of bringing the
  // socket back.
  server.addFault("GET", "/ws", fake::Fault::failWith(503, "en mantenimiento"), -1);
  server.sockets().dropAll();
  ASSERT_TRUE(pumpUntil([&] { return !controller_->isConnected; }));
  hayInternet_ = false;
  controller_->envio().sendMessage("sin red");
  const std::string id = json::text(ultimo("c-lucia"), "id");
  ASSERT_TRUE(esperar([&] { return !avisos_.empty(); }, Millis(13'000)));
  // The wait above ended with the notice, so a cause found here was set by the time the notice
  // appeared.
  EXPECT_EQ((*mensaje("c-lucia", id))["falloCausa"], "sinInternet");
  EXPECT_EQ(avisos_[0].frase, fraseDeFallo(CausaDeFallo::sinInternet));
}

}  // namespace
}  // namespace zavilo::testing
