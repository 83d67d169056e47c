// The webcam dialog under Xvfb with a fake ffmpeg on PATH that writes JPEG
// frames: the encoder's arguments, the live preview, the photo saved in the
// private folder, the encoder killed and reaped however the dialog ends, the
// wait for a signal on the manual clock, and the toast when the photo cannot
// be written.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "core/navegacion/navegador.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/camera_live_viewer_dialog.h"
#include "support/manual_clock.h"
#include "support/programas_falsos.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

std::vector<std::uint8_t> leer(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class CamaraTest : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override {
    Toaster::usarReloj(&reloj_);
    jpeg_ = datos_ / "cuadro.jpg";
    GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 36);
    gdk_pixbuf_fill(p, 0x3366ccff);
    ASSERT_TRUE(gdk_pixbuf_save(p, jpeg_.c_str(), "jpeg", nullptr, nullptr));
    g_object_unref(p);
    pid_ = datos_ / "pid";
    navegador_.ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
    ventana_.mostrar(navegador_);
  }
  void TearDown() override { Toaster::usarReloj(nullptr); }

  // A fake encoder: writes its pid, then `cuadros` frames, then waits to be killed.
  void encoder(int cuadros) {
    std::string cuerpo = "echo $$ > '" + pid_.string() + "'\n";
    for (int i = 0; i < cuadros; ++i) cuerpo += "/bin/cat '" + jpeg_.string() + "'\n";
    programas_.agregar("ffmpeg", cuerpo + "exec /bin/sleep 60");
  }

  auto abrir(std::filesystem::path carpeta = {}) {
    CameraLiveViewerDialog::Opciones o;
    o.reloj = &reloj_;
    o.carpeta = carpeta.empty() ? fotos_.path() : carpeta;
    auto r = t::watch(mostrarCamara(navegador_, o));
    dialogo_ = t::buscarComo<CameraLiveViewerDialog>(navegador_, "camara");
    EXPECT_TRUE(dialogo_ && t::esperarVisible(*dialogo_));
    return r;
  }

  // Whether the encoder is gone for good: a child left unreaped still answers.
  bool encoderTerminado() {
    std::ifstream f(pid_);
    pid_t pid = 0;
    if (!(f >> pid) || pid <= 0) return false;
    return ::kill(pid, 0) != 0;
  }

  t::TempDir datos_, fotos_;
  std::filesystem::path jpeg_, pid_;
  t::ProgramasFalsos programas_;
  t::ManualClock reloj_;
  t::VentanaDePrueba ventana_{900, 700};
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  CameraLiveViewerDialog* dialogo_ = nullptr;
};

TEST_F(CamaraTest, TheShutterSavesTheFrameShownAndReapsTheEncoder) {
  encoder(2);
  auto r = abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::dejarDibujar();
  t::guardarPng(navegador_, "camara_en_vivo.png");
  ASSERT_EQ(programas_.corridas().size(), 1u);
  EXPECT_EQ(programas_.corridas()[0],
            "ffmpeg -f v4l2 -video_size 1280x720 -framerate 30 -i /dev/video0 -f image2pipe -vcodec mjpeg "
            "-qscale:v 2 pipe:1");
  t::buscarComo<Gtk::Button>(navegador_, "camara-disparador")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return r->done; }));
  ASSERT_TRUE(r->value && *r->value);
  const std::filesystem::path foto = **r->value;
  EXPECT_EQ(foto, fotos_.path() / ("zavilo_camera_" + std::to_string(reloj_.nowMs()) + ".jpg"));
  EXPECT_EQ(leer(foto), leer(jpeg_));
  struct stat info {};
  ASSERT_EQ(::stat(foto.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(t::esperarHasta([&] { return encoderTerminado(); }));
}

TEST_F(CamaraTest, ClosingKillsTheEncoderAndAnswersNothing) {
  encoder(1);
  auto r = abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::buscarComo<Gtk::Button>(navegador_, "camara-cerrar")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return r->done; }));
  EXPECT_FALSE(r->value && *r->value);
  EXPECT_TRUE(t::esperarHasta([&] { return encoderTerminado(); }));
}

TEST_F(CamaraTest, NoSignalWithinFiveSeconds) {
  encoder(0);
  abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return std::filesystem::exists(pid_); }));
  reloj_.advance(Millis(4999));
  EXPECT_FALSE(dialogo_->error());
  reloj_.advance(Millis(1));
  EXPECT_EQ(dialogo_->error(),
            "No se recibió señal de video. Verificá que la cámara web no esté ocupada por otra aplicación.");
  auto* disparador = t::buscar(navegador_, "camara-disparador");
  EXPECT_TRUE(!disparador || !disparador->is_visible()) << "no shutter without a picture";
}

TEST_F(CamaraTest, WithoutFfmpegTheErrorSaysWhy) {
  g_setenv("PATH", programas_.carpeta().c_str(), TRUE);
  abrir();
  ASSERT_TRUE(dialogo_->error());
  EXPECT_EQ(dialogo_->error()->rfind("Error al iniciar la cámara: ", 0), 0u);
}

TEST_F(CamaraTest, APhotoThatCannotBeWrittenShowsAToastAndStays) {
  encoder(1);
  std::ofstream(datos_ / "archivo") << "x";
  auto r = abrir(datos_ / "archivo" / "fotos");
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::buscarComo<Gtk::Button>(navegador_, "camara-disparador")->clicked();
  t::dejarDibujar();
  EXPECT_FALSE(r->done);
  auto* toast = t::buscar(navegador_, "toast");
  ASSERT_TRUE(toast);
  bool hallado = false;
  for (auto* w : t::todos(*toast))
    if (auto* l = dynamic_cast<Gtk::Label*>(w); l && l->get_text() == "No se pudo guardar la foto") hallado = true;
  EXPECT_TRUE(hallado);
  EXPECT_TRUE(t::esperarHasta([&] { return encoderTerminado(); }));
}

}  // namespace
}  // namespace zavilo
