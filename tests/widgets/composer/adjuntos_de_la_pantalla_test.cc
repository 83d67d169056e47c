// The attach menu's screen flows over the fake server on loopback: a webcam
// photo (a fake ffmpeg on PATH) to the send-image step, contacts sent one
// message each, a picture to the sticker editor, a region capture (fake
// capture tools) sent at once or its failure toast, and every dismissal
// sending nothing.
#include <gtest/gtest.h>
#include <gtkmm/button.h>

#include "compositor_fixture.h"
#include "features/multimedia/presentation/widgets/camera_live_viewer_dialog.h"
#include "features/workspace/presentation/views/adjuntos_de_la_pantalla.h"
#include "support/fake_elector_de_imagenes.h"
#include "support/programas_falsos.h"

namespace zavilo::testing {
namespace {

class AdjuntosTest : public CompositorTest {
 protected:
  AdjuntosTest() {
    elector_ = electorFalso_;
    montar("c-lucia");
    adjuntos_ = std::make_unique<AdjuntosDeLaPantalla>(*compositor_, *controller_, *compositor_);
  }

  // Starts the option's flow; `hecho` turns true when it ends.
  void atender(OpcionDeAdjuntar opcion) {
    spawn(
        [](AdjuntosDeLaPantalla& adjuntos, OpcionDeAdjuntar opcion, std::shared_ptr<bool> hecho) -> Task<> {
          co_await adjuntos.atender(opcion);
          *hecho = true;
        }(*adjuntos_, opcion, hecho_),
        "[prueba] ");
  }
  bool termino() {
    return esperar([&] { return *hecho_; });
  }

  // The types of the messages the server was sent, in order.
  std::vector<std::string> tiposEnviados() {
    std::vector<std::string> out;
    for (const Json& sobre : envios()) out.push_back(json::text(json::map(sobre, "payload"), "type"));
    return out;
  }

  // A file holding a small PNG.
  std::filesystem::path png(const std::string& nombre) {
    const auto ruta = carpeta_.path() / nombre;
    std::ofstream(ruta, std::ios::binary) << pngDePrueba();
    return ruta;
  }

  std::shared_ptr<FakeElectorDeImagenes> electorFalso_ = std::make_shared<FakeElectorDeImagenes>();
  std::unique_ptr<AdjuntosDeLaPantalla> adjuntos_;
  std::shared_ptr<bool> hecho_ = std::make_shared<bool>(false);
  ProgramasFalsos programas_;
};

// ---------------------------------------------------------------------------
// Camera

class CamaraDeAdjuntos : public AdjuntosTest {
 protected:
  // A fake encoder writing one frame, then waiting to be killed; the dialog open and live.
  CameraLiveViewerDialog& abrirCamara() {
    const auto cuadro = carpeta_.path() / "cuadro.jpg";
    Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 64, 36)->save(cuadro.string(), "jpeg");
    programas_.agregar("ffmpeg", "/bin/cat '" + cuadro.string() + "'\nexec /bin/sleep 60");
    atender(OpcionDeAdjuntar::camara);
    EXPECT_TRUE(esperarHasta([&] { return buscar(*navegador_, "camara") != nullptr; }));
    auto* dialogo = buscarComo<CameraLiveViewerDialog>(*navegador_, "camara");
    EXPECT_TRUE(esperarHasta([&] { return dialogo->enVivo(); }));
    return *dialogo;
  }
};

TEST_F(CamaraDeAdjuntos, TheShutterTakesThePhotoToTheSendImageStepWithTheComposerText) {
  escribir("mirá esto");
  abrirCamara();
  buscarComo<Gtk::Button>(*navegador_, "camara-disparador")->clicked();
  ASSERT_TRUE(termino());
  ASSERT_EQ(imagenes_.size(), 1u);
  EXPECT_EQ(imagenes_[0].nombre.rfind("zavilo_camera_", 0), 0u) << imagenes_[0].nombre;
  EXPECT_FALSE(imagenes_[0].bytes.empty());
  EXPECT_EQ(imagenes_[0].caption, "mirá esto");
  // Sent from the dialog: the composer is emptied.
  EXPECT_EQ(compositor_->texto(), "");
}

TEST_F(CamaraDeAdjuntos, ClosingTheCameraSendsNothing) {
  abrirCamara();
  buscarComo<Gtk::Button>(*navegador_, "camara-cerrar")->clicked();
  ASSERT_TRUE(termino());
  EXPECT_TRUE(imagenes_.empty());
}

// ---------------------------------------------------------------------------
// Contacts

TEST_F(AdjuntosTest, TheContactsChosenAreSentOneMessageEach) {
  atender(OpcionDeAdjuntar::contacto);
  pulsar("contacto-u-martin");
  pulsar("contacto-u-sofia");
  pulsar("contactos-enviar");
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return tiposEnviados().size() == 2; }));
  EXPECT_EQ(tiposEnviados(), (std::vector<std::string>{"contact", "contact"}));
}

