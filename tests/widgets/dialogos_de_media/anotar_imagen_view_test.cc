/*
 * Drives the image annotation view as a user would, with clicks, drags and keys on a real window,
 * and checks the marks its editor holds and the pixels it draws. Each test opens the view over a
 * plain white image; saving, cancelling and asking for text come back through callbacks that the
 * fixture records. Drags start from the centre of the canvas, so positions hold at any window
 * size. Tests that look at layout or pixels first wait for a frame.
 */
#include "features/workspace/presentation/widgets/dialogs/anotar_imagen_view.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "unit/media_edicion/pixeles.h"
#include "widget_support/arnes.h"
#include "widgets/dialogos_de_media/captura.h"
#include "widgets/dialogos_de_media/eventos_de_puntero.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class Marcas : public t::ConGtk, public ::testing::Test {
 public:
  // May be called more than once in a test: the new window replaces the old one and its view, so
  // references from an earlier call must not be used afterwards. What the callbacks recorded
  // stays.
  AnotarImagenView& abrir(int ancho = 900) {
    ventana_ = std::make_unique<t::VentanaDePrueba>(ancho, 700);
    AnotarImagenView::Opciones o;
    o.bytes = t::lisa(400, 300, 0xffffffff);  // white, so red marks show
    o.tamano = {400, 300};
    o.onGuardar = [this](std::vector<Anotacion> m) { guardadas_ = std::move(m); };
    o.onCancelar = [this] { ++cancelados_; };
    o.pedirTexto = [this](Gtk::Widget&, std::string inicial) -> Task<std::optional<std::string>> {
      pedidos_.push_back(inicial);
      // The answer is read when the view asks, so a test sets it before clicking; left unset, it
      // is an empty optional.
      co_return respuesta_;
    };
    vista_ = Gtk::make_managed<AnotarImagenView>(std::move(o));
    ventana_->mostrar(*vista_);
    // The photo is not there at once, and the canvas needs it before it can be measured or drawn
    // on.
    EXPECT_TRUE(t::esperarHasta([this] { return vista_->tieneFoto(); }));
    t::dejarDibujar();
    return *vista_;
  }
  Gtk::Widget& w(const char* nombre) {
    Gtk::Widget* x = t::buscar(*vista_, nombre);
    EXPECT_TRUE(x) << nombre;
    return *x;
  }
  Gtk::Widget& lienzo() { return w("marca-lienzo"); }
  // Waits for the canvas' next frame, so what changed is laid out and drawn.
  bool esperarCuadro() {
    bool dibujado = false;
    auto c = lienzo().signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
      dibujado = true;
      return false;
    }, false);  // before the canvas' own handler, which ends the emission
    // Asks for a draw even when nothing has changed, as otherwise the wait might never end. The
    // handler refers to a local variable, so it is disconnected before returning.
    lienzo().queue_draw();
    const bool listo = t::esperarHasta([&] { return dibujado; });
    c.disconnect();
    return listo;
  }
  // A drag across the canvas' middle, well past the drag threshold.
  void trazar() {
    const double cx = lienzo().get_allocated_width() / 2.0, cy = lienzo().get_allocated_height() / 2.0;
    // With the rectangle tool this gives a shape of 200 by 40 whose left and right edges have
    // their middle at cy + 20.
    t::arrastrar(lienzo(), {cx - 100, cy}, {cx + 100, cy + 40});
  }

  std::unique_ptr<t::VentanaDePrueba> ventana_;
  AnotarImagenView* vista_ = nullptr;
  std::optional<std::vector<Anotacion>> guardadas_;
  int cancelados_ = 0;
  std::vector<std::string> pedidos_;
  std::optional<std::string> respuesta_;
};

