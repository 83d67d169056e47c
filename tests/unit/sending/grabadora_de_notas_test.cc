// The voice-note recorder's gestures and ends against a fake recorder, a
// manual clock and real files in a temp directory.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/runtime/debug_log.h"
#include "features/workspace/presentation/controllers/grabadora_de_notas.h"
#include "support/fake_audio_service.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

namespace fs = std::filesystem;
using testing::FakeAudioService;
using FinDeToma = GrabadoraDeNotas::FinDeToma;

// Plays the gestures of a voice note and follows a take to each of its ends: released, cancelled
// by a slide, or locked and then previewed, sent or deleted. The gestures answer at once, while
// the work on the file comes as a Task that a test runs with terminada or watches by itself. An
// unlocked take is finished by terminarGrabacion or discardRecording after its release; a locked
// one by stopLockedToPreview or cancelLockedRecording. The fake recorder writes into the temp
// directory, so an empty directory shows that no take left a file behind.
class GrabadoraTest : public ::testing::Test {
 protected:
  GrabadoraTest() {
    // Points the recorder at the temp directory, which the tests check for files left over.
    audio.carpeta = dir.path();
    setDebugLogSink([this](std::string_view line) { lineas.emplace_back(line); });
  }
  // The sink captures this fixture, so it must go before the members it writes to are destroyed.
  ~GrabadoraTest() override { setDebugLogSink(nullptr); }

  // Presses, holds for `ms` and releases.
  FinDeToma tomar(int ms) {
    grabadora.startInlineRecording();
    clock.advance(Millis(ms));
    return grabadora.stopInlineRecording();
  }

  // Expects the task to end within the call, since nothing here turns a loop. It gives back the
  // task's value, or nothing for a void task.
  template <typename T>
  static T terminada(Task<T> task) {
    auto outcome = testing::watch(std::move(task));
    EXPECT_TRUE(outcome->done);
    if constexpr (!std::is_void_v<T>) return *outcome->value;
  }

  testing::TempDir dir;
  testing::ManualClock clock;
  FakeAudioService audio;
  int avisos = 0;
  std::vector<std::string> errores;
  std::vector<std::string> lineas;
  // Declared after audio and clock because it is built with them: members are built in this order
  // and destroyed in reverse. The first callback counts change notices, the second gathers the
  // error texts meant for the user.
  GrabadoraDeNotas grabadora{audio, clock, true,
                             {[this] { ++avisos; }, [this](const std::string& texto) { errores.push_back(texto); }}};
};

TEST_F(GrabadoraTest, AReleaseGivesWholeSecondsUnlessShortOrCancelled) {
  // 600 ms is too short to keep and gives no seconds; 1200 ms is rounded down to 1. The second
  // field tells a cancelled take from a short one.
  EXPECT_EQ(tomar(600), (FinDeToma{std::nullopt, false}));
  EXPECT_EQ(tomar(1200), (FinDeToma{1, false}));
  grabadora.startInlineRecording();
  clock.advance(Millis(3000));
  // Past the -80 threshold, so the release cancels although three seconds were recorded.
  grabadora.updateInlineRecordingDrag(-90);
  EXPECT_EQ(grabadora.stopInlineRecording(), (FinDeToma{std::nullopt, true}));
  grabadora.startInlineRecording();
  clock.advance(Millis(2000));
  EXPECT_EQ(grabadora.cancelInlineRecording(), (FinDeToma{std::nullopt, true}));
  EXPECT_EQ(grabadora.stopInlineRecording(), FinDeToma{});  // nothing running
  EXPECT_FALSE(grabadora.isRecordingInline());
  clock.advance(Millis(5000));
  // The 2 comes from the last take; the five seconds after it added nothing.
  EXPECT_EQ(grabadora.inlineRecordingSeconds(), 2);  // the tick stopped with the take
}

