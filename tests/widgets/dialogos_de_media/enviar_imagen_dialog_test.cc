/*
 * Drives the send-image dialog through its buttons and keys and checks the ImagenAEnviar it
 * answers, or that it answers nothing. Each test may replace foto_, then calls abrir(), which
 * shows the dialog on the navigator, waits until the photo is read or refused, and leaves the
 * pending answer in resultado_. The crop and mark views open inside the same dialog and change its
 * edicion(), whose work finishes later, so tests wait for it to be idle before sending. Finished
 * pictures are checked by decoding the answered bytes, and intermediate ones by reading colours
 * from a capture of the screen.
 */
#include "features/workspace/presentation/widgets/dialogs/enviar_imagen_dialog.h"

#include <gdk/gdkkeysyms.h>

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "support/task_outcome.h"
#include "features/workspace/presentation/widgets/dialogs/anotar_imagen_view.h"
#include "features/workspace/presentation/widgets/dialogs/recortar_imagen_view.h"
#include "unit/media/imagenes_de_prueba.h"
#include "unit/media_edicion/pixeles.h"
#include "widgets/dialogos_de_media/eventos_de_puntero.h"
#include "widget_support/arnes.h"
#include "widgets/dialogos_de_media/captura.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class EnviarImagen : public t::ConGtk, public ::testing::Test {
 public:
  EnviarImagen() {
    navegador_.ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
    ventana_.mostrar(navegador_);
  }

  // Opens the dialog the way the chat does; `respuesta` is what the length
  // check answers (none: it asked, and the user emptied the field).
  void abrir(std::string pie = "", bool largoAceptado = true) {
    // Stands in for the length check: it notes the text it was asked about, then either passes it
    // unchanged or calls onBorrar and answers nothing, as when the user empties the field.
    ConfirmarLargo confirmar = [this, largoAceptado](const Gtk::Widget&, std::string texto,
                                                     std::function<void()> onBorrar) -> Task<std::optional<std::string>> {
      confirmados_.push_back(texto);
      if (largoAceptado) co_return texto;
      // The field is emptied before the coroutine ends, so the dialog's caption is already blank
      // when it gets the empty answer.
      onBorrar();
      co_return std::nullopt;
    };
    resultado_ = t::watch(mostrarEnviarImagen(navegador_, foto_, std::move(pie), std::move(confirmar)));
    ASSERT_TRUE(t::esperarHasta([this] { return dialogo() != nullptr; }));
    ASSERT_TRUE(t::esperarVisible(*dialogo()));
    // The photo has been read (or found unreadable) before anything is pressed.
    ASSERT_TRUE(t::esperarHasta([this] { return dialogo()->edicion().legible() || dialogo()->edicion().error(); }));
    t::dejarDibujar();
  }
  EnviarImagenDialog* dialogo() { return t::buscarComo<EnviarImagenDialog>(navegador_, "enviar-imagen"); }
  void abrirRecorte() {
    t::clic(*w("enviar-imagen-recortar"));
    ASSERT_TRUE(t::esperarHasta([this] { return w("recorte-girar") != nullptr; }));
    ASSERT_TRUE(t::esperarVisible(*w("recorte-girar")));
  }
  Gtk::Widget* w(const char* nombre) { return t::buscar(navegador_, nombre); }
  Gtk::TextView& campo() { return static_cast<CampoDeVariasLineas*>(w("enviar-imagen-pie"))->vista(); }
  bool cerrado() { return resultado_->done; }

  std::vector<std::uint8_t> foto_ = t::lisa(400, 300, 0x3366ccff, "jpeg");
  t::VentanaDePrueba ventana_{900, 700};
  Navegador navegador_;
  std::shared_ptr<t::Outcome<std::optional<ImagenAEnviar>>> resultado_;
  std::vector<std::string> confirmados_;
};

TEST_F(EnviarImagen, EnterSendsTheUntouchedPhotoWithTheTrimmedCaption) {
  abrir("  hola  ");
  // The key below is meant for the caption, so the test first waits for the dialog to give it the
  // focus.
  EXPECT_TRUE(t::esperarHasta([this] { return campo().is_focus(); }));
  EXPECT_EQ(t::interactivosSinNombre(*dialogo()), std::vector<std::string>{});
  t::tecla(campo(), GDK_KEY_Return);
  ASSERT_TRUE(t::esperarHasta([this] { return cerrado(); }));
  ASSERT_TRUE(resultado_->value && *resultado_->value);
  const ImagenAEnviar& r = **resultado_->value;
  // With no edit made, the answer must hold the very bytes that came in; a picture encoded again
  // would not match.
  EXPECT_EQ(r.bytes, foto_);
  EXPECT_EQ(r.texto, "hola");
  EXPECT_FALSE(r.editada);
}