TEST_F(Marcas, UndoAndRedoButtonsFollowTheHistory) {
  auto& v = abrir();
  EXPECT_FALSE(w("marca-deshacer").get_sensitive());
  EXPECT_FALSE(w("marca-rehacer").get_sensitive());
  trazar();
  ASSERT_EQ(v.editor().marcas().size(), 1u);
  EXPECT_TRUE(w("marca-deshacer").get_sensitive());
  t::clic(w("marca-deshacer"));
  EXPECT_TRUE(v.editor().marcas().empty());
  EXPECT_TRUE(w("marca-rehacer").get_sensitive());
  t::clic(w("marca-rehacer"));
  EXPECT_EQ(v.editor().marcas().size(), 1u);
  // Undoing fills the redo side again, so the next stroke has something to clear.
  t::clic(w("marca-deshacer"));
  trazar();  // a new change after an undo leaves nothing to redo
  EXPECT_FALSE(w("marca-rehacer").get_sensitive());
}

TEST_F(Marcas, KeysUndoRedoAndDelete) {
  struct Caso {
    const char* nombre;
    unsigned tecla, modificadores;
    // How many marks are left after the key. Each row starts from the state of the one before:
    // from one mark, the counts go 0, 1, 0, 1 and 1.
    std::size_t quedan;
  } casos[] = {
      {"Ctrl+Z undoes", GDK_KEY_z, GDK_CONTROL_MASK, 0},
      {"Ctrl+Shift+Z redoes", GDK_KEY_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK, 1},
      {"Ctrl+Z again", GDK_KEY_z, GDK_CONTROL_MASK, 0},
      {"Ctrl+Y redoes", GDK_KEY_y, GDK_CONTROL_MASK, 1},
      {"Delete without a selection does nothing", GDK_KEY_Delete, 0, 1},
  };
  auto& v = abrir();
  trazar();
  for (const auto& c : casos) {
    t::tecla(v, c.tecla, c.modificadores);
    EXPECT_EQ(v.editor().marcas().size(), c.quedan) << c.nombre;
  }
}

TEST_F(Marcas, ToolsPaletteAndHint) {
  auto& v = abrir();
  auto texto = [&] { return t::buscarComo<Gtk::Label>(*vista_, "marca-pista")->get_text(); };
  EXPECT_EQ(texto(), "Arrastrá para dibujar.");
  t::clic(w("marca-rectangulo"));
  EXPECT_EQ(v.editor().herramienta(), HerramientaMarca::rectangulo);
  EXPECT_EQ(texto(), "Arrastrá para dibujar la figura. Agarrala del borde para moverla, o de una esquina para agrandarla.");
  // The first colour of the palette is in use until another is picked.
  EXPECT_EQ(v.editor().colorActual(), v.paleta()[0]);
  t::clic(w("marca-color-3"));
  EXPECT_EQ(v.editor().colorActual(), v.paleta()[3]);
  // Widget names count from 0 and spoken names from 1, so "marca-color-7" is read out as "Color
  // 8".
  EXPECT_EQ(t::nombreAccesible(w("marca-color-7")), "Color 8");
  trazar();
  ASSERT_EQ(v.editor().marcas().size(), 1u);
  // The mark keeps the colour that was current when it was drawn.
  EXPECT_EQ(colorDe(v.editor().marcas()[0]), v.paleta()[3]);
  EXPECT_EQ(t::interactivosSinNombre(*vista_), std::vector<std::string>{});
}

TEST_F(Marcas, TextToolAsksAndPlacesTheTrimmedText) {
  auto& v = abrir();
  t::clic(w("marca-texto"));
  respuesta_ = "  Mirá  ";
  t::clic(lienzo());
  // Asked once, and with an empty starting text because the mark is new.
  ASSERT_EQ(pedidos_, std::vector<std::string>{""});
  ASSERT_EQ(v.editor().marcas().size(), 1u);
  EXPECT_EQ(std::get<TextoAnotado>(v.editor().marcas()[0]).texto, "Mirá");
}

