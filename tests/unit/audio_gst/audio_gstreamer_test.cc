// The desktop audio service against GStreamer itself, headless: a test tone
// instead of the microphone, a fake sink instead of the speakers. The 60 ms
// position poll runs on a manual clock that the test moves along while
// GStreamer plays in real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/debug_log.h"
#include "features/multimedia/services/audio_fuera_de_la_app.h"
#include "features/multimedia/services/audio_gstreamer.h"
#include "features/multimedia/services/grabadora_gst.h"
#include "features/multimedia/services/duracion_de_audio.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "unit/audio_gst/gst_de_prueba.h"

namespace zavilo::testing {
namespace {

namespace fs = std::filesystem;

// The folder and the clock are fixture members, so they outlive the service that a test creates as
// a local and that holds the address of the clock.
class AudioGStreamerTest : public ::testing::Test {
 protected:
  // Recordings go to a subfolder of the temporary folder, and that folder is also listed as our
  // own, so a recording can be played back by its local path.
  AudioGStreamer servicio(std::string salida = kSinkSincronizado) {
    return AudioGStreamer({.grabadora = grabadorasGst(kTonoA25dB, dir / "grabaciones", clock),
                           .salida = std::move(salida),
                           .propios = DirectoriosPropios({dir.path()}),
                           .clock = &clock});
  }

  // Records until the meter has reported `niveles` times.
  std::string grabar(AudioService& audio, std::vector<double>& niveles, std::size_t cuantos) {
    // Listening starts before the recording does, so the first readings are counted too. The
    // readings go into the caller's vector, which stays available after the recording has ended.
    auto escucha = audio.amplitudeStream([&](double n) { niveles.push_back(n); });
    const auto path = esperar(audio.start());
    EXPECT_TRUE(path);
    EXPECT_TRUE(pumpUntil([&] { return niveles.size() >= cuantos; }));
    const auto final = esperar(audio.stop());
    // Two optionals are nested here: the outer one is empty when the task did not finish in time,
    // the inner one when the service had no recording to return.
    EXPECT_TRUE(final && *final);
    return final && *final ? **final : std::string();
  }

  // Turns the loop and moves the poll along until `listo` holds.
  bool seguirHasta(const std::function<bool()>& listo) {
    // The condition itself moves the clock, 60 ms per attempt, and runs what became due before
    // asking. Without that step the position poll would never fire, however long GStreamer played.
    return pumpUntil([&] {
      clock.advance(Millis(60));
      pumpPending();
      return listo();
    });
  }