TEST_F(EnviarImagen, ShiftEnterStartsANewLine) {
  abrir("uno");
  // The new line goes in at the cursor, so it is moved to the end to get "uno\n" and not a break
  // before or inside the word.
  campo().get_buffer()->place_cursor(campo().get_buffer()->end());
  t::tecla(campo(), GDK_KEY_Return, GDK_SHIFT_MASK);
  t::dejarDibujar();
  EXPECT_FALSE(cerrado());
  EXPECT_EQ(dialogo()->pie(), "uno\n");
}

TEST_F(EnviarImagen, CancelAnswersNothing) {
  abrir();
  t::clic(*w("enviar-imagen-cerrar"));
  ASSERT_TRUE(t::esperarHasta([this] { return cerrado(); }));
  // The first dereference opens the task's result, the second level is the dialog's answer:
  // finished, but with no image.
  EXPECT_FALSE(*resultado_->value);
}

TEST_F(EnviarImagen, EscLeavesTheCropViewFirstThenClosesTheDialog) {
  abrir();
  abrirRecorte();
  // Gives the crop view an unsaved turn, shown by its accept button becoming sensitive, so that
  // Esc has something to discard.
  t::clic(*w("recorte-girar"));
  ASSERT_TRUE(w("recorte-listo")->get_sensitive());
  t::tecla(*w("recorte-girar"), GDK_KEY_Escape);
  ASSERT_TRUE(t::esperarHasta([this] { return w("enviar-imagen-vista") != nullptr; }));
  // The first Esc only goes back to the main view: the answer is still pending and the turn was
  // not applied. The second Esc, sent to the caption, ends the dialog.
  EXPECT_FALSE(cerrado());
  EXPECT_FALSE(dialogo()->edicion().editada());
  t::tecla(campo(), GDK_KEY_Escape);
  ASSERT_TRUE(t::esperarHasta([this] { return cerrado(); }));
  EXPECT_FALSE(*resultado_->value);
}

TEST_F(EnviarImagen, AQuarterTurnSendsTheTurnedPhotoAsEdited) {
  abrir();
  abrirRecorte();
  t::clic(*w("recorte-girar"));
  t::clic(*w("recorte-listo"));
  // Accepting the crop starts work that ends later. Both conditions count: editada() says there is
  // a change, and ocupado() turning false says its result is ready to be sent.
  ASSERT_TRUE(t::esperarHasta([this] { return dialogo()->edicion().editada() && !dialogo()->edicion().ocupado(); }));
  ASSERT_TRUE(t::esperarCuadro(*dialogo()));
  t::Captura captura(*dialogo(), "enviar-imagen");
  EXPECT_TRUE(captura.valida());
  t::clic(*w("enviar-imagen-enviar"));
  ASSERT_TRUE(t::esperarHasta([this] { return cerrado(); }));
  const ImagenAEnviar& r = **resultado_->value;
  EXPECT_TRUE(r.editada);
  t::Decodificada png(r.bytes);
  // The 400 x 300 photo has its sides swapped by the quarter turn, so 300 x 400 shows that the
  // sent bytes were turned and not just the view.
  EXPECT_EQ(png.ancho(), 300);
  EXPECT_EQ(png.alto(), 400);
}

// The colour of the photo on screen at a point of `vista`'s canvas, by name.
std::string colorEn(Gtk::Widget& raiz, Gtk::Widget& vista, double x, double y) {
  t::Captura captura(raiz, "enviar-imagen-color");
  if (!captura.valida()) return "sin captura";
  int rx = 0, ry = 0;
  // The capture covers all of `raiz`, so a point given in the canvas' own coordinates must be
  // moved to that origin before its pixel is read.
  vista.translate_coordinates(raiz, static_cast<int>(x), static_cast<int>(y), rx, ry);
  const auto p = captura.pixel(rx, ry);
  return t::nombreDelColor(p[0], p[1], p[2]);
}