TEST_F(GrabadoraTest, SlidingPastTheThresholdArmsCancellingOrLocks) {
  grabadora.startInlineRecording();
  struct Paso {
    double dx;
    bool cancelar;
  };
  // The threshold is strict and works both ways: -80 does not arm, -80.5 does, and sliding back to
  // -10 disarms.
  for (const Paso& paso : {Paso{-80.0, false}, Paso{-80.5, true}, Paso{-10, false}}) {
    grabadora.updateInlineRecordingDrag(paso.dx);
    EXPECT_EQ(grabadora.inlineRecordingCancel(), paso.cancelar) << paso.dx;
  }
  // Leaves a sideways offset, so that the zero expected after locking shows a real reset.
  grabadora.updateInlineRecordingDrag(-30);
  // Locking is strict as well: -80 leaves the take unlocked and -81 locks it.
  grabadora.updateInlineRecordingDragY(-80);
  EXPECT_FALSE(grabadora.isRecordingLocked());
  grabadora.updateInlineRecordingDragY(-81);
  EXPECT_TRUE(grabadora.isRecordingLocked());
  EXPECT_EQ(grabadora.inlineRecordingDragX(), 0.0);
  EXPECT_EQ(grabadora.inlineRecordingDragY(), 0.0);
  // Moving back down does not unlock; the lock lasts until the take ends.
  grabadora.updateInlineRecordingDragY(40);
  EXPECT_TRUE(grabadora.isRecordingLocked());
}

TEST_F(GrabadoraTest, TheWaveformKeepsTheLast48Levels) {
  grabadora.startInlineRecording();
  // The 49 levels run from -50 to -2 and are kept as (level + 50) / 50. The first, 0, is pushed
  // out, so the front is -49, or 1/50, and the back is -2, or 48/50.
  for (int i = 0; i < 49; ++i) audio.emitirNivel(-50.0 + i);
  ASSERT_EQ(grabadora.liveAmplitudes().size(), 48u);
  EXPECT_DOUBLE_EQ(grabadora.liveAmplitudes().front(), 1.0 / 50);
  EXPECT_DOUBLE_EQ(grabadora.liveAmplitudes().back(), 48.0 / 50);
}

TEST_F(GrabadoraTest, ATakeThatCannotStartEndsWithItsReason) {
  struct Caso {
    const char* name;
    bool permiso;
    std::string fallo;
    std::string error;
  };
  for (const Caso& caso :
       {Caso{"no permission", false, "",
             "Zavilo no tiene permiso para usar el micrófono. Activalo en los ajustes del sistema o del navegador y "
             "probá de nuevo."},
        Caso{"recorder busy", true, "ocupado",
             "No se pudo empezar a grabar. Revisá que el micrófono no lo esté usando otra app y probá de nuevo."}}) {
    SCOPED_TRACE(caso.name);
    audio.permiso = caso.permiso;
    audio.falloAlEmpezar = caso.fallo;
    errores.clear();
    grabadora.startInlineRecording();
    EXPECT_FALSE(grabadora.isRecordingInline());
    // Exactly one error for each attempt, and the take is already over when the call returns.
    EXPECT_EQ(errores, std::vector<std::string>{caso.error});
    clock.advance(Millis(2000));
    EXPECT_EQ(grabadora.inlineRecordingSeconds(), 0);
  }
  // The recorder's own reason goes to the log; the user's text leaves it out.
  EXPECT_EQ(lineas.back(), "[audio] no se pudo empezar a grabar: ocupado");
}

