/*
 * Drives the image crop view with synthetic clicks and drags in a real window, and checks which
 * buttons can be used and what adjustment comes out. The fixture opens the view on a plain 400 by
 * 300 image and stores what its two callbacks deliver. A test then acts on widgets found by name
 * and reads the view, the stored results or a screen capture. The view has to be opened first,
 * because the lookups go through the pointer set there.
 */
#include "features/workspace/presentation/widgets/dialogs/recortar_imagen_view.h"

#include <gtest/gtest.h>

#include "unit/media_edicion/pixeles.h"
#include "widget_support/arnes.h"
#include "widgets/dialogos_de_media/captura.h"
#include "widgets/dialogos_de_media/eventos_de_puntero.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class Recorte : public t::ConGtk, public ::testing::Test {
 public:
  // Waits for the photo and a drawing pass, because tests read the on-screen rectangle and aim the
  // pointer by it.
  RecortarImagenView& abrir(AjusteDeImagen ajuste = AjusteDeImagen::inicial(400, 300)) {
    vista_ = Gtk::make_managed<RecortarImagenView>(
        t::lisa(400, 300, 0x3366ccff), ajuste, [this](AjusteDeImagen a) { listo_.push_back(a); },
        [this] { ++cancelados_; });
    ventana_.mostrar(*vista_);
    EXPECT_TRUE(t::esperarHasta([this] { return vista_->tieneFoto(); }));
    t::dejarDibujar();
    return *vista_;
  }
  Gtk::Widget& w(const char* nombre) { return *t::buscar(*vista_, nombre); }
  bool activo(const char* nombre) { return w(nombre).get_sensitive(); }

  t::VentanaDePrueba ventana_{800, 700};
  RecortarImagenView* vista_ = nullptr;
  std::vector<AjusteDeImagen> listo_;
  int cancelados_ = 0;
};

TEST_F(Recorte, ResetAndDoneFollowTheTurns) {
  auto& v = abrir();
  EXPECT_FALSE(activo("recorte-restablecer"));
  EXPECT_FALSE(activo("recorte-listo"));
  EXPECT_EQ(w("recorte-listo").get_tooltip_text(), "Sin cambios para guardar");
  t::clic(w("recorte-girar"));
  EXPECT_TRUE(activo("recorte-restablecer"));
  EXPECT_TRUE(activo("recorte-listo"));
  EXPECT_EQ(w("recorte-listo").get_tooltip_text(), "Guardar recorte");
  // Three more clicks make four quarter turns in all, so the image is upright again and counts as
  // unchanged.
  for (int i = 0; i < 3; ++i) t::clic(w("recorte-girar"));
  EXPECT_FALSE(activo("recorte-restablecer"));
  EXPECT_FALSE(activo("recorte-listo"));
  EXPECT_TRUE(v.ajuste().sinCambios());
  t::clic(w("recorte-cancelar"));
  EXPECT_EQ(cancelados_, 1);
}

TEST_F(Recorte, ReopenedOnAnAppliedCropResetsButHasNothingToSave) {
  // Reset compares with the untouched image and Done with the adjustment the view was opened on,
  // so an applied crop enables only the first.
  abrir(AjusteDeImagen::inicial(400, 300).conRecorte({50, 50, 300, 250}));
  EXPECT_TRUE(activo("recorte-restablecer"));
  EXPECT_FALSE(activo("recorte-listo"));
  t::clic(w("recorte-restablecer"));
  t::clic(w("recorte-listo"));
  ASSERT_EQ(listo_.size(), 1u);
  EXPECT_TRUE(listo_[0].sinCambios());
}

TEST_F(Recorte, DraggingTheLeftEdgeMovesTheCrop) {
  auto& v = abrir();
  const Bordes r = v.rectEnPantalla();
  const double y = (r.arriba + r.abajo) / 2;
  // The press lands 2 pixels inside the edge, close enough to grab it, and the edge should move by
  // the 100 pixels travelled.
  t::arrastrar(w("recorte-lienzo"), {r.izquierda + 2, y}, {r.izquierda + 102, y});
  // Screen pixels per image pixel: an image shown 600 wide gives 1.5, and the 100 pixel drag then
  // cuts about 66.7 from it.
  const double escala = r.ancho() / 400;
  EXPECT_NEAR(v.ajuste().recorte().izquierda, 100 / escala, 0.5);
  EXPECT_NEAR(v.ajuste().recorte().derecha, 400, 1e-9);
  EXPECT_TRUE(activo("recorte-listo"));
  {
    // What was cut off is dimmed; what stays shows as it is.
    w("recorte-lienzo").queue_draw();
    t::dejarDibujar();
    t::Captura captura(*vista_, "recorte");
    ASSERT_TRUE(captura.valida());
    int x0 = 0, x1 = 0, yy = 0;
    // The rectangle dates from before the drag: 50 pixels in from its left lies within the 100 now
    // cut off, 50 in from its right is still kept.
    w("recorte-lienzo").translate_coordinates(*vista_, static_cast<int>(r.izquierda + 50), static_cast<int>(y), x0, yy);
    w("recorte-lienzo").translate_coordinates(*vista_, static_cast<int>(r.derecha - 50), static_cast<int>(y), x1, yy);
    EXPECT_EQ(captura.pixel(x1, yy), (std::array<int, 3>{0x33, 0x66, 0xcc}));
    EXPECT_LT(captura.pixel(x0, yy)[2], 0x80);
  }
  // A press outside the crop and away from its handles moves nothing.
  const AjusteDeImagen antes = v.ajuste();
  t::arrastrar(w("recorte-lienzo"), {2, 2}, {60, 60});
  EXPECT_TRUE(v.ajuste().mismoQue(antes));
}

TEST_F(Recorte, TheWheelStraightensAndLevels) {
  auto& v = abrir();
  auto& rueda = w("recorte-ruleta");
  EXPECT_EQ(t::nombreAccesible(rueda), "Enderezar");
  // Dragging 57.6 pixels to the left gives 10, so one unit takes 5.76 pixels.
  t::arrastrar(rueda, {200, 50}, {200 - 57.6, 50});
  EXPECT_NEAR(v.ajuste().fino(), 10, 0.01);
  t::evento(rueda, GDK_2BUTTON_PRESS, 200, 50);
  EXPECT_EQ(v.ajuste().fino(), 0);
}

}  // namespace
}  // namespace zavilo
