// The webcam dialog under Xvfb with a fake ffmpeg on PATH that writes JPEG
// frames: the encoder's arguments, the live preview, the photo saved in the
// private folder, the encoder killed and reaped however the dialog ends, the
// wait for a signal on the manual clock, the toasts of the flash and of a
// photo that cannot be written, the pointing hand, and the compact layout.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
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

// Reads raw bytes, so a photo can be compared with the frame exactly. A file that cannot be opened
// gives an empty vector.
std::vector<std::uint8_t> leer(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class CamaraTest : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override {
    // Toasts run on the manual clock too. The Toaster keeps this pointer beyond the fixture's
    // reach, so TearDown has to take it back before reloj_ is destroyed.
    Toaster::usarReloj(&reloj_);
    jpeg_ = datos_ / "cuadro.jpg";
    // A plain 64 x 36 picture, written once to disk, is what the fake encoder sends as every
    // frame.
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
    // The shell writes its own pid here, and the final exec turns that same process into sleep.
    // The pid on file is therefore the one the dialog has to kill, with no child left behind under
    // another number.
    std::string cuerpo = "echo $$ > '" + pid_.string() + "'\n";
    for (int i = 0; i < cuadros; ++i) cuerpo += "/bin/cat '" + jpeg_.string() + "'\n";
    // Sleeping keeps the pipe open after the last frame, as a live camera would, so the encoder
    // ends within a test only if the dialog ends it. The absolute /bin paths work whatever PATH
    // holds.
    programas_.agregar("ffmpeg", cuerpo + "exec /bin/sleep 60");
  }

  // An empty path stands for the fixture's own photo folder; a test passes another one to make
  // saving fail.
  auto abrir(std::filesystem::path carpeta = {}) {
    CameraLiveViewerDialog::Opciones o;
    o.reloj = &reloj_;
    o.carpeta = carpeta.empty() ? fotos_.path() : carpeta;
    auto r = t::watch(mostrarCamara(navegador_, o));
    dialogo_ = t::buscarComo<CameraLiveViewerDialog>(navegador_, "camara");
    // Callers use dialogo_ directly afterwards, so the dialog has to be found and shown here.
    EXPECT_TRUE(dialogo_ && t::esperarVisible(*dialogo_));
    return r;
  }

  // The text of the toast shown, or none.
  std::optional<std::string> textoDelToast() {
    auto* toast = t::buscar(navegador_, "toast");
    if (!toast) return std::nullopt;
    auto* titulo = t::buscarComo<Gtk::Label>(*toast, "toast-titulo");
    return titulo ? std::optional<std::string>(titulo->get_text()) : std::nullopt;
  }

  // Whether the encoder is gone for good: a child left unreaped still answers.
  bool encoderTerminado() {
    std::ifstream f(pid_);
    pid_t pid = 0;
    // No readable pid yet means the encoder has not got as far as writing it, which must not pass
    // for having ended.
    if (!(f >> pid) || pid <= 0) return false;
    // Signal 0 delivers nothing and only asks whether the process exists, so a failure means the
    // pid is gone.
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
  // enVivo turns true once a frame has been shown; before that the shutter would have no picture
  // to save.
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::dejarDibujar();
  t::retratar(navegador_, "camara_en_vivo.png");
  ASSERT_EQ(programas_.corridas().size(), 1u);
  // The whole command line is compared, so any change to device, size, rate or output format has
  // to be made here as well.
  EXPECT_EQ(programas_.corridas()[0],
            "ffmpeg -f v4l2 -video_size 1280x720 -framerate 30 -i /dev/video0 -f image2pipe -vcodec mjpeg "
            "-qscale:v 2 pipe:1");
  t::buscarComo<Gtk::Button>(navegador_, "camara-disparador")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return r->done; }));
  // Two levels again: the task has ended with a result, and that result holds a path rather than
  // the empty answer of a closed dialog.
  ASSERT_TRUE(r->value && *r->value);
  const std::filesystem::path foto = **r->value;
  // The name takes its number from the manual clock, which this test never advances, so the time
  // read here equals the time of the shot.
  EXPECT_EQ(foto, fotos_.path() / ("zavilo_camera_" + std::to_string(reloj_.nowMs()) + ".jpg"));
  // Equal bytes mean the camera's JPEG is written as received, without being decoded and
  // compressed again.
  EXPECT_EQ(leer(foto), leer(jpeg_));
  struct stat info {};
  ASSERT_EQ(::stat(foto.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The encoder dies asynchronously, so its end is polled rather than expected the moment the
  // dialog answers.
  EXPECT_TRUE(t::esperarHasta([&] { return encoderTerminado(); }));
}

TEST_F(CamaraTest, ClosingKillsTheEncoderAndAnswersNothing) {
  encoder(1);
  auto r = abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::buscarComo<Gtk::Button>(navegador_, "camara-cerrar")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return r->done; }));
  // Closing gives no path. The check accepts a task without a result as well as a result that is
  // empty.
  EXPECT_FALSE(r->value && *r->value);
  EXPECT_TRUE(t::esperarHasta([&] { return encoderTerminado(); }));
}