// A phone photo taken sideways (stored red, blue over green, yellow; shown
// green, red over yellow, blue) is cropped and marked as it shows, and one
// turn to the left sends it as it was then shown.
TEST_F(EnviarImagen, ASidewaysPhotoIsEditedAndSentAsItShows) {
  foto_ = t::fotoConOrientacion(6);
  abrir();
  abrirRecorte();
  auto* recorte = t::buscarComo<RecortarImagenView>(navegador_, "recorte-vista");
  ASSERT_TRUE(t::esperarHasta([&] { return recorte->tieneFoto(); }));
  ASSERT_TRUE(t::esperarCuadro(*recorte));
  {
    const Bordes r = recorte->rectEnPantalla();
    EXPECT_GT(r.alto(), r.ancho()) << "the crop frames the photo upright";
    auto& lienzo = *w("recorte-lienzo");
    // One and three quarters of the way across, like the heights used below, fall in the middle of
    // each colour block, away from the edges where blocks meet. For a frame 200 wide starting at
    // 100, that is 150 and 250.
    const double izquierda = r.izquierda + r.ancho() / 4, derecha = r.izquierda + 3 * r.ancho() / 4;
    EXPECT_EQ(colorEn(*dialogo(), lienzo, izquierda, r.arriba + r.alto() / 4), "verde");
    EXPECT_EQ(colorEn(*dialogo(), lienzo, derecha, r.arriba + r.alto() / 4), "rojo");
    EXPECT_EQ(colorEn(*dialogo(), lienzo, izquierda, r.arriba + 3 * r.alto() / 4), "amarillo");
  }
  // Turning left makes the top row, green and red, the left column from bottom to top: the photo
  // then reads red, blue over green, yellow, which is the order expected at the end.
  t::clic(*w("recorte-girar"));
  t::clic(*w("recorte-listo"));
  ASSERT_TRUE(t::esperarHasta([this] { return dialogo()->edicion().editada() && !dialogo()->edicion().ocupado(); }));

  t::clic(*w("enviar-imagen-marcar"));
  ASSERT_TRUE(t::esperarHasta([this] { return w("marca-lienzo") != nullptr; }));
  auto* marcas = t::buscarComo<AnotarImagenView>(navegador_, "marca-vista");
  ASSERT_TRUE(t::esperarHasta([&] { return marcas->tieneFoto(); }));
  ASSERT_TRUE(t::esperarCuadro(*marcas));
  auto& lienzo = *w("marca-lienzo");
  const double ancho = lienzo.get_allocated_width(), alto = lienzo.get_allocated_height();
  // The turned photo, wide: 128 x 64 fitted in the canvas.
  const double escala = std::min(ancho / 128, alto / 64);
  // In photo pixels the block centres lie 32 across and 16 down from the middle. On a 640 x 400
  // canvas the scale is min(5, 6.25) = 5, so red is looked up at (160, 120) and yellow at (480,
  // 280).
  EXPECT_EQ(colorEn(*dialogo(), lienzo, ancho / 2 - 32 * escala, alto / 2 - 16 * escala), "rojo");
  EXPECT_EQ(colorEn(*dialogo(), lienzo, ancho / 2 + 32 * escala, alto / 2 + 16 * escala), "amarillo");
  // The stroke is 80 px long and runs along the line between the upper and lower blocks, centred
  // on the photo.
  t::arrastrar(lienzo, {ancho / 2 - 40, alto / 2}, {ancho / 2 + 40, alto / 2});
  t::clic(*w("marca-listo"));
  ASSERT_TRUE(t::esperarHasta([this] { return w("enviar-imagen-vista") && !dialogo()->edicion().ocupado(); }));

  t::clic(*w("enviar-imagen-enviar"));
  ASSERT_TRUE(t::esperarHasta([this] { return cerrado(); }));
  const ImagenAEnviar& r = **resultado_->value;
  EXPECT_TRUE(r.editada);
  t::Decodificada png(r.bytes);
  // The result keeps the photo's own size, with its sides swapped, whatever size the canvas had on
  // screen.
  EXPECT_EQ(png.ancho(), 128);
  EXPECT_EQ(png.alto(), 64);
  EXPECT_EQ(t::coloresDeLosCuartos(r.bytes), (std::array<std::string, 4>{"rojo", "azul", "verde", "amarillo"}));
}

// Bytes that are no picture (none at all, here) are refused with the
// dialog's text: nothing to send, crop or mark.
TEST_F(EnviarImagen, APictureThatDoesNotDecodeCannotBeSent) {
  // Must come before abrir(), which hands foto_ to the dialog.
  foto_.clear();
  abrir();
  auto* error = t::buscarComo<Gtk::Label>(navegador_, "enviar-imagen-error");
  ASSERT_TRUE(t::esperarVisible(*error));
  EXPECT_EQ(error->get_text(), EdicionDeImagenAEnviar::kNoSePudoAbrir);
  EXPECT_FALSE(w("enviar-imagen-enviar")->get_sensitive());
  EXPECT_FALSE(w("enviar-imagen-recortar")->get_sensitive());
  EXPECT_FALSE(w("enviar-imagen-marcar")->get_sensitive());
  // Enter is a second way to send besides the button, so it is tried too; the empty confirmados_
  // shows that the length check was not even asked.
  t::tecla(campo(), GDK_KEY_Return);
  t::dejarDibujar();
  EXPECT_FALSE(cerrado());
  EXPECT_TRUE(confirmados_.empty());
}

TEST_F(EnviarImagen, EmptyingATooLongCaptionKeepsTheDialogOpen) {
  // Each "palabra " adds 8 units, so the loop stops after 1001 rounds at 8008. Without the last
  // space 8007 remain, still above the 8000 checked below.
  std::string largo;
  while (utf16::length(largo) < 8001) largo += "palabra ";
  abrir(largo, false);
  t::clic(*w("enviar-imagen-enviar"));
  t::dejarDibujar();
  ASSERT_EQ(confirmados_.size(), 1u);
  EXPECT_GT(utf16::length(confirmados_[0]), 8000u);
  EXPECT_FALSE(cerrado());
  // The refused length check called onBorrar, which clears the caption but leaves the dialog open
  // for another try.
  EXPECT_EQ(dialogo()->pie(), "");
}

}  // namespace
}  // namespace zavilo
