/*
 * Checks the detector that moves a playing voice note to the earpiece when the phone is near the
 * ear. The test drives a fake sensor and a fake audio output through records it shares with them,
 * and the detector answers through two hooks, to pause and to step back, which are noted in
 * eventos. Listening needs a playing note, the foreground, an available sensor and no headphones.
 * Closing ends it for good.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/runtime/debug_log.h"
#include "features/multimedia/services/al_oido.h"
#include "support/fake_al_oido.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::FakeSalidaDeAudio;
using testing::FakeSensorDeCercania;

// The detector from crear accepts every call, in whatever order and even after cerrar, without
// touching the hooks, so a caller needs no special case for it.
TEST(AlOidoApagado, NeverListensAndNeverCallsTheHooks) {
  auto oido = AlOidoNativo::crear();
  int pausas = 0;
  int retrocesos = 0;
  oido->alPausar([&] { ++pausas; });
  oido->alRetroceder([&](Millis) { ++retrocesos; });
  oido->notaSonando(true);
  oido->primerPlano(false);
  oido->primerPlano(true);
  oido->salioDelChat();
  oido->notaSonando(false);
  EXPECT_TRUE(testing::watch(oido->cerrar())->done);
  oido->notaSonando(true);
  EXPECT_FALSE(oido->usandoAuricular());
  EXPECT_EQ(pausas, 0);
  EXPECT_EQ(retrocesos, 0);
}

// A detector over a sensor and an output that the test drives.
class AlOidoTest : public ::testing::Test {
 protected:
  AlOidoTest() {
    oido->alPausar([this] { eventos.push_back("pausa"); });
    oido->alRetroceder([this](Millis ms) { eventos.push_back("atrás " + std::to_string(ms.count())); });
  }

  // A note plays at the ear: listening, near, earpiece in use.
  void alOido() {
    oido->notaSonando(true);
    // ASSERT inside a helper returns from the helper alone, so a failure here is reported but the
    // calling test goes on.
    ASSERT_TRUE(sensor->escuchando());
    sensor->leer(true);
    ASSERT_TRUE(oido->usandoAuricular());
    // Forgets the step back and the move to the earpiece, so that a test sees only what its own
    // action causes.
    eventos.clear();
    salida->cambios.clear();
  }

  // The records are shared because the detector owns the fakes themselves. They are declared
  // before oido, whose initialiser uses them.
  std::shared_ptr<FakeSensorDeCercania::Registro> sensor = std::make_shared<FakeSensorDeCercania::Registro>();
  std::shared_ptr<FakeSalidaDeAudio::Registro> salida = std::make_shared<FakeSalidaDeAudio::Registro>();
  std::unique_ptr<AlOido> oido = std::make_unique<AlOido>(std::make_unique<FakeSensorDeCercania>(sensor),
                                                          std::make_unique<FakeSalidaDeAudio>(salida));
  std::vector<std::string> eventos;
};

TEST_F(AlOidoTest, NearMovesToTheEarpieceAndStepsBackFarPausesAndGoesBackToTheSpeaker) {
  oido->primerPlano(true);
  EXPECT_FALSE(sensor->escuchando());
  oido->notaSonando(true);
  EXPECT_TRUE(sensor->escuchando());
  sensor->leer(true);
  EXPECT_TRUE(oido->usandoAuricular());
  // A repeated near reading must change nothing. The lists below prove it: one move each way, and
  // a single step back of 1000 ms before the pause.
  sensor->leer(true);
  sensor->leer(false);
  EXPECT_FALSE(oido->usandoAuricular());
  EXPECT_EQ(salida->cambios, (std::vector<std::string>{"auricular", "altavoz"}));
  EXPECT_EQ(eventos, (std::vector<std::string>{"atrás 1000", "pausa"}));
}

TEST_F(AlOidoTest, NoListeningWithoutSensorOrWithHeadphones) {
  sensor->disponible = false;
  oido->notaSonando(true);
  EXPECT_FALSE(sensor->escuchando());
  // The note is ended first so that the next notaSonando is a new start, and the conditions are
  // looked at again with the sensor present and headphones in.
  oido->notaSonando(false);
  sensor->disponible = true;
  salida->auriculares = true;
  oido->notaSonando(true);
  EXPECT_FALSE(sensor->escuchando());
  EXPECT_EQ(sensor->suscripciones, 0);
}

TEST_F(AlOidoTest, NearWithHeadphonesPluggedMeanwhileKeepsTheSpeaker) {
  oido->notaSonando(true);
  // The headphones arrive after listening has begun, so the check at the start isn't enough and
  // has to be repeated when a near reading comes.
  salida->auriculares = true;
  sensor->leer(true);
  EXPECT_FALSE(oido->usandoAuricular());
  EXPECT_TRUE(eventos.empty());
}

TEST_F(AlOidoTest, LeavingTheForegroundAtTheEarPausesAtOnceAndSwitchesOff) {
  alOido();
  oido->primerPlano(false);
  EXPECT_EQ(eventos, std::vector<std::string>{"pausa"});
  EXPECT_FALSE(sensor->escuchando());
  EXPECT_FALSE(oido->usandoAuricular());
  EXPECT_EQ(salida->cambios, std::vector<std::string>{"altavoz"});
  // The note was not reported as ended, so returning to the foreground is enough to listen again.
  oido->primerPlano(true);
  EXPECT_TRUE(sensor->escuchando());
}

TEST_F(AlOidoTest, LeavingTheChatPausesOnlyAtTheEar) {
  oido->notaSonando(true);
  oido->salioDelChat();
  EXPECT_TRUE(eventos.empty());
  sensor->leer(true);
  // The near reading has just added a step back; without clearing it the comparison below would
  // see two events.
  eventos.clear();
  oido->salioDelChat();
  EXPECT_EQ(eventos, std::vector<std::string>{"pausa"});
}

TEST_F(AlOidoTest, TheNoteEndingSwitchesOffWithoutPausing) {
  alOido();
  oido->notaSonando(false);
  EXPECT_FALSE(sensor->escuchando());
  EXPECT_EQ(salida->cambios, std::vector<std::string>{"altavoz"});
  // The note has already stopped by itself, so there is nothing left to pause.
  EXPECT_TRUE(eventos.empty());
}

TEST_F(AlOidoTest, ASensorFailureIsLoggedAndSwitchesOff) {
  std::vector<std::string> lineas;
  setDebugLogSink([&](std::string_view line) { lineas.emplace_back(line); });
  alOido();
  sensor->fallar("sin datos");
  // The sink holds a reference to the local lineas, so it is taken down before the test ends.
  setDebugLogSink(nullptr);
  EXPECT_EQ(lineas, std::vector<std::string>{"[al oído] el sensor falló: sin datos"});
  EXPECT_FALSE(sensor->escuchando());
  EXPECT_EQ(salida->cambios, std::vector<std::string>{"altavoz"});
}

TEST_F(AlOidoTest, ClosingSwitchesOffForGood) {
  alOido();
  const auto cerrado = testing::watch(oido->cerrar());
  EXPECT_TRUE(cerrado->done);
  EXPECT_FALSE(sensor->escuchando());
  EXPECT_EQ(salida->cambios, std::vector<std::string>{"altavoz"});
  // Ending the note and starting it again would normally begin listening; after cerrar it must
  // not.
  oido->notaSonando(false);
  oido->notaSonando(true);
  EXPECT_FALSE(sensor->escuchando());
}

TEST_F(AlOidoTest, ChangesWhileTheSensorIsAskedWaitTheirTurnAndAreRechecked) {
  // Holds back the sensor's answer, so the calls that follow arrive while the first change is
  // still being worked on.
  sensor->retener = true;
  oido->notaSonando(true);
  EXPECT_EQ(sensor->preguntas, 1);
  oido->notaSonando(false);
  const auto cerrado = testing::watch(oido->cerrar());
  // Closing waits behind the changes before it. Once the answer comes, the state is looked at
  // again: the note has ended, so listening doesn't start and the sensor isn't asked a second
  // time.
  EXPECT_FALSE(cerrado->done);
  sensor->responder();
  EXPECT_FALSE(sensor->escuchando());
  EXPECT_EQ(sensor->preguntas, 1);
  EXPECT_TRUE(cerrado->done);
}

TEST_F(AlOidoTest, ClosingTheDetectorWhileItAsksTheSensorEndsTheWaitAndNothingFollows) {
  sensor->retener = true;
  oido->notaSonando(true);
  const auto cerrado = testing::watch(oido->cerrar());
  // Destroying the detector must finish the pending cerrar, or whoever awaits it would hang. The
  // answer that comes afterwards finds no detector and must start nothing.
  oido.reset();
  EXPECT_TRUE(cerrado->done);
  sensor->responder();
  EXPECT_FALSE(sensor->escuchando());
  EXPECT_TRUE(eventos.empty());
}

}  // namespace
}  // namespace zavilo