TEST_F(GrabadoraTest, AReleaseWhileTheRecorderStartsLeavesNothingRecording) {
  // Holds the recorder's start, so the release comes before there is anything to stop.
  audio.retenerInicio = true;
  EXPECT_EQ(tomar(400), (FinDeToma{std::nullopt, false}));
  auto descarte = testing::watch(grabadora.discardRecording());
  // Discarding has to wait for the start to finish; ending sooner would leave a recording that
  // begins afterwards with nobody to stop it.
  EXPECT_FALSE(descarte->done);
  audio.soltarInicio();
  ASSERT_TRUE(descarte->done);
  EXPECT_EQ(audio.grabando, std::nullopt);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(GrabadoraTest, ALockedTakeStopsIntoAPreviewOnlyWithSound) {
  struct Caso {
    std::size_t bytes;
    bool vistaPrevia;
  };
  // 200 bytes count as no sound and 256 are enough. The larger case comes last because the checks
  // after the loop use its preview.
  for (const Caso& caso : {Caso{200, false}, Caso{256, true}}) {
    SCOPED_TRACE(caso.bytes);
    audio.bytesPorGrabacion = caso.bytes;
    grabadora.startInlineRecording();
    grabadora.updateInlineRecordingDragY(-100);
    clock.advance(Millis(3500));
    terminada(grabadora.stopLockedToPreview());
    EXPECT_FALSE(grabadora.isRecordingInline());
    EXPECT_FALSE(grabadora.isRecordingLocked());
    EXPECT_EQ(grabadora.isRecordingPreview(), caso.vistaPrevia);
    EXPECT_EQ(grabadora.previewPath().has_value(), caso.vistaPrevia);
    // A file too small to keep is not left behind.
    EXPECT_EQ(fs::is_empty(dir.path()), !caso.vistaPrevia);
  }
  // The 3500 ms held are rounded down to 3.
  EXPECT_EQ(grabadora.previewSeconds(), 3);
  terminada(grabadora.playPreview());
  ASSERT_EQ(audio.pedidos.size(), 1u);
  EXPECT_EQ(audio.pedidos[0].localPath, grabadora.previewPath());
  // Copied first, because discarding clears the preview the path belongs to.
  const std::string path = *grabadora.previewPath();
  terminada(grabadora.discardPreview());
  EXPECT_FALSE(grabadora.isRecordingPreview());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(GrabadoraTest, SendingThePreviewHandsOverItsFile) {
  grabadora.startInlineRecording();
  grabadora.updateInlineRecordingDragY(-100);
  clock.advance(Millis(2000));
  terminada(grabadora.stopLockedToPreview());
  const auto vista = grabadora.tomarVistaPrevia();
  ASSERT_TRUE(vista);
  EXPECT_EQ(vista->segundos, 2);
  // Taking the preview empties the recorder but leaves the file, which is now the caller's to use;
  // a second call finds nothing.
  EXPECT_TRUE(fs::exists(vista->path));
  EXPECT_FALSE(grabadora.isRecordingPreview());
  EXPECT_FALSE(grabadora.tomarVistaPrevia());
}

TEST_F(GrabadoraTest, CancellingALockedTakeDeletesItsFile) {
  grabadora.startInlineRecording();
  grabadora.updateInlineRecordingDragY(-100);
  clock.advance(Millis(2000));
  // Stops the recorder and deletes the file, however much was recorded.
  terminada(grabadora.cancelLockedRecording());
  EXPECT_FALSE(grabadora.isRecordingLocked());
  EXPECT_EQ(audio.grabando, std::nullopt);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(GrabadoraTest, AFinishedTakeIsHandedOverOnlyWithSound) {
  audio.bytesPorGrabacion = 200;
  // Long enough to count as a take, so the file's size alone decides that nothing is handed over.
  tomar(1500);
  EXPECT_EQ(terminada(grabadora.terminarGrabacion()), std::nullopt);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(lineas.back(), "[VOZ] archivo vacío/inexistente → no se envía");
  audio.bytesPorGrabacion = 1024;
  tomar(1500);
  const auto path = terminada(grabadora.terminarGrabacion());
  ASSERT_TRUE(path);
  EXPECT_TRUE(fs::exists(*path));
}

TEST_F(GrabadoraTest, NothingMovesAfterDispose) {
  grabadora.startInlineRecording();
  // The take is still running here, so both its tick and its level updates must fall silent.
  grabadora.dispose();
  // Counted after dispose, so a notice sent by dispose itself would not matter.
  const int antes = avisos;
  clock.advance(Millis(3000));
  audio.emitirNivel(-10);
  EXPECT_EQ(avisos, antes);
}

}  // namespace
}  // namespace zavilo