TEST_F(CamaraTest, ATapOutsideKillsTheEncoderAndAnswersNothing) {
  encoder(1);
  auto r = abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::dejarDibujar();
  t::clicEn(navegador_, 5, 5);
  ASSERT_TRUE(t::esperarHasta([&] { return r->done; }));
  EXPECT_FALSE(r->value && *r->value);
  EXPECT_TRUE(t::esperarHasta([&] { return encoderTerminado(); }));
}

TEST_F(CamaraTest, NoSignalWithinFiveSeconds) {
  // With zero frames the encoder starts and stays alive but sends nothing, which separates a
  // silent camera from a missing program.
  encoder(0);
  abrir();
  // The process starts in real time while the timeout runs on the manual clock, so the test waits
  // for the pid file before moving that clock.
  ASSERT_TRUE(t::esperarHasta([&] { return std::filesystem::exists(pid_); }));
  // At 4999 ms there is still no error; the one millisecond more reaches the limit of 5000
  // exactly.
  reloj_.advance(Millis(4999));
  EXPECT_FALSE(dialogo_->error());
  reloj_.advance(Millis(1));
  EXPECT_EQ(dialogo_->error(),
            "No se recibió señal de video. Verificá que la cámara web no esté ocupada por otra aplicación.");
  auto* disparador = t::buscar(navegador_, "camara-disparador");
  EXPECT_TRUE(!disparador || !disparador->is_visible()) << "no shutter without a picture";
}

TEST_F(CamaraTest, WithoutFfmpegTheErrorSaysWhy) {
  // PATH is narrowed to the folder of fake programs, and no ffmpeg was added to it in this test,
  // so the launch fails.
  g_setenv("PATH", programas_.carpeta().c_str(), TRUE);
  abrir();
  ASSERT_TRUE(dialogo_->error());
  // rfind with position 0 can only match at the start, which makes it a prefix check. The reason
  // after the colon depends on the system and is left open.
  EXPECT_EQ(dialogo_->error()->rfind("Error al iniciar la cámara: ", 0), 0u);
}

TEST_F(CamaraTest, APhotoThatCannotBeWrittenShowsAToastAndStays) {
  encoder(1);
  // A regular file stands where a parent folder would be needed, so the folder "fotos" cannot be
  // created beneath it, whatever the user's permissions. The temporary stream closes the file at
  // the end of this statement.
  std::ofstream(datos_ / "archivo") << "x";
  auto r = abrir(datos_ / "archivo" / "fotos");
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::buscarComo<Gtk::Button>(navegador_, "camara-disparador")->clicked();
  t::dejarDibujar();
  // The dialog has not answered, so the failure did not close it. Even so, the encoder is ended,
  // as the last check shows.
  EXPECT_FALSE(r->done);
  EXPECT_EQ(textoDelToast(), "No se pudo guardar la foto");
  EXPECT_TRUE(t::esperarHasta([&] { return encoderTerminado(); }));
}