  TempDir dir;
  ManualClock clock;
};

TEST_F(AudioGStreamerTest, RecordsAnAacFileInThePrivateFolderWithLevelsFromTheMeter) {
  SALTAR_SIN_GSTREAMER();
  auto audio = servicio();
  std::vector<double> niveles;
  // Eight readings leave six to check, because the first two are dropped below while the meter
  // settles.
  const std::string path = grabar(audio, niveles, 8);

  EXPECT_EQ(fs::path(path).parent_path(), dir / "grabaciones");
  // The clock stands still while recording, so its present time is still the one the file was
  // named after.
  EXPECT_EQ(fs::path(path).filename(), "voice_" + std::to_string(clock.nowMs()) + ".m4a");
  // The mask drops bits outside the permission set. The folder must be open to its owner alone,
  // and the file must be readable and writable by the owner alone.
  EXPECT_EQ(fs::status(dir / "grabaciones").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // The temporary name with .part must be gone once the recording is finished.
  EXPECT_FALSE(fs::exists(path + ".part"));
  EXPECT_GT(*esperar(audio.tamanioGrabacion(path)), 0);
  // -25 dBFS is the middle of the meter.
  for (double nivel : std::vector<double>(niveles.begin() + 2, niveles.end())) EXPECT_NEAR(nivel, 0.5, 0.03);

  // A recording of eight readings may last less than a second, and such lengths count as 1, so the
  // lower bound holds however short the take was.
  const auto segundos = esperar(duracionDeAudio(path, clock));
  ASSERT_TRUE(segundos && *segundos);
  EXPECT_GE(**segundos, 1);
}

TEST_F(AudioGStreamerTest, CancelDeletesTheRecording) {
  SALTAR_SIN_GSTREAMER();
  auto audio = servicio();
  const auto path = esperar(audio.start());
  ASSERT_TRUE(path);
  // esperar stores the result in an optional, which cannot hold void, so the cancellation is
  // wrapped in a task that returns true. The lambda and its captured references live until the end
  // of this statement, and esperar drives the task within it.
  esperar([&]() -> Task<bool> { co_await audio.cancel(); co_return true; }());
  EXPECT_FALSE(fs::exists(*path));
  EXPECT_FALSE(fs::exists(*path + ".part"));
}

TEST_F(AudioGStreamerTest, WithoutARecorderRecordingFailsAndStoppingYieldsNothing) {
  // No recorder is given, so this test needs no GStreamer elements and has no skip.
  AudioGStreamer audio({.propios = DirectoriosPropios({dir.path()}), .clock = &clock});
  EXPECT_THROW(await(audio.start()), ElementoFaltante);
  // Stopping when nothing was recorded is an empty answer, not an error, even after a failed
  // start.
  EXPECT_EQ(await(audio.stop()), std::nullopt);
  audio.dispose();
}

TEST_F(AudioGStreamerTest, PlaysARecordingToTheEndFollowingThePositionStream) {
  SALTAR_SIN_GSTREAMER();
  auto audio = servicio();
  std::vector<double> niveles;
  const std::string path = grabar(audio, niveles, 6);

  std::vector<Millis> posiciones;
  std::vector<ProcessingState> estados;
  // Both listeners are attached before playback begins; otherwise the loading state checked at the
  // end could be missed.
  auto p = audio.smoothPositionStream([&](Millis m) { posiciones.push_back(m); });
  auto e = audio.playerStateStream([&](const PlayerState& s) { estados.push_back(s.processing); });
  const auto toca = esperar(audio.playUrl("", path));
  ASSERT_TRUE(toca);
  EXPECT_TRUE(*toca);
  EXPECT_TRUE(audio.sesionConfigurada());
  ASSERT_TRUE(seguirHasta([&] { return !estados.empty() && estados.back() == ProcessingState::completed; }));

  ASSERT_TRUE(audio.duration());
  EXPECT_GT(posiciones.size(), 3u);
  EXPECT_TRUE(std::is_sorted(posiciones.begin(), posiciones.end()));
  // Sorted and without equal neighbours together mean strictly increasing positions.
  EXPECT_EQ(std::adjacent_find(posiciones.begin(), posiciones.end()), posiciones.end()) << "repeated values left out";
  // The last report must be the full length itself, not the last poll before the end, or a
  // progress bar would stop short.
  EXPECT_EQ(posiciones.back(), *audio.duration());
  EXPECT_EQ(estados.front(), ProcessingState::loading);
}

// The first position is checked against a range because GStreamer plays in real time and may have
// advanced before the first poll. With the 2 s note, starting half way allows 1000 to 1400 ms.
struct CasoDeInicio {
  const char* nombre;
  double desdeFraccion;
  double primeraMinima;  // the first reported position, as a fraction
  double primeraMaxima;
};

class DesdeFraccionTest : public AudioGStreamerTest, public ::testing::WithParamInterface<CasoDeInicio> {};

TEST_P(DesdeFraccionTest, StartsAtTheFractionOfTheLength) {
  SALTAR_SIN_GSTREAMER();
  const auto wav = dir / "nota.wav";
  escribirWav(wav, 2.0);
  auto audio = servicio();
  std::vector<Millis> posiciones;
  auto p = audio.smoothPositionStream([&](Millis m) { posiciones.push_back(m); });
  // This asserts that the task finished with a value; it does not look at whether that value is
  // true.
  ASSERT_TRUE(esperar(audio.playUrl("", wav.string(), GetParam().desdeFraccion)));
  ASSERT_TRUE(seguirHasta([&] { return !posiciones.empty(); }));
  const double primera = static_cast<double>(posiciones.front().count()) / audio.duration()->count();
  EXPECT_GE(primera, GetParam().primeraMinima);
  EXPECT_LE(primera, GetParam().primeraMaxima);
}

// A fraction of 1.5 would point at 3000 ms of a 2000 ms note. It is held to the end, so the first
// position must lie between 1980 and 2000 ms.
INSTANTIATE_TEST_SUITE_P(Casos, DesdeFraccionTest,
                         ::testing::Values(CasoDeInicio{"FromTheStart", 0.0, 0.0, 0.2},
                                           CasoDeInicio{"FromHalfWay", 0.5, 0.5, 0.7},
                                           CasoDeInicio{"PastTheEndClampsToTheEnd", 1.5, 0.99, 1.0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(AudioGStreamerTest, WithoutAPlayableOutputTheNoteGoesToTheSystemPlayer) {
  SALTAR_SIN_GSTREAMER();
  const auto wav = dir / "nota.wav";
  escribirWav(wav, 0.5);
  std::vector<std::string> abiertos;
  // The system opener is a replaceable global function. The exchange installs one that records the
  // address and reports success, and keeps the previous one for later.
  auto anterior = std::exchange(abrirConElSistema(), [&](const std::string& uri) {
    abiertos.push_back(uri);
    return true;
  });
  std::vector<std::string> lineas;
  setDebugLogSink([&](std::string_view l) { lineas.emplace_back(l); });
  auto audio = servicio("salida_que_no_existe");
  const auto toca = esperar(audio.playUrl("", wav.string()));
  // Both globals are put back before the first ASSERT. A failed ASSERT leaves the test at once,
  // and the replacements refer to local vectors that would no longer exist.
  setDebugLogSink(nullptr);
  abrirConElSistema() = anterior;

  ASSERT_TRUE(toca);
  // False means the note was handed to another program, so no position or end will come from this
  // service.
  EXPECT_FALSE(*toca);
  ASSERT_EQ(abiertos.size(), 1u);
  EXPECT_TRUE(abiertos[0].ends_with("/nota.wav"));
  EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(),
                          [](const auto& l) { return l.find("[audio] sin reproductor en esta plataforma: ") != std::string::npos; }));
}

// A null contenido leaves the local path unset. As the address is empty as well, the player then
// has no source at all.
struct CasoDeFallo {
  const char* nombre;
  const char* contenido;  // of the note's own file; none: no file at all
  const char* error;      // what playUrl fails with
  const char* linea;      // what it logged first
};

class FalloDeReproduccionTest : public AudioGStreamerTest, public ::testing::WithParamInterface<CasoDeFallo> {};

TEST_P(FalloDeReproduccionTest, WhatCannotBePlayedNorHandedOverFailsWithItsText) {
  SALTAR_SIN_GSTREAMER();
  std::optional<std::string> local;
  if (GetParam().contenido) {
    local = (dir / "nota.m4a").string();
    std::ofstream(*local) << GetParam().contenido;
  }
  std::vector<std::string> lineas;
  setDebugLogSink([&](std::string_view l) { lineas.emplace_back(l); });
  auto audio = servicio();
  // The task is kept here instead of going through esperar, because esperar gives back a value or
  // nothing and the text of the failure would be lost.
  auto tarea = audio.playUrl("", local);
  const bool termino = pumpUntil([&] { return tarea.isDone(); });
  setDebugLogSink(nullptr);
  ASSERT_TRUE(termino);
  std::string error;
  // Awaiting the finished task rethrows its exception, which this coroutine turns into a string
  // that the test can compare.
  auto tomar = [&]() -> Task<> {
    try {
      co_await tarea;
    } catch (const std::exception& e) {
      error = e.what();
    }
  };
  spawn(tomar(), "[prueba] ");
  EXPECT_EQ(error, GetParam().error);
  ASSERT_FALSE(lineas.empty());
  // The first line logged must be the player's own failure, ahead of anything the later attempts
  // may add.
  EXPECT_NE(lineas[0].find(GetParam().linea), std::string::npos) << lineas[0];
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FalloDeReproduccionTest,
    ::testing::Values(CasoDeFallo{"NotAudio", "esto no es audio", "No se pudo abrir el audio",
                                  "[audio] el reproductor falló: "},
                      CasoDeFallo{"NoFileNorAddress", nullptr, "No se pudo bajar el audio",
                                  "[audio] el reproductor falló: "}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeDuracion {
  const char* nombre;
  double segundosDeAudio;  // 0: a text file; below 0: no file at all
  std::optional<std::int64_t> esperado;
};

class DuracionDeAudioTest : public AudioGStreamerTest, public ::testing::WithParamInterface<CasoDeDuracion> {};

TEST_P(DuracionDeAudioTest, ReadsWholeSeconds) {
  SALTAR_SIN_GSTREAMER();
  const auto archivo = dir / "archivo";
  // A positive length is rounded to tenths of a second by escribirWav: 61.9 gives 619 buffers of
  // 800 samples at 8 kHz, which is 61.9 s. A negative length matches neither condition and leaves
  // the path without a file.
  if (GetParam().segundosDeAudio > 0) escribirWav(archivo, GetParam().segundosDeAudio);
  if (GetParam().segundosDeAudio == 0) std::ofstream(archivo) << "esto no es audio\n";
  const auto segundos = esperar(duracionDeAudio(archivo.string(), clock));
  ASSERT_TRUE(segundos);
  // The outer optional was asserted above, so an empty value here means the length could not be
  // read, not that time ran out.
  EXPECT_EQ(*segundos, GetParam().esperado);
}

// Lengths are cut to whole seconds, 61.9 to 61, except that 0.4 becomes 1 so that a real note does
// not show zero.
INSTANTIATE_TEST_SUITE_P(Casos, DuracionDeAudioTest,
                         ::testing::Values(CasoDeDuracion{"UnderASecondIsOne", 0.4, 1},
                                           CasoDeDuracion{"FractionsAreCutOff", 61.9, 61},
                                           CasoDeDuracion{"NotAudio", 0.0, std::nullopt},
                                           CasoDeDuracion{"MissingFile", -1.0, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
