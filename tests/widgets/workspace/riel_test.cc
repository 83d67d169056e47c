// The desktop rail: labels from 136 px wide and tooltips below, the chosen
// section, the unread badge, and the profile as the person's round avatar
// with their availability, which opens the profile.

#include "features/workspace/presentation/desktop/desktop_workspace_navigation.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>

namespace zavilo::testing {
namespace {

// Shows the rail alone in a small test window and records what its two callbacks report. A test
// fills a Datos, hands it over with mostrar, then reads back widths, tooltips, accessible names or
// the recorded clicks. The callbacks write into elegidas and perfiles through the captured
// fixture, and ventana is declared after both, so it is destroyed before them.
class Riel : public ConGtk, public ::testing::Test {
 protected:
  Riel() {
    DesktopWorkspaceNavigation::Acciones acciones;
    acciones.alElegirSeccion = [this](int seccion) { elegidas.push_back(seccion); };
    acciones.alPerfil = [this] { ++perfiles; };
    riel = Gtk::make_managed<DesktopWorkspaceNavigation>(std::move(acciones));
    ventana.mostrar(*riel);
  }

  std::vector<int> elegidas;
  int perfiles = 0;
  VentanaDePrueba ventana{240, 600};
  DesktopWorkspaceNavigation* riel = nullptr;
};

TEST_F(Riel, IsSixtyFourWideWhateverTheBadgeSays) {
  DesktopWorkspaceNavigation::Datos datos;
  datos.nombreDePerfil = "Camila Ortiz";
  for (int noLeidos : {0, 3, 100}) {
    datos.noLeidos = noLeidos;
    // The same rail is updated on each pass, so going from 0 to 3 to 100 also proves that a
    // growing badge doesn't widen it.
    riel->mostrar(datos);
    int minimo = 0, natural = 0;
    riel->get_preferred_width(minimo, natural);
    EXPECT_EQ(minimo, 64) << noLeidos << " unread";
    EXPECT_EQ(natural, 64) << noLeidos << " unread";
  }
}

TEST_F(Riel, NarrowShowsTooltipsWideShowsLabels) {
  DesktopWorkspaceNavigation::Datos datos;
  datos.ancho = 64;
  datos.nombreDePerfil = "Camila Ortiz";
  riel->mostrar(datos);
  Gtk::Widget* chats = buscar(*riel, "riel-chats");
  ASSERT_NE(chats, nullptr);
  EXPECT_EQ(chats->get_tooltip_text(), "Chats");
  EXPECT_EQ(nombreAccesible(*buscar(*riel, "riel-perfil")), "Camila Ortiz");

  datos.ancho = 200;
  riel->mostrar(datos);
  // The pointer was found at width 64 and is used again here, so the test needs mostrar to update
  // the button in place rather than rebuild it.
  EXPECT_FALSE(chats->get_has_tooltip());
  EXPECT_EQ(nombreAccesible(*chats), "Chats");
}

TEST_F(Riel, TheProfileIsTheirAvatarWithTheirAvailabilityAndOpensTheProfile) {
  DesktopWorkspaceNavigation::Datos datos;
  datos.nombreDePerfil = "camila Ortiz";
  datos.colorDeDisponibilidad = 0xFF4CAF50;
  riel->mostrar(datos);
  UserAvatar* avatar = nullptr;
  for (Gtk::Widget* w : todos(*buscar(*riel, "riel-perfil"))) {
    if (auto* a = dynamic_cast<UserAvatar*>(w)) avatar = a;
  }
  ASSERT_NE(avatar, nullptr);
  // The name starts with a lowercase "c", so the avatar has to capitalise its letter.
  EXPECT_EQ(avatar->opciones().letter, "C");
  EXPECT_EQ(avatar->opciones().radius, 17);
  EXPECT_EQ(avatar->opciones().statusColor, 0xFF4CAF50u);

  clic(*buscar(*riel, "riel-perfil"));
  EXPECT_EQ(perfiles, 1);
  clic(*buscar(*riel, "riel-mi-tablero"));
  // A single entry also shows that the earlier click on the profile chose no section.
  EXPECT_EQ(elegidas, std::vector<int>{1});
}

}  // namespace
}  // namespace zavilo::testing