TEST_F(Marcas, SaveHandsOverTheMarksAndCancelLeaves) {
  abrir();
  t::clic(w("marca-listo"));
  // The optional tells a save with no marks, which hands over an empty list, from no save at all.
  ASSERT_TRUE(guardadas_);
  EXPECT_TRUE(guardadas_->empty());
  trazar();
  t::clic(w("marca-listo"));
  // Saving leaves the view open and usable: the second save replaces the first list with the one
  // mark drawn since.
  EXPECT_EQ(guardadas_->size(), 1u);
  t::clic(w("marca-cancelar"));
  EXPECT_EQ(cancelados_, 1);
}

TEST_F(Marcas, DrawsTheMarksAndFramesTheSelectedShape) {
  auto& v = abrir();
  t::clic(w("marca-rectangulo"));
  trazar();
  const double cx = lienzo().get_allocated_width() / 2.0, cy = lienzo().get_allocated_height() / 2.0;
  t::clicEn(lienzo(), cx - 100, cy + 20);  // on its left edge: selects it
  ASSERT_EQ(v.editor().elegida(), std::optional<std::size_t>(0));
  t::clic(w("marca-texto"));
  respuesta_ = "Hola";
  // Well above the rectangle, whose top edge is at cy, so the click lands on free canvas.
  t::clicEn(lienzo(), cx - 60, cy - 120);
  t::dejarDibujar();
  ASSERT_TRUE(esperarCuadro());
  t::Captura captura(*vista_, "marcas");
  ASSERT_TRUE(captura.valida());
  int x = 0, y = 0;
  // The capture is of the whole view, so the middle of the right edge is converted from canvas to
  // view coordinates.
  lienzo().translate_coordinates(v, static_cast<int>(cx + 100), static_cast<int>(cy + 20), x, y);
  const auto borde = captura.pixel(x, y);
  EXPECT_GT(borde[0], 200) << "the red outline";
  // White paper would also pass the test on red, having all channels at 255; the low green is what
  // proves the outline.
  EXPECT_LT(borde[1], 120);
}

// Wide, save is the accent button with its check alone; narrow, it also says
// its name. Either way the check shows.
TEST_F(Marcas, SaveShowsItsCheckInEitherRow) {
  for (int ancho : {900, 420}) {
    SCOPED_TRACE(ancho);
    auto& v = abrir(ancho);
    // The view settles its layout after being shown. The expected form comes from its own limit,
    // so the test follows if that width changes.
    EXPECT_TRUE(t::esperarHasta([&] { return v.enDosFilas() == (ancho < AnotarImagenView::kAnchoDeUnaFila); }));
    ASSERT_TRUE(esperarCuadro());
    auto& listo = dynamic_cast<Gtk::Button&>(w("marca-listo"));
    ASSERT_NE(listo.get_image(), nullptr);
    EXPECT_TRUE(listo.get_image()->get_mapped());
    // A mapped image could still be squeezed to nothing, so its width is checked too.
    EXPECT_GE(listo.get_image()->get_allocated_width(), 16);
  }
}

TEST_F(Marcas, NarrowWindowPutsToolsOnASecondRowAndNamesSave) {
  auto& v = abrir(420);
  EXPECT_TRUE(t::esperarHasta([&] { return v.enDosFilas(); }));
  ASSERT_TRUE(t::esperarVisible(w("marca-lapiz")));
  ASSERT_TRUE(esperarCuadro());
  auto& listo = dynamic_cast<Gtk::Button&>(w("marca-listo"));
  EXPECT_EQ(listo.get_label(), "Guardar");
  int xLapiz = 0, yLapiz = 0, xListo = 0, yListo = 0;
  w("marca-lapiz").translate_coordinates(v, 0, 0, xLapiz, yLapiz);
  listo.translate_coordinates(v, 0, 0, xListo, yListo);
  // The pencil must start at or below the bottom of the save button: with save at y 8 and 34 high,
  // 42 is the first value that passes, being greater than 41.
  EXPECT_GT(yLapiz, yListo + listo.get_allocated_height() - 1);
}

}  // namespace
}  // namespace zavilo