TEST_F(CamaraTest, TheFlashOnlySaysItIsNotSupported) {
  encoder(1);
  auto r = abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::buscarComo<Gtk::Button>(navegador_, "camara-flash")->clicked();
  t::dejarDibujar();
  EXPECT_EQ(textoDelToast(), "Flash no soportado en este dispositivo");
  auto* icono = t::buscarComo<Gtk::Image>(navegador_, "toast-icono");
  ASSERT_TRUE(icono);
  EXPECT_NE(icono->get_icon_name(), "dialog-error-symbolic") << "a notice, not an error";
  EXPECT_FALSE(r->done);
  EXPECT_TRUE(dialogo_->enVivo());
  // The notice must leave the session untouched: no answer given, the preview still live and the
  // encoder still running.
  EXPECT_TRUE(dialogo_->encoderCorriendo());
}

TEST_F(CamaraTest, EveryControlShowsThePointingHand) {
  encoder(1);
  abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::dejarDibujar();
  for (const char* clave : {"camara-cerrar", "camara-disparador", "camara-flash"}) {
    SCOPED_TRACE(clave);
    auto* boton = t::buscarComo<Gtk::Button>(navegador_, clave);
    ASSERT_TRUE(boton && boton->get_realized());
    // A GtkButton has no visible window of its own but an input-only one that receives its events,
    // and that is where a pointer shape is set. It exists only once the button is realized, hence
    // the check before.
    GdkWindow* propia = gtk_button_get_event_window(boton->gobj());
    ASSERT_TRUE(propia);
    EXPECT_TRUE(gdk_window_get_cursor(propia));
  }
  // The dialog's own window carries no cursor, so the hand cannot come from there and spread over
  // the preview.
  EXPECT_FALSE(gdk_window_get_cursor(dialogo_->get_window()->gobj())) << "only over the controls";
}

// The dialog's frame in a window just under and at the compact width.
struct Disposicion {
  const char* nombre;
  int anchoDeVentana;
  bool compacta;
  // Height of the preview alone, not of the whole dialog.
  int altoDeVista;
};

class DisposicionDeCamara : public CamaraTest, public ::testing::WithParamInterface<Disposicion> {};

TEST_P(DisposicionDeCamara, FollowsTheWindowWidth) {
  const auto& c = GetParam();
  ventana_.redimensionar(c.anchoDeVentana, 700);
  // The resize takes effect only after the window has been laid out again, so the dialog opens
  // once the navigator really has the new width.
  ASSERT_TRUE(t::esperarHasta([&] { return navegador_.get_allocated_width() == c.anchoDeVentana; }));
  encoder(1);
  abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo_->enVivo(); }));
  t::dejarDibujar();
  auto* vista = t::buscar(navegador_, "camara-vista");
  ASSERT_TRUE(vista);
  EXPECT_EQ(vista->get_allocated_height(), c.altoDeVista);
  int x = 0, y = 0;
  // Gives the dialog's top left corner in the navigator's coordinates, which the edge and centre
  // checks below are measured in.
  ASSERT_TRUE(dialogo_->translate_coordinates(navegador_, 0, 0, x, y));
  const int ancho = dialogo_->get_allocated_width(), alto = dialogo_->get_allocated_height();
  if (c.compacta) {
    // For the 599 window this is 579, with the left edge at 10.
    EXPECT_EQ(ancho, c.anchoDeVentana - 20) << "full width less 10 on each side";
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y + alto, navegador_.get_allocated_height() - 20) << "at the bottom, 20 above it";
  } else {
    EXPECT_EQ(ancho, 500);
    // Halves are kept by dividing by 2.0; the tolerance of 1 covers a centre that falls between
    // pixels.
    EXPECT_NEAR(x + ancho / 2.0, c.anchoDeVentana / 2.0, 1) << "centred";
    EXPECT_EQ(dialogo_->get_margin_start(), 20);
    EXPECT_EQ(dialogo_->get_margin_end(), 20);
  }
  t::retratar(navegador_, std::string("camara_") + c.nombre + ".png");
}

// 599 and 600 sit on either side of the switch, so an off-by-one in the width comparison fails one
// of the two cases.
INSTANTIATE_TEST_SUITE_P(Camara, DisposicionDeCamara,
                         ::testing::Values(Disposicion{"Compacta", 599, true, 240},
                                           Disposicion{"Ancha", 600, false, 320}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
