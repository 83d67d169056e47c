/*
 * Checks the audio speed setting: which stored values it takes when loading from preferences, and
 * when it notifies its listeners. Each table case writes one preference through a callback, or
 * writes none, then loads it into an object and compares the resulting speed. The plain tests
 * cover direct changes and the shared instance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/preferences/preferences.h"
#include "features/multimedia/services/velocidad_de_audio.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

struct GuardadaCaso {
  const char* name;
  std::function<void(Preferences&)> guardar;
  double valor;

  friend void PrintTo(const GuardadaCaso& caso, std::ostream* os) { *os << caso.name; }
};

class VelocidadGuardada : public ::testing::TestWithParam<GuardadaCaso> {};

TEST_P(VelocidadGuardada, LoadsOnlyAcceptedSpeeds) {
  testing::TempDir dir;
  Preferences preferences(dir / "preferences.json");
  GetParam().guardar(preferences);
  VelocidadDeAudio velocidad;
  // Starting at 1.5 rather than the default 1.0 shows that a missing, unoffered or non-numeric
  // value resets the speed instead of leaving the current one.
  velocidad.poner(1.5);
  velocidad.cargar(preferences);
  EXPECT_EQ(velocidad.valor(), GetParam().valor);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, VelocidadGuardada,
    ::testing::Values(GuardadaCaso{"Missing", [](Preferences&) {}, 1.0},
                      GuardadaCaso{"Double", [](Preferences& p) { p.setNumber("audio_velocidad", 2.0); }, 2.0},
                      GuardadaCaso{"OneAndAHalf", [](Preferences& p) { p.setNumber("audio_velocidad", 1.5); }, 1.5},
                      GuardadaCaso{"NotOffered", [](Preferences& p) { p.setNumber("audio_velocidad", 1.25); }, 1.0},
                      GuardadaCaso{"Text", [](Preferences& p) { p.setString("audio_velocidad", "2.0"); }, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VelocidadDeAudio, ListenersHearOnlyRealChangesOfAnAcceptedSpeed) {
  VelocidadDeAudio velocidad;
  int avisos = 0;
  ScopedConnection oyente = velocidad.addListener([&] { ++avisos; });
  EXPECT_EQ(velocidad.valor(), 1.0);
  // The result tells whether the speed is accepted, not whether it changed: 1.0 over 1.0 gives
  // true without a notice, and 2.0 causes the only one.
  EXPECT_TRUE(velocidad.poner(1.0));
  EXPECT_TRUE(velocidad.poner(2.0));
  EXPECT_FALSE(velocidad.poner(3.0));
  EXPECT_FALSE(velocidad.poner(0.0));
  EXPECT_EQ(velocidad.valor(), 2.0);
  EXPECT_EQ(avisos, 1);
}

TEST(VelocidadDeAudio, TheProcessWideSettingIsOneAndStartsAtNormalSpeed) {
  EXPECT_EQ(&VelocidadDeAudio::instancia(), &VelocidadDeAudio::instancia());
  // Holds only while nothing earlier in the same process has changed the shared instance.
  EXPECT_EQ(VelocidadDeAudio::instancia().valor(), 1.0);
}

}  // namespace
}  // namespace zavilo
