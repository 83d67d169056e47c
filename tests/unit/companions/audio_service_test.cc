/*
 * Drives a fake audio service through its streams and its recording files, then a service without
 * recorder or player that hands finished files to the system opener. Coroutine results are read
 * through testing::watch, whose record tells whether the task is done and holds its value or
 * error. The debug log sink and the system opener are shared hooks, so the fixtures install their
 * own and put them back on destruction. The last test checks by itself the folder rule that
 * decides which files count as the app's own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/runtime/debug_log.h"
#include "features/multimedia/services/audio_fuera_de_la_app.h"
#include "features/multimedia/services/directorios_propios.h"
#include "support/audio_sin_reproductor.h"
#include "support/fake_audio_service.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

namespace fs = std::filesystem;
using testing::AudioSinReproductor;
using testing::FakeAudioService;
using testing::TempDir;

// The stream is a temporary, so it is closed at the end of the statement and the file is complete
// before a test measures or opens it. Creating the parents lets callers name nested paths such as
// media_cache/nota.ogg directly.
void escribir(const fs::path& path, const std::string& contenido = "audio") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contenido;
}

// Collects the debug lines a test causes.
class ConLog : public ::testing::Test {
 protected:
  // The sink captures this fixture, so it must not stay installed after the fixture is gone.
  ConLog() {
    setDebugLogSink([this](std::string_view line) { lineas.emplace_back(line); });
  }
  // A destructor body runs before the members are destroyed, so the sink is removed while the
  // vector it writes to still exists.
  ~ConLog() override { setDebugLogSink(nullptr); }
  std::vector<std::string> lineas;
};

struct NivelCaso {
  double dbfs;
  double nivel;
};

class NivelDeGrabacion : public ::testing::TestWithParam<NivelCaso> {};

// The cases fit (dbfs + 50) / 50 held within 0 to 1: -25 gives 25 / 50 = 0.5, -60 is held at 0 and
// 3 at 1. NaN has its own case because each ordered comparison with it is false, so a plain clamp
// need not turn it into 0.
TEST_P(NivelDeGrabacion, MapsDecibelsToZeroToOne) {
  FakeAudioService audio;
  std::vector<double> niveles;
  // The vector is declared before the connection, so it outlives the callback that writes to it.
  ScopedConnection oyente = audio.amplitudeStream([&](double nivel) { niveles.push_back(nivel); });
  audio.emitirNivel(GetParam().dbfs);
  ASSERT_EQ(niveles.size(), 1u);
  EXPECT_DOUBLE_EQ(niveles[0], GetParam().nivel);
}

INSTANTIATE_TEST_SUITE_P(Decibeles, NivelDeGrabacion,
                         ::testing::Values(NivelCaso{-60, 0}, NivelCaso{-50, 0}, NivelCaso{-25, 0.5}, NivelCaso{0, 1},
                                           NivelCaso{3, 1}, NivelCaso{-std::numeric_limits<double>::infinity(), 0},
                                           NivelCaso{std::nan(""), 0}));

TEST(AudioServiceStreams, PositionLeavesOutRepeatsAndDurationIsUnknownUntilReported) {
  FakeAudioService audio;
  std::vector<long> posiciones;
  std::vector<ProcessingState> estados;
  ScopedConnection p = audio.smoothPositionStream([&](Millis ms) { posiciones.push_back(ms.count()); });
  ScopedConnection e = audio.playerStateStream([&](const PlayerState& s) { estados.push_back(s.processing); });
  EXPECT_EQ(audio.duration(), std::nullopt);
  // Only a repeat of the position just before is dropped: 0, 60, 60, 120, 60 arrives as 0, 60,
  // 120, 60. The last 60 is a step back from 120 and must be reported.
  for (long ms : {0, 60, 60, 120, 60}) audio.emitirPosicion(Millis(ms));
  audio.emitirDuracion(Millis(4000));
  audio.emitirEstado(false, ProcessingState::loading);
  audio.emitirEstado(true, ProcessingState::completed);
  EXPECT_EQ(posiciones, (std::vector<long>{0, 60, 120, 60}));
  // The position is the last one emitted, not the highest one reached.
  EXPECT_EQ(audio.position(), Millis(60));
  EXPECT_EQ(audio.duration(), Millis(4000));
  EXPECT_EQ(estados, (std::vector<ProcessingState>{ProcessingState::loading, ProcessingState::completed}));
}

class Grabaciones : public ConLog {
 protected:
  TempDir dir;
  FakeAudioService audio;
};

TEST_F(Grabaciones, SizeIsTheFileLengthOrMinusOne) {
  escribir(dir / "voice_1.m4a", std::string(300, 'x'));
  fs::create_directory(dir / "carpeta");
  const struct {
    fs::path path;
    std::int64_t size;
    // A missing file and an empty path give -1 quietly; a folder also gives -1 but leaves a debug
    // line.
    bool logged;
  } casos[] = {{dir / "voice_1.m4a", 300, false}, {dir / "no_esta.m4a", -1, false}, {"", -1, false},
               {dir / "carpeta", -1, true}};
  for (const auto& caso : casos) {
    // Lines from the previous case would otherwise count for this one.
    lineas.clear();
    const auto medida = testing::watch(audio.tamanioGrabacion(caso.path.string()));
    ASSERT_TRUE(medida->done);
    EXPECT_EQ(medida->value, caso.size) << caso.path;
    EXPECT_EQ(!lineas.empty(), caso.logged) << caso.path;
    if (caso.logged) EXPECT_TRUE(lineas[0].starts_with("[VOZ] no pude medir la grabación: "));
  }
}

TEST_F(Grabaciones, DeletingRemovesFilesButNeverFoldersAndNeverThrows) {
  escribir(dir / "voice_1.m4a");
  fs::create_directory(dir / "carpeta");
  for (const auto& path : {dir / "voice_1.m4a", dir / "no_esta.m4a", dir / "carpeta"}) {
    EXPECT_TRUE(testing::watch(audio.borrarGrabacion(path.string()))->done);
  }
  EXPECT_FALSE(fs::exists(dir / "voice_1.m4a"));
  // The folder is empty, and fs::remove deletes empty folders, so its survival shows that the kind
  // of the path is looked at before deleting.
  EXPECT_TRUE(fs::is_directory(dir / "carpeta"));
}

TEST_F(Grabaciones, CancelStopsTheRecorderAndDeletesItsFile) {
  audio.carpeta = dir.path();
  const auto inicio = testing::watch(audio.start());
  ASSERT_TRUE(inicio->value);
  EXPECT_TRUE(inicio->value->ends_with(".m4a"));
  // Seeing the file here proves that its absence at the end comes from the cancel.
  ASSERT_TRUE(fs::exists(*inicio->value));
  EXPECT_TRUE(testing::watch(audio.cancel())->done);
  EXPECT_FALSE(audio.grabando);
  EXPECT_FALSE(fs::exists(*inicio->value));
}

// A service with no recorder and no player hands notes to the system.
class SinReproductor : public ConLog {
 protected:
  SinReproductor() {
    // The hook reads abreBien when it is called, so a test may change the answer after the fixture
    // is built. It records the address first, so a refused file is still listed as handed over.
    abrirConElSistema() = [this](const std::string& uri) {
      abiertos.push_back(uri);
      return abreBien;
    };
  }
  ~SinReproductor() override { abrirConElSistema() = original; }

  // Builds a service whose only own folder is propios; ajenos is left out on purpose. The cache
  // lookup ignores its argument and answers enCache, where nullopt stands for no copy. A coroutine
  // lambda reads its captures through the closure, so the closure must outlive a running task.
  AudioSinReproductor servicio(std::optional<fs::path> enCache = std::nullopt) {
    AudioFueraDeLaApp::CopiaEnCache cache = [enCache](std::string) -> Task<std::optional<fs::path>> {
      co_return enCache;
    };
    return AudioSinReproductor(AudioFueraDeLaApp(DirectoriosPropios({propios.path()}), cache));
  }

  // Member initialisers run before the constructor body, so this keeps the earlier hook before it
  // is replaced.
  AbrirConElSistema original = abrirConElSistema();
  std::vector<std::string> abiertos;
  bool abreBien = true;
  TempDir propios;
  TempDir ajenos;
};

TEST_F(SinReproductor, RecordingFailsWithAClearErrorAndNothingIsLeftToStop) {
  auto audio = servicio();
  // Permission is granted even without a recorder, so the lack of one shows up as the error from
  // start.
  EXPECT_EQ(testing::watch(audio.hasPermission())->value, true);
  const auto inicio = testing::watch(audio.start());
  const auto error = testing::errorAs<std::runtime_error>(inicio->error);
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(), "no hay grabadora de audio en esta plataforma");
  const auto parada = testing::watch(audio.stop());
  ASSERT_TRUE(parada->value);
  // The outer optional says that the task returned, the inner one is the path: stop succeeds and
  // has no file to give.
  EXPECT_FALSE(*parada->value);
  EXPECT_TRUE(testing::watch(audio.cancel())->done);
}

// One row of the hand-over table. The opened file and the error are independent: when the system
// refuses, both are set.
struct AperturaCaso {
  const char* name;
  // Paths relative to the own folder ("propio/...") or to a foreign one ("ajeno/...").
  std::optional<std::string> local;
  std::optional<std::string> enCache;
  bool abreBien;
  // The file handed to the system, or the error text.
  std::optional<std::string> abierto;
  std::optional<std::string> error;

  // GoogleTest finds this by argument lookup and prints the case name in failures instead of raw
  // bytes.
  friend void PrintTo(const AperturaCaso& caso, std::ostream* os) { *os << caso.name; }
};

class SinReproductorApertura : public SinReproductor, public ::testing::WithParamInterface<AperturaCaso> {
 protected:
  // The prefixes are 7 and 6 characters long, so "propio/voice_1.m4a" becomes voice_1.m4a under
  // propios. Text without the "propio/" prefix is taken as foreign without a check, so a new case
  // must use one of the two.
  fs::path ruta(const std::string& relativa) const {
    return relativa.starts_with("propio/") ? propios / relativa.substr(7) : ajenos / relativa.substr(6);
  }
};

TEST_P(SinReproductorApertura, HandsOnlyOwnAudioFilesToTheSystem) {
  escribir(propios / "voice_1.m4a");
  escribir(propios / "media_cache" / "nota.ogg");
  // This file is real and inside the own folder, so only its not being audio can keep it from the
  // system.
  escribir(propios / "script.sh", "#!/bin/sh\necho hola\n");
  escribir(ajenos / "voice_9.m4a");
  // The link lies in the own folder but leads out of it, so comparing path text would accept it;
  // the target has to be resolved.
  fs::create_symlink(ajenos / "voice_9.m4a", propios / "enlace.m4a");
  const auto& caso = GetParam();
  abreBien = caso.abreBien;
  auto audio = servicio(caso.enCache ? std::optional(ruta(*caso.enCache)) : std::nullopt);

  const auto local = caso.local ? std::optional(ruta(*caso.local).string()) : std::nullopt;
  const auto play = testing::watch(audio.playUrl("https://zavilo.test/uploads/nota.ogg", local, 0.4));

  ASSERT_TRUE(play->done);
  ASSERT_FALSE(lineas.empty());
  EXPECT_TRUE(lineas[0].starts_with("[audio] sin reproductor en esta plataforma: ")) << lineas[0];
  if (caso.error) {
    const auto error = testing::errorAs<std::runtime_error>(play->error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->what(), *caso.error);
  } else {
    // Handing the file over still answers false, even though the system accepted it.
    EXPECT_EQ(play->value, false);
  }
  if (caso.abierto) {
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0], "file://" + ruta(*caso.abierto).string());
  } else {
    EXPECT_TRUE(abiertos.empty());
  }
}

// The error text tells how far the call got: "bajar" when neither the local path nor the cache
// gives an own file, "abrir" when one was found but is not audio or was refused. The case names
// become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, SinReproductorApertura,
    ::testing::Values(
        AperturaCaso{"OwnLocalFile", "propio/voice_1.m4a", "propio/media_cache/nota.ogg", true, "propio/voice_1.m4a",
                     std::nullopt},
        AperturaCaso{"MissingLocalFileUsesTheCache", "propio/borrado.m4a", "propio/media_cache/nota.ogg", true,
                     "propio/media_cache/nota.ogg", std::nullopt},
        AperturaCaso{"ForeignLocalFileUsesTheCache", "ajeno/voice_9.m4a", "propio/media_cache/nota.ogg", true,
                     "propio/media_cache/nota.ogg", std::nullopt},
        AperturaCaso{"NoFileAnywhere", std::nullopt, std::nullopt, true, std::nullopt, "No se pudo bajar el audio"},
        AperturaCaso{"ForeignLocalFileNoCache", "ajeno/voice_9.m4a", std::nullopt, true, std::nullopt,
                     "No se pudo bajar el audio"},
        AperturaCaso{"LinkOutOfTheOwnFolder", "propio/enlace.m4a", std::nullopt, true, std::nullopt,
                     "No se pudo bajar el audio"},
        AperturaCaso{"CacheAnswerOutsideTheOwnFolder", std::nullopt, "ajeno/voice_9.m4a", true, std::nullopt,
                     "No se pudo bajar el audio"},
        AperturaCaso{"NotAudio", "propio/script.sh", std::nullopt, true, std::nullopt, "No se pudo abrir el audio"},
        AperturaCaso{"SystemRefuses", "propio/voice_1.m4a", std::nullopt, false, "propio/voice_1.m4a",
                     "No se pudo abrir el audio"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DirectoriosPropios, OnlyRegularFilesReallyInsideTheFolders) {
  TempDir raiz;
  TempDir fuera;
  escribir(raiz / "zavilo" / "media_cache" / "a.m4a");
  // The name zavilo2 begins with zavilo, so a check on the text prefix alone would wrongly accept
  // this file.
  escribir(raiz / "zavilo2" / "b.m4a");
  escribir(fuera / "c.m4a");
  // Links count by their target: this one lies outside but leads to an own file, so it is
  // accepted.
  fs::create_symlink(raiz / "zavilo" / "media_cache" / "a.m4a", fuera / "hacia_adentro.m4a");
  const DirectoriosPropios propios({raiz / "zavilo"});
  const struct {
    fs::path path;
    bool dentro;
  } casos[] = {
      {raiz / "zavilo" / "media_cache" / "a.m4a", true},
      {raiz / "zavilo" / "media_cache" / ".." / "media_cache" / "a.m4a", true},
      {fuera / "hacia_adentro.m4a", true},
      {raiz / "zavilo2" / "b.m4a", false},
      {raiz / "zavilo" / ".." / "zavilo2" / "b.m4a", false},
      {fuera / "c.m4a", false},
      {raiz / "zavilo" / "media_cache", false},
      {raiz / "zavilo" / "no_esta.m4a", false},
  };
  for (const auto& caso : casos) EXPECT_EQ(propios.contiene(caso.path), caso.dentro) << caso.path;
}

}  // namespace
}  // namespace zavilo
