// The controller's voice recorder on the GStreamer service: a held take that
// is locked, stopped into a preview of real sound and played back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "features/multimedia/services/audio_gstreamer.h"
#include "features/multimedia/services/grabadora_gst.h"
#include "features/workspace/presentation/controllers/grabadora_de_notas.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "unit/audio_gst/gst_de_prueba.h"

namespace zavilo::testing {
namespace {

TEST(GrabadoraDeNotasReal, ALockedTakeBecomesAPreviewThatPlays) {
  SALTAR_SIN_GSTREAMER();
  TempDir dir;
  ManualClock clock;
  // The recorder writes inside the folder listed as our own, which the preview needs in order to
  // be played by its local path.
  AudioGStreamer audio({.grabadora = grabadorasGst(kTonoA25dB, dir / "grabaciones", clock),
                        .salida = kSinkSincronizado,
                        .propios = DirectoriosPropios({dir.path()}),
                        .clock = &clock});
  std::vector<std::string> errores;
  // The second callback gathers the error texts. They explain a failed preview further down and
  // must be empty at the end.
  GrabadoraDeNotas grabadora(audio, clock, true, {[] {}, [&](const std::string& e) { errores.push_back(e); }});
  std::vector<ProcessingState> estados;
  auto escucha = audio.playerStateStream([&](const PlayerState& s) { estados.push_back(s.processing); });

  grabadora.startInlineRecording();
  // Upward drag is negative, and 81 is far enough to lock the take, so it continues without being
  // held.
  grabadora.updateInlineRecordingDragY(-81);
  ASSERT_TRUE(grabadora.isRecordingLocked());
  // The readings arrive in real time while the manual clock stands still. The two seconds are
  // added afterwards in one step, so the take has a length by the clock too.
  ASSERT_TRUE(pumpUntil([&] { return grabadora.liveAmplitudes().size() >= 8; }));
  EXPECT_NEAR(grabadora.liveAmplitudes().back(), 0.5, 0.03);
  clock.advance(Millis(2000));

  // stopLockedToPreview returns no value, so it is wrapped in a task that does, as esperar
  // requires.
  ASSERT_TRUE(esperar([&]() -> Task<bool> {
    co_await grabadora.stopLockedToPreview();
    co_return true;
  }()));
  ASSERT_TRUE(grabadora.isRecordingPreview()) << (errores.empty() ? "" : errores[0]);
  ASSERT_TRUE(grabadora.previewPath());
  EXPECT_TRUE(std::filesystem::exists(*grabadora.previewPath()));
  EXPECT_EQ(std::filesystem::path(*grabadora.previewPath()).parent_path(), dir / "grabaciones");

  // The playback is not awaited here: it needs the loop below to move the clock, and its end is
  // read from the player states.
  auto reproduccion = grabadora.playPreview();
  ASSERT_TRUE(pumpUntil([&] {
    clock.advance(Millis(60));
    pumpPending();
    return !estados.empty() && estados.back() == ProcessingState::completed;
  }));
  EXPECT_TRUE(errores.empty());
}

}  // namespace
}  // namespace zavilo::testing