TEST_F(AdjuntosTest, DismissingTheContactPickerSendsNothing) {
  atender(OpcionDeAdjuntar::contacto);
  ASSERT_TRUE(esperarHasta([&] { return buscar(*navegador_, "contacto-u-martin") != nullptr; }));
  navegador_->atras();
  ASSERT_TRUE(termino());
  avanzar(Millis(500));
  EXPECT_TRUE(tiposEnviados().empty());
}

// ---------------------------------------------------------------------------
// New sticker

TEST_F(AdjuntosTest, TheChosenPictureOpensTheStickerEditor) {
  electorFalso_->respuesta = ArchivoElegido{};
  electorFalso_->respuesta->nombre = "gato.png";
  electorFalso_->respuesta->ruta = png("gato.png").string();
  atender(OpcionDeAdjuntar::nuevoSticker);
  ASSERT_TRUE(esperarHasta([&] { return buscar(*navegador_, "editor-de-sticker") != nullptr; }));
  EXPECT_EQ(electorFalso_->imagenesPedidas.size(), 1u);
  // Closing the editor makes no sticker.
  pulsar("sticker-cerrar");
  ASSERT_TRUE(termino());
  EXPECT_TRUE(server.workspace().uploads.empty());
}

TEST_F(AdjuntosTest, CancellingThePictureOpensNoEditor) {
  atender(OpcionDeAdjuntar::nuevoSticker);
  ASSERT_TRUE(termino());
  EXPECT_EQ(electorFalso_->imagenesPedidas.size(), 1u);
  EXPECT_EQ(buscar(*navegador_, "editor-de-sticker"), nullptr);
}

// ---------------------------------------------------------------------------
// Region capture

TEST_F(AdjuntosTest, TheCapturedRegionIsSentAtOnceAsAnImage) {
  programas_.agregarHerramientasDeCaptura({"scrot"}, png("region.png"));
  atender(OpcionDeAdjuntar::capturaDePantalla);
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
  EXPECT_EQ(server.workspace().uploads.back().fileName, "captura.png");
  // No send-image dialog on the way.
  EXPECT_TRUE(imagenes_.empty());
}

TEST_F(AdjuntosTest, AFailedCaptureShowsTheErrorToastAndSendsNothing) {
  // The user cancels the selection: the tool exits with 1.
  programas_.agregarHerramientasDeCaptura({"scrot"}, png("region.png"));
  g_setenv("ZAVILO_FALSO_CODIGO", "1", TRUE);
  atender(OpcionDeAdjuntar::capturaDePantalla);
  const bool termino = this->termino();
  g_unsetenv("ZAVILO_FALSO_CODIGO");
  ASSERT_TRUE(termino);
  EXPECT_EQ(toast(), "No se pudo realizar la captura de la pantalla.");
  avanzar(Millis(500));
  EXPECT_TRUE(server.workspace().uploads.empty());
}

}  // namespace
}  // namespace zavilo::testing
