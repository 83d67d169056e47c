// The slot that shows one widget and keeps the others aside in it: the one
// kept aside stays realized and out of the children screen readers list,
// is never mapped whatever its owner does to it, comes back as it was, and
// goes with the slot.

#include "core/widgets/ranura_con_apartados.h"

#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace zavilo {
namespace {

class RanuraConApartadosTest : public zavilo::testing::ConGtk, public ::testing::Test {
 protected:
  RanuraConApartadosTest() {
    caja_.pack_start(ranura_, Gtk::PACK_EXPAND_WIDGET);
    ranura_.show();
    ventana_.mostrar(caja_);
  }
  int hijosAccesibles() { return atk_object_get_n_accessible_children(ranura_.get_accessible()->gobj()); }

  Gtk::Box& caja_ = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  RanuraConApartados& ranura_ = *Gtk::make_managed<RanuraConApartados>();
  Gtk::Button& primero_ = *Gtk::make_managed<Gtk::Button>("Primero");
  Gtk::Label& segundo_ = *Gtk::make_managed<Gtk::Label>("Segundo");
  zavilo::testing::VentanaDePrueba ventana_{300, 200};
};

TEST_F(RanuraConApartadosTest, ElApartadoSigueRealizadoFueraDeLosHijosYVuelveComoEstaba) {
  ranura_.mostrar(primero_);
  ASSERT_TRUE(zavilo::testing::esperarVisible(primero_));
  EXPECT_EQ(primero_.get_allocated_width(), 300) << "the one shown fills the slot";
  EXPECT_EQ(hijosAccesibles(), 1);

  ranura_.mostrar(segundo_);
  ASSERT_TRUE(zavilo::testing::esperarVisible(segundo_));
  EXPECT_TRUE(ranura_.apartado(primero_));
  EXPECT_FALSE(primero_.get_mapped());
  EXPECT_TRUE(primero_.get_realized()) << "aside, it keeps its windows and style";
  EXPECT_EQ(ranura_.get_children(), std::vector<Gtk::Widget*>{&segundo_});
  EXPECT_EQ(hijosAccesibles(), 1) << "screen readers find the one shown only";
  // Its owner showing it again does not put it on screen.
  primero_.show();
  zavilo::testing::dejarDibujar();
  EXPECT_FALSE(primero_.get_mapped());

  ranura_.mostrar(primero_);
  ASSERT_TRUE(zavilo::testing::esperarVisible(primero_));
  EXPECT_TRUE(ranura_.apartado(segundo_));
  EXPECT_EQ(ranura_.mostrado(), &primero_);
  ranura_.apartar();
  zavilo::testing::dejarDibujar();
  EXPECT_EQ(ranura_.mostrado(), nullptr);
  EXPECT_TRUE(ranura_.get_children().empty());
  EXPECT_EQ(hijosAccesibles(), 0);
}

TEST_F(RanuraConApartadosTest, SacadoOApartadoSeVaConLaRanura) {
  // Cleared when each widget is finalized.
  gpointer primero = primero_.gobj(), segundo = segundo_.gobj();
  g_object_add_weak_pointer(G_OBJECT(primero), &primero);
  g_object_add_weak_pointer(G_OBJECT(segundo), &segundo);
  ranura_.mostrar(primero_);
  ranura_.mostrar(segundo_);
  // Taken out, a widget kept aside is its caller's again.
  auto& tercero = *Gtk::make_managed<Gtk::Label>("Tercero");
  ranura_.mostrar(tercero);
  ranura_.remove(segundo_);
  EXPECT_NE(segundo, nullptr);
  EXPECT_EQ(segundo_.get_parent(), nullptr);
  EXPECT_TRUE(segundo_.get_child_visible());
  delete &segundo_;
  EXPECT_EQ(segundo, nullptr);
  caja_.remove(ranura_);
  delete &ranura_;
  EXPECT_EQ(primero, nullptr) << "the one kept aside went with the slot";
}

}  // namespace
}  // namespace zavilo
