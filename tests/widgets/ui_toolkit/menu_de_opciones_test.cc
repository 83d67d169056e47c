/*
 * Opens an options menu from a button inside a navigator and checks what the pending choice
 * answers. The fixture makes the button the navigator's root page, and abrir() starts the menu and
 * returns an outcome that can be polled while the menu is open. A click on a row or a step back in
 * the navigator finishes that outcome, after which its value can be read. One test also reads the
 * rows' computed style.
 */
#include "core/widgets/menu_de_opciones.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>

#include "core/navegacion/navegador.h"
#include "support/task_outcome.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;
using t::watch;

// The menu opened from a screen that installs no sheet of its own, as a chat
// header or the pinned bar do.
class MenuDeOpciones : public t::ConGtk, public ::testing::Test {
 protected:
  MenuDeOpciones() {
    boton_->set_halign(Gtk::ALIGN_START);
    boton_->set_valign(Gtk::ALIGN_START);
    navegador_.ponerRaiz(*boton_);
    ventana_.mostrar(navegador_);
  }
  // The outcome holds two optionals: the outer one says that the menu answered, the inner one
  // whether a row was chosen. Closing the menu therefore gives a present outer value with an empty
  // inner one.
  auto abrir() {
    return watch(elegirEnMenu(*boton_,
                              {{.valor = "fijar", .clave = "menu-fijar", .icono = "view-pin-symbolic", .texto = "Fijar"},
                               {.valor = "borrar",
                                .clave = "menu-borrar",
                                .icono = "user-trash-symbolic",
                                .texto = "Borrar",
                                .destructiva = true}},
                              std::nullopt));
  }
  // Returns null when no widget has that name; otherwise it waits for the row to be visible, so
  // that a click has a laid-out target.
  Gtk::Widget* fila(const char* clave) {
    Gtk::Widget* w = t::buscar(navegador_, clave);
    if (w) t::esperarVisible(*w);
    return w;
  }

  t::VentanaDePrueba ventana_{1000, 700};
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  Gtk::Button* boton_ = Gtk::make_managed<Gtk::Button>("Abrir");
};

TEST_F(MenuDeOpciones, ContestaElValorDeLaFilaTocada) {
  auto elegido = abrir();
  Gtk::Widget* borrar = fila("menu-borrar");
  ASSERT_NE(borrar, nullptr);
  EXPECT_EQ(t::nombreAccesible(*borrar), "Borrar");
  t::clic(*borrar);
  ASSERT_TRUE(elegido->done);
  EXPECT_EQ(elegido->value.value_or(std::nullopt), std::optional<std::string>("borrar"));
}

TEST_F(MenuDeOpciones, CerradoSinElegirNoContestaNada) {
  auto elegido = abrir();
  ASSERT_NE(fila("menu-fijar"), nullptr);
  // Going back closes the menu, since it is the topmost layer, and leaves the button's page in
  // place.
  navegador_.atras();
  ASSERT_TRUE(elegido->done);
  ASSERT_TRUE(elegido->value.has_value());
  EXPECT_EQ(*elegido->value, std::nullopt);
}

TEST_F(MenuDeOpciones, TraeSuPropioEstiloSinElPanelIzquierdo) {
  auto elegido = abrir();
  Gtk::Widget* fijar = fila("menu-fijar");
  Gtk::Widget* borrar = fila("menu-borrar");
  ASSERT_NE(fijar, nullptr);
  ASSERT_NE(borrar, nullptr);
  EXPECT_TRUE(borrar->get_style_context()->has_class("destructiva"));
  const Gtk::Border relleno = fijar->get_style_context()->get_padding(fijar->get_style_context()->get_state());
  // These paddings are read with no other sheet installed by the fixture, so they show that the
  // menu brings its own.
  EXPECT_EQ(relleno.get_left(), 12);
  EXPECT_EQ(relleno.get_top(), 8);
  navegador_.atras();
}

}  // namespace
}  // namespace zavilo
