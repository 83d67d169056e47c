/*
 * Sends Tab and Shift+Tab through a container set up by ambitoDeFoco and checks where the window's
 * focus lands. The fixture lays that container, holding two buttons, beside a third button; each
 * key is sent through the container, and foco() asks the window for the result.
 */
#include "core/widgets/ambito_de_foco.h"

#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// A screen that holds the focus for its keys, with two controls inside, and
// a control after it.
class AmbitoDeFoco : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override {
    ambitoDeFoco(pantalla_);
    pantalla_.pack_start(primero_);
    pantalla_.pack_start(segundo_);
    fila_.pack_start(pantalla_);
    fila_.pack_start(despues_);
    fila_.show_all();
    ventana_.mostrar(fila_);
    t::activarVentana(fila_);
  }
  Gtk::Widget* foco() { return ventana_.ventana().get_focus(); }

  t::VentanaDePrueba ventana_{400, 200};
  // Managed widgets belong to the container they are packed into, so plain references are enough
  // here.
  Gtk::Box& fila_ = *Gtk::make_managed<Gtk::Box>();
  Gtk::Box& pantalla_ = *Gtk::make_managed<Gtk::Box>();
  Gtk::Button& primero_ = *Gtk::make_managed<Gtk::Button>("primero");
  Gtk::Button& segundo_ = *Gtk::make_managed<Gtk::Button>("segundo");
  Gtk::Button& despues_ = *Gtk::make_managed<Gtk::Button>("después");
};

TEST_F(AmbitoDeFoco, TieneElFocoParaSusTeclasYTabEntraEnSusControles) {
  // The container itself takes the focus first; the steps below count from there.
  pantalla_.grab_focus();
  ASSERT_TRUE(pantalla_.is_focus());
  t::tecla(pantalla_, GDK_KEY_Tab);
  EXPECT_EQ(foco(), &primero_);
  t::tecla(pantalla_, GDK_KEY_Tab);
  EXPECT_EQ(foco(), &segundo_);
  t::tecla(pantalla_, GDK_KEY_Tab);
  EXPECT_EQ(foco(), &despues_);
  t::tecla(pantalla_, GDK_KEY_Tab);
  EXPECT_EQ(foco(), &primero_) << "the scope is no stop on the way round";
  // Backwards from the first button the container is skipped too, wrapping round to despues_.
  t::tecla(pantalla_, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
  EXPECT_EQ(foco(), &despues_);
}

}  // namespace
}  // namespace zavilo
