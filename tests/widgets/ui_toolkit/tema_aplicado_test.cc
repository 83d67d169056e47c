#include "core/theme/aplicador_de_tema.h"

#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/settings.h>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class TemaAplicado : public t::ConGtk, public ::testing::Test {
 protected:
  void TearDown() override { animaciones(false); }
  static void animaciones(bool si) {
    Gtk::Settings::get_default()->property_gtk_enable_animations() = si;
  }

  t::TempDir dir_;
  Preferences preferencias_{dir_ / "preferences.json"};
  ThemeController controlador_{preferencias_};
  PreferenciaOscuraDelSistema sistema_;
  t::ManualClock reloj_;
};

TEST_F(TemaAplicado, ElCambioSeAnimaDoscientosMilisegundos) {
  animaciones(true);
  AplicadorDeTema aplicador(controlador_, sistema_, reloj_);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::light());
  controlador_.setTema(TemaZavilo::oscuro);
  reloj_.advance(Millis(96));
  EXPECT_TRUE(aplicador.cambiando());
  EXPECT_NE(aplicador.colores(), ZaviloColors::light());
  EXPECT_NE(aplicador.colores(), ZaviloColors::dark());
  reloj_.advance(Millis(112));
  EXPECT_FALSE(aplicador.cambiando());
  EXPECT_EQ(aplicador.colores(), ZaviloColors::dark());
  EXPECT_TRUE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());
}

TEST_F(TemaAplicado, SinAnimacionesCambiaDeUnaYSigueAlSistema) {
  AplicadorDeTema aplicador(controlador_, sistema_, reloj_);
  sistema_.setValue(true);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::dark()) << "following a dark desktop";
  controlador_.setTema(TemaZavilo::altoContraste);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::altoContraste());
  controlador_.setTema(TemaZavilo::claro);
  EXPECT_EQ(aplicador.colores(), ZaviloColors::light());
  EXPECT_FALSE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());
}

}  // namespace
}  // namespace zavilo
