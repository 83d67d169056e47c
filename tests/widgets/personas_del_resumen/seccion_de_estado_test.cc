// Section 2 in the workspace screen: the phone's bottom bar leads to the
// teams home with the user's status and the organisation's teams.

#include <gtest/gtest.h>

#include "features/workspace/presentation/views/workspace_view.h"
#include "widgets/shell/raiz_fixture.h"

namespace zavilo::testing {
namespace {

class SeccionDeEstado : public RaizFixture {};

TEST_F(SeccionDeEstado, ThePhonesBottomBarLeadsToTheTeamsHome) {
  ASSERT_TRUE(iniciarSesion());
  abrir();
  ventana_.redimensionar(560, 760);
  ASSERT_TRUE(aparece("vista-workspace"));
  auto* vista = buscarComo<WorkspaceView>(raiz(), "vista-workspace");
  ASSERT_TRUE(esperarHasta([&] { return !vista->controller().chatsVisibles().empty(); }));
  ASSERT_TRUE(aparece("navegacion-inicio"));
  pulsar("inicio-equipo");
  EXPECT_TRUE(aparece("equipo-mi-estado"));
  EXPECT_TRUE(aparece("equipo-tarjeta-eq-producto"));
  retratar(raiz(), "seccion-de-estado-560.png");
}

}  // namespace
}  // namespace zavilo::testing
