#include "features/auth/data/fuente_de_ubicacion.h"

#include <gtest/gtest.h>

#include "core/runtime/debug_log.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::watch;

class FuenteDelSistemaTest : public ::testing::Test {
 protected:
  FuenteDelSistemaTest() {
    setDebugLogSink([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~FuenteDelSistemaTest() override { setDebugLogSink(nullptr); }

  FuenteDeUbicacionDelSistema fuente_;
  std::vector<std::string> lines_;
};

TEST_F(FuenteDelSistemaTest, WithoutALocationServiceTheAnswerIsError) {
  auto outcome = watch(fuente_.obtener());
  ASSERT_TRUE(outcome->done);
  EXPECT_EQ(outcome->value->ubicacion, std::nullopt);
  EXPECT_EQ(outcome->value->problema, ProblemaDeUbicacion::error);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(lines_[0].starts_with("[ubicacion] no se pudo obtener: ")) << lines_[0];
}

TEST_F(FuenteDelSistemaTest, NoAddressAndNoSettingsToOpen) {
  auto address = watch(fuente_.direccionDe(Ubicacion(-34.6, -58.4)));
  auto resolved = watch(fuente_.resolver(ProblemaDeUbicacion::gpsApagado));
  ASSERT_TRUE(address->done && resolved->done);
  EXPECT_EQ(address->value, std::optional<std::optional<std::string>>(std::optional<std::string>()));
  EXPECT_FALSE(resolved->error);
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_TRUE(lines_[0].starts_with("[ubicacion] sin dirección: ")) << lines_[0];
  EXPECT_TRUE(lines_[1].starts_with("[ubicacion] no se pudieron abrir los ajustes: ")) << lines_[1];
}

TEST(ProblemaDeUbicacionTest, DebugTextNamesTheMember) {
  EXPECT_EQ(toString(ProblemaDeUbicacion::permisoNegadoParaSiempre), "ProblemaDeUbicacion.permisoNegadoParaSiempre");
  EXPECT_EQ(toString(ProblemaDeUbicacion::error), "ProblemaDeUbicacion.error");
}

}  // namespace
}  // namespace zavilo
