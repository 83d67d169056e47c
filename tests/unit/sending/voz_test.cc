// Voice notes through the controller: a finished take becomes an "audio"
// message of the chat it was recorded in, and an empty one gives the reply
// being written back.

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "unit/sending/envio_fixture.h"

namespace zavilo::testing {
namespace {

class VozTest : public EnvioTest {
 protected:
  // Records for `ms` while `chatId` is open and releases.
  GrabadoraDeNotas::FinDeToma grabar(int ms) {
    audio_->carpeta = dir_.path();
    controller_->grabadora().startInlineRecording();
    avanzar(Millis(ms));
    return controller_->grabadora().stopInlineRecording();
  }
  TempDir dir_;
};

TEST_F(VozTest, ANoteGoesToTheChatItWasRecordedInWithItsReply) {
  conectar("c-lucia");
  const std::string objetivo = json::text(ultimo("c-lucia"), "id");
  controller_->envio().startReply(ultimo("c-lucia"));
  const auto toma = grabar(2'300);
  ASSERT_EQ(toma.segundos, 2);
  auto envio = watch(controller_->envio().sendRecordedAudio(*toma.segundos));
  // The recorder answers at once: the note is in the chat before anything
  // else happens.
  const Json nota = ultimo("c-lucia");
  abrir("c-soporte");
  ASSERT_TRUE(pumpUntil([&] { return envio->done; }));
  EXPECT_EQ(nota["text"], "Nota de voz");
  EXPECT_EQ(nota["duration"], 2);
  EXPECT_EQ(nota["replyTo"]["id"], objetivo);
  ASSERT_TRUE(pumpUntil([&] { return envios().size() == 1; }));
  const Json payload = envios()[0]["payload"];
  EXPECT_EQ(envios()[0]["chatId"], "c-lucia");
  EXPECT_EQ(payload["type"], "audio");
  EXPECT_EQ(payload["duration"], 2);
  EXPECT_EQ(payload["replyToId"], objetivo);
  EXPECT_EQ(server.workspace().uploads.back().fileName, "voz.m4a");
}

TEST_F(VozTest, AnAlmostEmptyRecordingSendsNothingAndGivesTheReplyBack) {
  conectar("c-lucia");
  controller_->envio().startReply(ultimo("c-lucia"));
  const std::size_t antes = json::list(controller_->activeChat(), "messages").size();
  audio_->bytesPorGrabacion = 200;
  const auto toma = grabar(1'500);
  await(controller_->envio().sendRecordedAudio(*toma.segundos));
  EXPECT_EQ(json::list(controller_->activeChat(), "messages").size(), antes);
  EXPECT_TRUE(controller_->envio().replyingTo.has_value());
  EXPECT_TRUE(server.workspace().uploads.empty());
}

}  // namespace
}  // namespace zavilo::testing
