/*
 * Measures a multi-line field inside a 640-wide limiter in a 900-wide window. altoCon() fills the
 * field with a number of lines and returns the height it was allocated, which the test compares
 * across line counts.
 */
#include "core/widgets/campo_de_varias_lineas.h"

#include <gtest/gtest.h>

#include "core/widgets/ancho_limitado.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class Campo : public t::ConGtk, public ::testing::Test {
 public:
  Campo() {
    limite_->add(*campo_);
    // With the default fill, the limiter would be stretched to the window's height whatever the
    // text.
    limite_->set_valign(Gtk::ALIGN_START);
    limite_->show_all();
    ventana_.mostrar(*limite_);
  }
  int altoCon(int lineas) {
    std::string texto = "linea";
    // Starts at 1 because the first line is already there: 3 gives "linea\nlinea\nlinea".
    for (int i = 1; i < lineas; ++i) texto += "\nlinea";
    campo_->ponerTexto(texto);
    // Two frames: a busy machine may paint one laid out before the change.
    t::esperarCuadro(*campo_);
    t::esperarCuadro(*campo_);
    return campo_->get_allocated_height();
  }

  t::VentanaDePrueba ventana_{900, 400};
  AnchoLimitado* limite_ = Gtk::make_managed<AnchoLimitado>(640);
  CampoDeVariasLineas* campo_ = Gtk::make_managed<CampoDeVariasLineas>("Agregá un comentario", 1, 5);
};

TEST_F(Campo, GrowsWithItsLinesUpToItsMostAndStaysCentredWithinItsWidth) {
  const int una = altoCon(1), tres = altoCon(3), cinco = altoCon(5), diez = altoCon(10);
  EXPECT_LT(una, tres);
  EXPECT_LT(tres, cinco);
  EXPECT_EQ(diez, cinco);
  EXPECT_EQ(campo_->get_allocated_width(), 640);
  // Centred means (900 - 640) / 2 = 130 on each side.
  EXPECT_EQ(campo_->get_allocation().get_x(), (900 - 640) / 2);
  EXPECT_EQ(campo_->texto().substr(0, 11), "linea\nlinea");
}

}  // namespace
}  // namespace zavilo
