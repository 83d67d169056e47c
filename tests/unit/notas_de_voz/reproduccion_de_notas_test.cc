// Voice notes played from the controller: the state the bubbles show, the
// count of notes without sound, and the chain to the next note, over an audio
// service and a transition sound the test drives, on a manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fake_al_oido.h"
#include "support/fake_audio_service.h"
#include "support/fake_sonido_de_transicion.h"
#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {
namespace {

// mediaUrl is a prefix: with the default, id "a" gives /uploads/a.m4a. An empty prefix or an empty
// duracion leaves its key out of the message, which is not the same as an empty value.
Json nota(const std::string& id, std::optional<int> duracion = 3, std::string mediaUrl = "/uploads/") {
  Json m = {{"id", id}, {"type", "audio"}, {"text", ""}};
  if (!mediaUrl.empty()) m["mediaUrl"] = mediaUrl + id + ".m4a";
  if (duracion) m["duration"] = *duracion;
  return m;
}

// Keeps its media URL and duration, so only the deleted flag can be the reason a chain skips it.
Json notaBorrada(const std::string& id) {
  Json m = nota(id);
  m["deleted"] = true;
  return m;
}

Json texto(const std::string& id) { return {{"id", id}, {"type", "user"}, {"text", "hola"}}; }
Json aviso(const std::string& id) { return {{"id", id}, {"type", "system"}, {"text", "Ana se unió"}}; }
// A chain passes over this one, as it does over aviso, while texto cuts it.
Json borrado(const std::string& id) { return {{"id", id}, {"type", "user"}, {"deleted", true}}; }

class NotasDeVozTest : public ControllerFixture {
 protected:
  // Opens chat c1 with the given messages and adds an empty c2 to switch to, writing both straight
  // into the controller instead of loading them. Without conServidor there is no repository, which
  // makes it a demo workspace. A second call in the same test replaces the controller, so
  // references to the earlier one must not be used.
  WorkspaceController& crearConAudio(std::vector<Json> mensajes, bool conServidor = true,
                                     std::unique_ptr<AlOido> alOido = nullptr) {
    WorkspaceController::Opciones opciones;
    if (conServidor) opciones.repository = repo_;
    opciones.clock = &clock_;
    opciones.crearCliente = sockets_.fabrica();
    auto audio = std::make_unique<FakeAudioService>();
    // Taken before the move below. The controller's options own the service from then on, so
    // audio_ is good only while that controller lives.
    audio_ = audio.get();
    opciones.audio = std::move(audio);
    // The record is shared with the test, so it can be read whatever happens to the fake. It is
    // made once per test, and its counts add up over the controllers made in it.
    opciones.sonidoDeTransicion = std::make_unique<FakeSonidoDeTransicion>(sonido_);
    opciones.alOido = std::move(alOido);
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    auto& c = *controller_;
    Access::chats(c) = {Json{{"id", "c1"}, {"name", "Equipo"}, {"messages", std::move(mensajes)}},
                        Json{{"id", "c2"}, {"name", "Otro"}, {"messages", Json::array()}}};
    c.activeChatId = "c1";
    c.notasDeVoz().alEncadenarNota = [this](const std::string& id) { encadenadas_.push_back(id); };
    // Attached last, so nothing in the set-up above is counted.
    escucha_ = c.avisoReproduccion.addListener([this] { ++senales_; });
    return c;
  }

  // The playback of the controller made last.
  NotasDeVoz& notas() { return controller_->notasDeVoz(); }

  // The player reaches the end of the note by itself.
  void terminaSola() {
    audio_->emitirDuracion(Millis(3000));
    audio_->emitirEstado(false, ProcessingState::completed);
  }

