// The video hand-off under Xvfb: the cached copy goes to the desktop's player
// and the dialog closes; a failure offers the download; a dialog closed while
// the video downloads launches nothing.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <fstream>

#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/video_player_dialog.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// Opens the video dialog with its two outside steps replaced: the download, which waits on
// bajada_, and the desktop opener, which records the address and answers abre_. A test sets
// respuesta_ and abre_ first, opens the dialog, and calls bajada_.resolve() when the download
// should end. The replaced services are shared by the whole process, so SetUp saves them and
// TearDown puts them back.
class VideoPlayerTest : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = VideoPlayerDialog::servicios();
    archivo_ = dir_.path() / "video.mp4";
    // An MP4 starts with a four-byte size and then "ftyp" and a brand; the dots fill the size. The
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // used.
    std::ofstream(archivo_) << "....ftypmp42";
    VideoPlayerDialog::servicios().bajar = [this](std::string url) -> Task<std::optional<std::filesystem::path>> {
      pedidos_.push_back(url);
      co_await bajada_.task();
      // Read after the wait, so it is the value at the time the download ends.
      co_return respuesta_;
    };
    VideoPlayerDialog::servicios().abrirConElSistema = [this](const std::string& uri) {
      abiertos_.push_back(uri);
      return abre_;
    };
    navegador_.ponerRaiz(*Gtk::make_managed<Gtk::Label>("inicio"));
    ventana_.mostrar(navegador_);
  }
  void TearDown() override { VideoPlayerDialog::servicios() = original_; }

  auto abrir() { return t::watch(mostrarVideo(navegador_, "https://api.example/media/v.mp4", std::nullopt)); }
  // Null while the dialog is not in the tree, which is why the polls test it first.
  VideoPlayerDialog* dialogo() { return t::buscarComo<VideoPlayerDialog>(navegador_, "video-reproductor"); }

  t::TempDir dir_;
  std::filesystem::path archivo_;
  t::VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  VideoPlayerDialog::Servicios original_;
  Completion<void> bajada_;
  std::optional<std::filesystem::path> respuesta_;
  bool abre_ = true;
  std::vector<std::string> pedidos_, abiertos_;
};

TEST_F(VideoPlayerTest, TheDesktopPlayerTakesTheFileAndTheDialogCloses) {
  respuesta_ = archivo_;
  auto fin = abrir();
  // The download is still held here, so the opening state stays long enough to be seen and
  // captured.
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo() && dialogo()->abriendoAfuera(); }));
  t::retratar(navegador_, "video_abriendo.png");
  bajada_.resolve();
  ASSERT_TRUE(t::esperarHasta([&] { return fin->done; }));
  ASSERT_EQ(abiertos_.size(), 1u);
  EXPECT_EQ(abiertos_[0], "file://" + archivo_.string());
}

struct CasoDeFallo {
  // Becomes the suffix of the test's name, where googletest accepts only letters, digits and
  // underscores.
  const char* nombre;
  bool conArchivo;
  bool abre;
};

class FalloDelVideoTest : public VideoPlayerTest, public ::testing::WithParamInterface<CasoDeFallo> {};

TEST_P(FalloDelVideoTest, ShowsTheFailureWithDownload) {
  if (GetParam().conArchivo) respuesta_ = archivo_;
  abre_ = GetParam().abre;
  auto fin = abrir();
  bajada_.resolve();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo() && dialogo()->fallo(); }));
  // A failure keeps the dialog open, so the download can still be chosen.
  EXPECT_FALSE(fin->done);
  EXPECT_TRUE(t::buscar(navegador_, "video-descargar")->is_visible());
  EXPECT_FALSE(t::buscar(navegador_, "video-abriendo")->is_visible());
}

// Each case breaks one step: SinCopia downloads no file, SinApp has the file but the opener
// refuses it.
INSTANTIATE_TEST_SUITE_P(Casos, FalloDelVideoTest,
                         ::testing::Values(CasoDeFallo{"SinCopia", false, true}, CasoDeFallo{"SinApp", true, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(VideoPlayerTest, AProgramIsNeverLaunched) {
  // Overwrites the video with an ELF header under the same .mp4 name, so the refusal has to come
  // from the content. The literal is split because E is a hex digit and would be read as part of
  // \x7f.
  std::ofstream(archivo_, std::ios::binary) << "\x7f" "ELF\x02\x01\x01";
  respuesta_ = archivo_;
  abrir();
  bajada_.resolve();
  ASSERT_TRUE(t::esperarHasta([&] { return dialogo() && dialogo()->fallo(); }));
  EXPECT_TRUE(abiertos_.empty());
}

TEST_F(VideoPlayerTest, ClosedWhileDownloadingLaunchesNothing) {
  respuesta_ = archivo_;
  auto fin = abrir();
  // Waits until the download has been asked for, so the close really falls in the middle of it.
  ASSERT_TRUE(t::esperarHasta([&] { return !pedidos_.empty(); }));
  t::buscarComo<Gtk::Button>(navegador_, "video-cerrar")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return fin->done; }));
  // The download ends after the dialog has gone. A file is there and the opener would accept it,
  // so an empty list shows that the close is what stopped the launch.
  bajada_.resolve();
  t::dejarDibujar();
  EXPECT_TRUE(abiertos_.empty());
}

}  // namespace
}  // namespace zavilo
