#include "features/workspace/presentation/widgets/dialogs/enviar_imagen_dialog.h"

#include <gdk/gdkkeysyms.h>

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "support/task_outcome.h"
#include "unit/media_edicion/pixeles.h"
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
    ConfirmarLargo confirmar = [this, largoAceptado](const Gtk::Widget&, std::string texto,
                                                     std::function<void()> onBorrar) -> Task<std::optional<std::string>> {
      confirmados_.push_back(texto);
      if (largoAceptado) co_return texto;
      onBorrar();
      co_return std::nullopt;
    };
    resultado_ = t::watch(mostrarEnviarImagen(navegador_, foto_, std::move(pie), std::move(confirmar)));
    ASSERT_TRUE(t::esperarHasta([this] { return dialogo() != nullptr; }));
    ASSERT_TRUE(t::esperarVisible(*dialogo()));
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

  const std::vector<std::uint8_t> foto_ = t::lisa(400, 300, 0x3366ccff, "jpeg");
  t::VentanaDePrueba ventana_{900, 700};
  Navegador navegador_;
  std::shared_ptr<t::Outcome<std::optional<ImagenAEnviar>>> resultado_;
  std::vector<std::string> confirmados_;
};

TEST_F(EnviarImagen, EnterSendsTheUntouchedPhotoWithTheTrimmedCaption) {
  abrir("  hola  ");
  EXPECT_TRUE(t::esperarHasta([this] { return campo().is_focus(); }));
  EXPECT_EQ(t::interactivosSinNombre(*dialogo()), std::vector<std::string>{});
  t::tecla(campo(), GDK_KEY_Return);
  ASSERT_TRUE(t::esperarHasta([this] { return cerrado(); }));
  ASSERT_TRUE(resultado_->value && *resultado_->value);
  const ImagenAEnviar& r = **resultado_->value;
  EXPECT_EQ(r.bytes, foto_);
  EXPECT_EQ(r.texto, "hola");
  EXPECT_FALSE(r.editada);
}

TEST_F(EnviarImagen, ShiftEnterStartsANewLine) {
  abrir("uno");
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
  EXPECT_FALSE(*resultado_->value);
}

TEST_F(EnviarImagen, EscLeavesTheCropViewFirstThenClosesTheDialog) {
  abrir();
  abrirRecorte();
  t::clic(*w("recorte-girar"));
  ASSERT_TRUE(w("recorte-listo")->get_sensitive());
  t::tecla(*w("recorte-girar"), GDK_KEY_Escape);
  ASSERT_TRUE(t::esperarHasta([this] { return w("enviar-imagen-vista") != nullptr; }));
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
  ASSERT_TRUE(t::esperarHasta([this] { return dialogo()->edicion().editada() && !dialogo()->edicion().ocupado(); }));
  ASSERT_TRUE(t::esperarCuadro(*dialogo()));
  t::Captura captura(*dialogo(), "enviar-imagen");
  EXPECT_TRUE(captura.valida());
  t::clic(*w("enviar-imagen-enviar"));
  ASSERT_TRUE(t::esperarHasta([this] { return cerrado(); }));
  const ImagenAEnviar& r = **resultado_->value;
  EXPECT_TRUE(r.editada);
  t::Decodificada png(r.bytes);
  EXPECT_EQ(png.ancho(), 300);
  EXPECT_EQ(png.alto(), 400);
}

TEST_F(EnviarImagen, EmptyingATooLongCaptionKeepsTheDialogOpen) {
  std::string largo;
  while (utf16::length(largo) < 8001) largo += "palabra ";
  abrir(largo, false);
  t::clic(*w("enviar-imagen-enviar"));
  t::dejarDibujar();
  ASSERT_EQ(confirmados_.size(), 1u);
  EXPECT_GT(utf16::length(confirmados_[0]), 8000u);
  EXPECT_FALSE(cerrado());
  EXPECT_EQ(dialogo()->pie(), "");
}

}  // namespace
}  // namespace zavilo