  FakeAudioService* audio_ = nullptr;
  std::shared_ptr<FakeSonidoDeTransicion::Registro> sonido_ = std::make_shared<FakeSonidoDeTransicion::Registro>();
  std::vector<std::string> encadenadas_;
  int senales_ = 0;
};

TEST_F(NotasDeVozTest, ANoteThatEndsGoesOnToTheNextAcrossNoticesAndDeletedMessages) {
  // The transition sound now lasts until terminar is called, which opens a gap between the two
  // notes where the test can look: nothing sounds and no second request is out.
  sonido_->retener = true;
  crearConAudio({nota("a"), aviso("s"), borrado("d"), nota("b", std::nullopt)});
  notas().playChatAudio(0, 3);
  EXPECT_EQ(notas().audioCargandoIndex(), 0);
  ASSERT_EQ(audio_->pedidos.size(), 1u);
  EXPECT_EQ(audio_->pedidos[0].url, ApiConfig::baseUrl() + "/uploads/a.m4a");

  terminaSola();
  EXPECT_EQ(notas().audioSonandoIndex(), std::nullopt);
  EXPECT_EQ(sonido_->reproducciones, 1);
  EXPECT_EQ(audio_->pedidos.size(), 1u) << "the next note waits for the transition sound";

  sonido_->terminar();
  // Indexes count the chat's messages of every kind, so the notice at 1 and the deleted message at
  // 2 put the next note at 3.
  EXPECT_EQ(notas().audioSonandoIndex(), 3);
  EXPECT_EQ(notas().audioDuracionSegundos(), 10) << "a note without a duration chains as 10 s";
  ASSERT_EQ(audio_->pedidos.size(), 2u);
  EXPECT_EQ(audio_->pedidos[1].url, ApiConfig::baseUrl() + "/uploads/b.m4a");
  EXPECT_EQ(encadenadas_, std::vector<std::string>{"b"});
}

struct CasoDeCorte {
  const char* nombre;
  std::vector<Json> mensajes;
  std::optional<double> salto;  // a seek within the first note before it ends
  std::optional<int> siguiente;  // the note the chain goes on to
};

class CorteDeCadenaTest : public NotasDeVozTest, public ::testing::WithParamInterface<CasoDeCorte> {};

// The sound is not held back here, so by the time terminaSola returns the chain has either gone on
// or stopped. Going on shows as a second request, which is why siguiente decides both the count
// and the index.
TEST_P(CorteDeCadenaTest, TheChainGoesOnOnlyWhenNothingStopsIt) {
  crearConAudio(GetParam().mensajes);
  notas().playChatAudio(0, 3);
  audio_->emitirDuracion(Millis(3000));
  if (GetParam().salto) notas().seekChatAudio(0, *GetParam().salto, 3);
  terminaSola();
  EXPECT_EQ(audio_->pedidos.size(), GetParam().siguiente ? 2u : 1u);
  EXPECT_EQ(notas().audioSonandoIndex(), GetParam().siguiente);
}

// The two drags mark the limit: from 0.96 of the note the chain still goes on, from 0.97 it stops,
// so a note dragged almost to its end does not start the next.
INSTANTIATE_TEST_SUITE_P(
    Casos, CorteDeCadenaTest,
    ::testing::Values(CasoDeCorte{"NextNote", {nota("a"), nota("b")}, std::nullopt, 1},
                      CasoDeCorte{"TextInBetween", {nota("a"), texto("t"), nota("b")}, std::nullopt, std::nullopt},
                      CasoDeCorte{"DeletedNoteIsSkipped", {nota("a"), notaBorrada("b"), nota("c")}, std::nullopt, 2},
                      CasoDeCorte{"LastNote", {nota("a")}, std::nullopt, std::nullopt},
                      CasoDeCorte{"DraggedTo97", {nota("a"), nota("b")}, 0.97, std::nullopt},
                      CasoDeCorte{"DraggedTo96", {nota("a"), nota("b")}, 0.96, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(NotasDeVozTest, OpeningAnotherChatDuringTheTransitionStopsTheChain) {
  sonido_->retener = true;
  auto& c = crearConAudio({nota("a"), nota("b")});
  notas().playChatAudio(0, 3);
  terminaSola();
  c.selectChat("c2");
  // Back in c1 before the sound ends, so comparing the open chat at that moment would find nothing
  // changed. The switch itself has to cancel the chain.
  c.selectChat("c1");
  sonido_->terminar();
  EXPECT_EQ(audio_->pedidos.size(), 1u);
  EXPECT_EQ(notas().audioSonandoIndex(), std::nullopt);
  EXPECT_TRUE(encadenadas_.empty());
}

// The chat closes while the note still plays, so its end does not even start the transition sound.
TEST_F(NotasDeVozTest, ClosingTheChatBeforeTheEndStopsTheChain) {
  auto& c = crearConAudio({nota("a"), nota("b")});
  notas().playChatAudio(0, 3);
  c.cerrarChat();
  terminaSola();
  EXPECT_EQ(sonido_->reproducciones, 0);
  EXPECT_EQ(audio_->pedidos.size(), 1u);
}

TEST_F(NotasDeVozTest, APausedNoteResumesWhereItWas) {
  crearConAudio({nota("a"), nota("b")});
  notas().playChatAudio(0, 10);
  audio_->emitirDuracion(Millis(10000));
  audio_->emitirPosicion(Millis(4000));
  notas().pauseChatAudio();
  EXPECT_EQ(notas().audioEnPausaIndex(), 0);
  EXPECT_EQ(audio_->pausas, 1);
  EXPECT_EQ(notas().audioSonandoIndex(), std::nullopt);

  notas().playChatAudio(0, 10);
  // Resuming is a new request that carries its start as a fraction: 4,000 of 10,000 ms is 0.4. The
  // position reads 4 at once, before the player reports anything.
  EXPECT_DOUBLE_EQ(audio_->pedidos.back().desdeFraccion, 0.4);
  EXPECT_EQ(notas().audioPosicionSegundos(), 4);
  EXPECT_EQ(notas().audioEnPausaIndex(), std::nullopt);

  // Seeking a note that is not playing makes it start there.
  notas().seekChatAudio(1, 0.3, 10);
  // The seek alone does not play note 1; it becomes the paused note, and the next play starts from
  // 0.3.
  EXPECT_EQ(notas().audioEnPausaIndex(), 1);
  notas().playChatAudio(1, 10);
  EXPECT_DOUBLE_EQ(audio_->pedidos.back().desdeFraccion, 0.3);
}

TEST_F(NotasDeVozTest, SmallStepsBackAreJitterAndLargeOnesAreTaken) {
  crearConAudio({nota("a")});
  notas().playChatAudio(0, 10);
  audio_->emitirDuracion(Millis(10000));
  std::vector<double> progresos;
  // 4,500 after 5,000 is half a second back and leaves the progress at 0.50. 5,200 moves it on to
  // 0.52. 3,000 is 2,200 ms back, too far for jitter, so it is taken as 0.30.
  for (int ms : {5000, 4500, 5200, 3000}) {
    audio_->emitirPosicion(Millis(ms));
    progresos.push_back(notas().audioProgreso());
  }
  EXPECT_EQ(progresos, (std::vector<double>{0.50, 0.50, 0.52, 0.30}));
  EXPECT_EQ(notas().audioPosicionSegundos(), 3);
}

// The seek comes before the play and leaves 0.4 as the start point. A report of 100 ms, or 0.01,
// is dropped, or the bar would jump to the beginning. 4,200 ms is close enough to end the wait,
// and from then on the usual jitter rule holds: 3,900 is only 300 ms back.
TEST_F(NotasDeVozTest, WhileAStartPointIsPendingReportsFarFromItAreIgnored) {
  crearConAudio({nota("a")});
  notas().seekChatAudio(0, 0.4, 10);
  notas().playChatAudio(0, 10);
  audio_->emitirDuracion(Millis(10000));
  audio_->emitirPosicion(Millis(100));
  EXPECT_DOUBLE_EQ(notas().audioProgreso(), 0.4) << "the player is not there yet";
  audio_->emitirPosicion(Millis(4200));
  EXPECT_DOUBLE_EQ(notas().audioProgreso(), 0.42);
  audio_->emitirPosicion(Millis(3900));
  EXPECT_DOUBLE_EQ(notas().audioProgreso(), 0.42) << "once there, a small step back is jitter again";
}

TEST_F(NotasDeVozTest, SeekingThePlayingNoteMovesThePlayer) {
  crearConAudio({nota("a")});
  notas().playChatAudio(0, 10);
  audio_->emitirDuracion(Millis(8000));
  // The caller says 10 s but the player has reported 8,000 ms, and the player's length wins. 1.5
  // is clamped to 1.0, so the jump goes to 8,000 ms and not to 10,000 or 15,000.
  notas().seekChatAudio(0, 1.5, 10);
  EXPECT_EQ(audio_->saltos, std::vector<Millis>{Millis(8000)}) << "clamped, on the player's own length";
  EXPECT_EQ(notas().audioPosicionSegundos(), 8);
  EXPECT_DOUBLE_EQ(notas().audioProgreso(), 1.0);
}

TEST_F(NotasDeVozTest, ANoteWithoutSoundCountsToItsLengthAndStopsWithoutChaining) {
  // There are two ways to have no sound: a note without a media URL, and a workspace without a
  // repository, where even a note that has one is only counted.
  for (bool conServidor : {true, false}) {
    SCOPED_TRACE(conServidor ? "no media URL" : "demo workspace");
    senales_ = 0;
    auto& c = crearConAudio({nota("a", 3, conServidor ? "" : "/uploads/"), nota("b")}, conServidor);
    // The empty prefix left this note without mediaUrl, so the local path is its only source, and
    // no request is made for it.
    if (conServidor) Access::chats(c)[0]["messages"][0]["localPath"] = "/tmp/a.m4a";
    notas().playChatAudio(0, 3);
    EXPECT_FALSE(notas().audioReal());
    EXPECT_EQ(notas().audioCargandoIndex(), std::nullopt);
    for (int s = 1; s <= 3; ++s) {
      clock_.advance(Millis(1000));
      EXPECT_EQ(notas().audioPosicionSegundos(), s);
    }
    // One signal per counted second; starting the note gives none.
    EXPECT_EQ(senales_, 3);
    // The count stays at 3 of 3 for a whole second and ends on the fourth. The 5,000 ms after it
    // give a chain time to start, and note b is still not requested.
    clock_.advance(Millis(1000));
    EXPECT_EQ(notas().audioSonandoIndex(), std::nullopt);
    clock_.advance(Millis(5000));
    EXPECT_TRUE(audio_->pedidos.empty());
    EXPECT_EQ(sonido_->reproducciones, 0);
  }
}

TEST_F(NotasDeVozTest, ANoteHandedToTheSystemPlayerOrThatFailsStops) {
  // false stands for a note handed to the system player, the empty optional for a play that fails;
  // both must clear the sounding index.
  for (std::optional<bool> respuesta : {std::optional<bool>(false), std::optional<bool>()}) {
    crearConAudio({nota("a")});
    // With no answer set, play stays pending, so the note shows as sounding until the test answers
    // or fails it.
    audio_->respuestaDePlay.reset();
    notas().playChatAudio(0, 3);
    EXPECT_EQ(notas().audioSonandoIndex(), 0);
    if (respuesta) {
      audio_->responderPlay(*respuesta);
    } else {
      audio_->fallarPlay("No se pudo abrir el audio");
    }
    EXPECT_EQ(notas().audioSonandoIndex(), std::nullopt);
    EXPECT_GE(audio_->paradas, 1);
  }
}

TEST_F(NotasDeVozTest, APlayerThatFallsIdleAfterPlayingStopsTheNoteButNotWhileLoading) {
  crearConAudio({nota("a"), nota("b")});
  notas().playChatAudio(0, 3);
  // Idle before the note was ever ready does not stop it. After loading and ready the same report
  // means the player gave up, and the note ends without a transition sound.
  audio_->emitirEstado(false, ProcessingState::idle);
  EXPECT_EQ(notas().audioSonandoIndex(), 0) << "the player is being replaced for this note";
  audio_->emitirEstado(false, ProcessingState::loading);
  audio_->emitirEstado(true, ProcessingState::ready);
  EXPECT_EQ(notas().audioCargandoIndex(), std::nullopt);
  audio_->emitirEstado(false, ProcessingState::idle);
  EXPECT_EQ(notas().audioSonandoIndex(), std::nullopt);
  EXPECT_EQ(sonido_->reproducciones, 0) << "a failed note does not chain";
}

TEST_F(NotasDeVozTest, ALateFailureOfAReplacedNoteLeavesTheNewOnePlaying) {
  crearConAudio({nota("a"), nota("b")});
  audio_->respuestaDePlay.reset();
  notas().playChatAudio(0, 3);
  // Only the first play stays pending; the second is answered at once. The failure below thus
  // belongs to note 0 and must be matched to it, or it would stop note 1.
  audio_->respuestaDePlay = true;
  notas().playChatAudio(1, 3);
  audio_->fallarPlay("cancelada");
  EXPECT_EQ(notas().audioSonandoIndex(), 1);
}

TEST_F(NotasDeVozTest, HeldToTheEarTheNoteStepsBackASecondAndPausesWhenTakenAway) {
  auto sensor = std::make_shared<FakeSensorDeCercania::Registro>();
  auto salida = std::make_shared<FakeSalidaDeAudio::Registro>();
  crearConAudio({nota("a")}, true,
                          std::make_unique<AlOido>(std::make_unique<FakeSensorDeCercania>(sensor),
                                                   std::make_unique<FakeSalidaDeAudio>(salida)));
  notas().playChatAudio(0, 10);
  // Listening starts through the main loop, so a reading given before this wait could come too
  // early.
  ASSERT_TRUE(pumpUntil([&] { return sensor->escuchando(); })) << "a sounding note listens to the sensor";
  audio_->emitirDuracion(Millis(10000));
  audio_->emitirPosicion(Millis(5000));

  // Raising the phone moves the note back one second, from 5,000 to 4,000 ms, and the progress
  // follows to 0.4 although so small a step in a player report could pass for jitter.
  sensor->leer(true);
  ASSERT_TRUE(pumpUntil([&] { return !audio_->saltos.empty(); }));
  EXPECT_EQ(audio_->saltos, std::vector<Millis>{Millis(4000)});
  EXPECT_DOUBLE_EQ(notas().audioProgreso(), 0.4);

  sensor->leer(false);
  ASSERT_TRUE(pumpUntil([&] { return audio_->pausas == 1; }));
  // Taking the phone away pauses the note instead of ending it, so it can be resumed, and the
  // output goes back from auricular to altavoz.
  EXPECT_EQ(notas().audioEnPausaIndex(), 0);
  EXPECT_EQ(salida->cambios, (std::vector<std::string>{"auricular", "altavoz"}));
}

TEST_F(NotasDeVozTest, DisposeStopsTheCountAndListensNoMore) {
  auto& c = crearConAudio({nota("a", 3, ""), nota("b")});
  Access::chats(c)[0]["messages"][0]["localPath"] = "/tmp/a.m4a";
  notas().playChatAudio(0, 3);
  c.dispose();
  // A count still running would read 2 here. The fixture keeps the disposed controller alive,
  // which is why notas() and audio_ can still be read.
  clock_.advance(Millis(2000));
  EXPECT_EQ(notas().audioPosicionSegundos(), 0);
  EXPECT_TRUE(sonido_->disposed);
  EXPECT_TRUE(audio_->disposed);
}

}  // namespace
}  // namespace zavilo::testing
