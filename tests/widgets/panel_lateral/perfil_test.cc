// The user's corner of the left panel over the fake server: editing the name
// and the info, the account deletion, and the new chat sub-panel's contacts.

#include <gtest/gtest.h>

#include "panel_fixture.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

using Perfil = PanelFixture;

TEST_F(Perfil, ElNombreSeGuardaSinBlancosYLaInfoComoSeEscribio) {
  abrir();
  controller->setLeftPanelMode("profile");
  pulsar("perfil-tu-nombre");
  ASSERT_TRUE(aparece("perfil-campo"));
  buscarComo<Gtk::Entry>(*navegador, "perfil-campo")->set_text("  Ana Nueva  ");
  pulsar("perfil-guardar");
  EXPECT_TRUE(esperarHasta([&] { return controller->profileName == "Ana Nueva"; }));

  pulsar("perfil-info");
  ASSERT_TRUE(aparece("perfil-campo"));
  EXPECT_EQ(buscarComo<Gtk::Entry>(*navegador, "perfil-campo")->get_text(), "");
  buscarComo<Gtk::Entry>(*navegador, "perfil-campo")->set_text(" Diseño ");
  pulsar("perfil-guardar");
  EXPECT_TRUE(esperarHasta([&] { return controller->profileInfo() == " Diseño "; }));

  // Cancelling leaves the value alone.
  pulsar("perfil-telefono");
  ASSERT_TRUE(aparece("perfil-campo"));
  const std::string telefono = controller->profilePhone;
  buscarComo<Gtk::Entry>(*navegador, "perfil-campo")->set_text("123");
  pulsar("perfil-cancelar");
  dejarDibujar();
  EXPECT_EQ(controller->profilePhone, telefono);
}

TEST_F(Perfil, SinTelefonoLaTarjetaDiceSinNumeroPeroElDialogoAbreVacio) {
  abrir();
  controller->profilePhone.clear();
  controller->setLeftPanelMode("profile");
  ASSERT_TRUE(aparece("perfil-telefono"));
  EXPECT_TRUE(muestra(*en("perfil-telefono"), "Sin número"));
  pulsar("perfil-telefono");
  ASSERT_TRUE(aparece("perfil-campo"));
  EXPECT_EQ(buscarComo<Gtk::Entry>(*navegador, "perfil-campo")->get_text(), "");
}

TEST_F(Perfil, EliminarLaCuentaPreguntaYAlConfirmarSale) {
  abrir();
  controller->setLeftPanelMode("profile");
  pulsar("perfil-eliminar-cuenta");
  ASSERT_TRUE(aparece("confirmar-accion"));
  pulsar("cancelar");
  dejarDibujar();
  EXPECT_EQ(salidas, 0);
  // A refusal shows the controller's text as the toast's title and stays.
  server.addFault("DELETE", "/api/me", fake::Fault::failWith(500, "No se pudo"));
  pulsar("perfil-eliminar-cuenta");
  pulsar("confirmar-accion");
  ASSERT_TRUE(esperarHasta([&] { return !texto("toast-titulo").empty(); }));
  EXPECT_EQ(salidas, 0);
  pulsar("perfil-eliminar-cuenta");
  pulsar("confirmar-accion");
  EXPECT_TRUE(esperarHasta([&] { return salidas == 1; }));
}

TEST_F(Perfil, NuevoChatBuscaPorTelefonoYAbreElContacto) {
  std::vector<std::string> tocados;
  callbacks.onContactTap = [&](const Json& contacto) { tocados.push_back(json::text(contacto, "id")); };
  abrir();
  controller->setLeftPanelMode("new_chat");
  ASSERT_TRUE(aparece("buscar-contacto"));
  contactos->set_text("8765");
  EXPECT_EQ(controller->searchContactQuery(), "8765");
  // The list reads the query at the end of the turn that changed it.
  ASSERT_TRUE(esperarHasta([&] { return en("contacto-u-lucia") == nullptr; }));
  ASSERT_TRUE(aparece("contacto-u-diego"));
  // A contact's tile is the surface alone, with no frame in the accent colour.
  Gtk::Widget& tesela = *en("contacto-u-diego");
  const Gtk::Border borde = tesela.get_style_context()->get_border(tesela.get_state_flags());
  EXPECT_EQ(borde.get_top() + borde.get_bottom() + borde.get_left() + borde.get_right(), 0);
  pulsar("contacto-u-diego");
  EXPECT_EQ(tocados, std::vector<std::string>{"u-diego"});
}

}  // namespace
}  // namespace zavilo::testing
