// Notes streamed from the workspace server over loopback, the chime between
// chained notes, and a play that ends a recording still running.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/config/api_config.h"
#include "core/runtime/debug_log.h"
#include "fake_server/fake_workspace_server.h"
#include "features/multimedia/services/audio_gstreamer.h"
#include "features/multimedia/services/grabadora_gst.h"
#include "features/multimedia/services/sonido_de_transicion_gst.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "unit/audio_gst/gst_de_prueba.h"

namespace zavilo::testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the WAV bytes unchanged. A file that cannot be opened yields an empty string.
std::string leer(const fs::path& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class NotasDelServidorTest : public ::testing::Test {
 protected:
  // The server address and the media token are global settings. The original address is saved
  // before it is replaced, and the destructor puts it back and clears the token so that later
  // tests are not affected.
  NotasDelServidorTest() : baseOriginal_(ApiConfig::baseUrl()) {
    servidor_.start();
    // Both servers are started before an address is asked for. The second one is never configured
    // as the workspace server, so it plays the part of a foreign host.
    otro_.start();
    ApiConfig::useBaseUrlForTesting(servidor_.baseUrl());
    ApiConfig::setMediaToken("token-de-medios");
  }
  ~NotasDelServidorTest() override {
    ApiConfig::setMediaToken(std::nullopt);
    ApiConfig::useBaseUrlForTesting(baseOriginal_);
  }

  // Serves a short WAV at "/notas-de-prueba/n.wav" of `servidor`, open to
  // anyone: what the tests check is where the token goes, not who may read.
  void servirNota(fake::FakeWorkspaceServer& servidor) {
    const auto wav = dir_ / "n.wav";
    escribirWav(wav, 0.5);
    // The handler holds its own copy of the bytes, so requests do not read the file again.
    servidor.routes().add("GET", "/notas-de-prueba/{nombre}", fake::Access::open,
                          [bytes = leer(wav)](fake::FakeRequest&) {
                            fake::FakeResponse r;
                            r.text = bytes;
                            return r;
                          });
  }

  AudioGStreamer servicio() {
    return AudioGStreamer({.grabadora = grabadorasGst(kTonoA25dB, dir_ / "grabaciones", clock_),
                           .salida = kSinkSincronizado,
                           .propios = DirectoriosPropios({dir_.path()}),
                           .clock = &clock_});
  }

  std::string baseOriginal_;
  // The clock is declared before the servers because they are constructed with it, and members are
  // destroyed in reverse order.
  ManualClock clock_;
  fake::FakeWorkspaceServer servidor_{clock_};
  fake::FakeWorkspaceServer otro_{clock_};
  TempDir dir_;
};

struct CasoDeOrigen {
  const char* nombre;
  bool delServidor;
  bool conToken;
};

class OrigenDeLaNotaTest : public NotasDelServidorTest, public ::testing::WithParamInterface<CasoDeOrigen> {};

TEST_P(OrigenDeLaNotaTest, StreamsTheNoteAndSendsTheTokenOnlyToTheWorkspaceServer) {
  SALTAR_SIN_GSTREAMER();
  if (!hayElementos({"souphttpsrc"})) GTEST_SKIP() << "GStreamer sin elementos: souphttpsrc";
  // This is a reference, since the request is later looked up on the same server that served the
  // note.
  auto& servidor = GetParam().delServidor ? servidor_ : otro_;
  servirNota(servidor);
  auto audio = servicio();
  const auto toca = esperar(audio.playUrl(servidor.baseUrl() + "/notas-de-prueba/n.wav", std::nullopt));
  ASSERT_TRUE(toca);
  EXPECT_TRUE(*toca);
  const auto* pedido = servidor.lastRequest("GET", "/notas-de-prueba/n.wav");
  ASSERT_NE(pedido, nullptr);
  // The foreign host must receive no bearer at all. Sending it the token would still play the
  // note, so playback alone would not reveal the mistake.
  EXPECT_EQ(pedido->bearer.has_value(), GetParam().conToken);
  if (GetParam().conToken) EXPECT_EQ(*pedido->bearer, "token-de-medios");
}

INSTANTIATE_TEST_SUITE_P(Origenes, OrigenDeLaNotaTest,
                         ::testing::Values(CasoDeOrigen{"WorkspaceServer", true, true},
                                           CasoDeOrigen{"AnotherHost", false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The local path is offered together with an address. Its folder is not among our own, so the path
// is passed over and the note is fetched from the server.
TEST_F(NotasDelServidorTest, ALocalPathOutsideOurFoldersIsNotPlayedButTheUrlIs) {
  SALTAR_SIN_GSTREAMER();
  servirNota(servidor_);
  TempDir ajeno;
  escribirWav(ajeno / "ajeno.wav", 0.5);
  auto audio = servicio();
  ASSERT_TRUE(esperar(audio.playUrl(servidor_.baseUrl() + "/notas-de-prueba/n.wav", (ajeno / "ajeno.wav").string())));
  // The request is the proof: had the local file been played, the server would not have been
  // asked.
  EXPECT_NE(servidor_.lastRequest("GET", "/notas-de-prueba/n.wav"), nullptr);
}

TEST_F(NotasDelServidorTest, PlayingEndsARecordingStillRunning) {
  SALTAR_SIN_GSTREAMER();
  const auto wav = dir_ / "nota.wav";
  escribirWav(wav, 0.5);
  auto audio = servicio();
  int niveles = 0;
  auto escucha = audio.amplitudeStream([&](double) { ++niveles; });
  const auto grabacion = esperar(audio.start());
  ASSERT_TRUE(grabacion);
  // Three readings show that the recording is really running before playback interrupts it.
  ASSERT_TRUE(pumpUntil([&] { return niveles >= 3; }));
  ASSERT_TRUE(esperar(audio.playUrl("", wav.string())));
  EXPECT_TRUE(fs::exists(*grabacion)) << "the recording was ended and kept";
  // The task finishes, but with an empty inner value, because playback had already ended the
  // recording.
  const auto despues = esperar(audio.stop());
  ASSERT_TRUE(despues);
  EXPECT_EQ(*despues, std::nullopt) << "nothing is recording any more";
}

TEST_F(NotasDelServidorTest, TheChimeEndsWhenItHasPlayedOrAfterOneAndAHalfSeconds) {
  SALTAR_SIN_GSTREAMER();
  SonidoDeTransicionGst sonido(kSinkSincronizado, clock_);
  // The manual clock is not moved here, so the time limit cannot be what ends this one.
  auto sola = sonido.reproducir();
  EXPECT_TRUE(pumpUntil([&] { return sola.isDone(); })) << "ends by itself at the end of the chime";

  auto cortada = sonido.reproducir();
  EXPECT_FALSE(cortada.isDone());
  // The loop is not turned between these lines, so the end of the chime cannot arrive and the
  // limit on the manual clock is what completes the task.
  clock_.advance(Millis(1500));
  EXPECT_TRUE(cortada.isDone()) << "never waited for longer than 1.5 s";

  auto parada = sonido.reproducir();
  // Stopping completes the pending task at once, so whoever awaits the chime is not left waiting.
  sonido.parar();
  EXPECT_TRUE(parada.isDone());
}

// There is no skip, since an output that does not exist fails on any installation. The task is
// finished on return without turning the loop, so chained notes go on without the chime and
// without an error.
TEST_F(NotasDelServidorTest, WithoutAnOutputTheChimeIsOnlyLogged) {
  std::vector<std::string> lineas;
  setDebugLogSink([&](std::string_view l) { lineas.emplace_back(l); });
  SonidoDeTransicionGst sonido("salida_que_no_existe", clock_);
  auto tarea = sonido.reproducir();
  setDebugLogSink(nullptr);
  EXPECT_TRUE(tarea.isDone());
  ASSERT_EQ(lineas.size(), 1u);
  EXPECT_NE(lineas[0].find("[audio] sin sonido de transición: "), std::string::npos);
}

}  // namespace
}  // namespace zavilo::testing
