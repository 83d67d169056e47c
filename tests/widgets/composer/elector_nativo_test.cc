// The picture picker the program installs: the desktop's own open dialog
// (GTK's dialog when no portal answers, as under Xvfb) offering pictures,
// answered as a person would; and "Nuevo sticker" going through it to the
// sticker editor with the picture framed.

#include <gtest/gtest.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>

#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/editor_de_sticker.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "unit/media/imagenes_de_prueba.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// Puts a navigator with a plain page in a test window and writes a real picture to a temporary
// folder, so the tests can answer the actual GTK dialog. Helpers wait for the dialog and respond
// to it; each test starts a task, answers, then waits for the task to end.
class ElectorNativoTest : public t::ConGtk, public ::testing::Test {
 protected:
  ElectorNativoTest() {
    // A first page for the sticker editor to open over.
    navegador_.ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
    ventana_.mostrar(navegador_);
    const auto bytes = t::imagen(300, 200);
    // The temporary stream closes at the end of the statement, so the picture is complete before a
    // dialog looks at it.
    std::ofstream(foto_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }

  // The open dialog on screen, once it shows.
  GtkFileChooser* dialogo() {
    GtkFileChooser* hallado = nullptr;
    t::esperarHasta([&] {
      // The dialog is not handed to the test, so it is searched for among all top-level windows.
      // Requiring it to be mapped leaves out dialogs not yet shown or already hidden.
      for (Gtk::Window* w : Gtk::Window::list_toplevels())
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->gobj()) && w->get_mapped()) hallado = GTK_FILE_CHOOSER(w->gobj());
      return hallado != nullptr;
    });
    // Null when no dialog showed in time, so callers check it before use.
    return hallado;
  }
  // Chooses the picture in the dialog and presses "Abrir".
  void elegirFoto(GtkFileChooser* d) {
    // The chooser loads the folder in the background, so the selection may not count yet when this
    // returns; the loop below waits for it.
    gtk_file_chooser_select_filename(d, foto_.c_str());
    ASSERT_TRUE(t::esperarHasta([&] {
      gchar* elegido = gtk_file_chooser_get_filename(d);
      // The name is null until the selection takes effect. Accepting before then could answer with
      // no file.
      const bool listo = elegido && foto_ == elegido;
      // The caller owns the returned string, and g_free accepts null, so each poll frees it
      // without a check.
      g_free(elegido);
      return listo;
    }));
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
  }

  t::VentanaDePrueba ventana_{900, 700};
  // A managed widget, owned by the container it is added to, which is why a plain reference is
  // enough here.
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  t::TempDir carpeta_;
  // Declared after carpeta_ because members are initialised in that order and this path is built
  // from it.
  const std::filesystem::path foto_ = carpeta_.path() / "gato.png";
};

TEST_F(ElectorNativoTest, APictureIsPickedInTheDesktopsOwnDialog) {
  ElectorNativo elector;
  // The task is watched, not awaited, since the test itself must answer the dialog while it runs.
  auto elegido = t::watch(elector.elegirImagen({}));
  GtkFileChooser* d = dialogo();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Elegí una imagen");
  ASSERT_NE(gtk_file_chooser_get_filter(d), nullptr);
  EXPECT_STREQ(gtk_file_filter_get_name(gtk_file_chooser_get_filter(d)), "Imágenes");
  elegirFoto(d);
  ASSERT_TRUE(t::esperarHasta([&] { return elegido->done; }));
  // Two layers: the task has produced a result, and that result holds a picture.
  ASSERT_TRUE(elegido->value && *elegido->value);
  EXPECT_EQ((*elegido->value)->nombre, "gato.png");
  EXPECT_EQ((*elegido->value)->ruta, foto_.string());

  // Cancelled, it answers nothing; the camera is not offered here.
  auto cancelado = t::watch(elector.elegirImagen({}));
  ASSERT_NE(dialogo(), nullptr);
  gtk_dialog_response(GTK_DIALOG(dialogo()), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(t::esperarHasta([&] { return cancelado->done; }));
  EXPECT_FALSE(cancelado->value && *cancelado->value);
  PedidoDeEleccion deLaCamara;
  deLaCamara.origen = OrigenDeImagen::camara;
  // No dialog is answered for this request, yet it must finish by itself with no picture.
  auto camara = t::watch(elector.elegirImagen(deLaCamara));
  ASSERT_TRUE(t::esperarHasta([&] { return camara->done; }));
  EXPECT_FALSE(camara->value && *camara->value);
}

TEST_F(ElectorNativoTest, TheDialogForSeveralFilesAllowsSeveral) {
  // elegirArchivos() gives back a function; calling that with a filter is what opens the dialog.
  auto elegidos = t::watch(elegirArchivos()(FiltroDeArchivos::cualquiera));
  GtkFileChooser* d = dialogo();
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(d)), "Elegí archivos");
  // Several files are allowed, but choosing one is valid too and gives a list of one.
  EXPECT_TRUE(gtk_file_chooser_get_select_multiple(d));
  elegirFoto(d);
  ASSERT_TRUE(t::esperarHasta([&] { return elegidos->done; }));
  ASSERT_TRUE(elegidos->value);
  ASSERT_EQ(elegidos->value->size(), 1u);
  EXPECT_EQ(elegidos->value->front().nombre, "gato.png");
  EXPECT_EQ(elegidos->value->front().path, foto_.string());

  // Cancelled, it answers no file.
  auto cancelado = t::watch(elegirArchivos()(FiltroDeArchivos::imagenes));
  ASSERT_NE(dialogo(), nullptr);
  gtk_dialog_response(GTK_DIALOG(dialogo()), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(t::esperarHasta([&] { return cancelado->done; }));
  // Unlike the single picture, cancelling here still gives a value: an empty list.
  ASSERT_TRUE(cancelado->value);
  EXPECT_TRUE(cancelado->value->empty());
}

TEST_F(ElectorNativoTest, NuevoStickerOpensTheDialogThenTheEditorWithThePictureFramed) {
  WorkspaceController::Opciones opciones;
  opciones.elector = std::make_shared<ElectorNativo>();
  WorkspaceController controller(std::move(opciones));
  auto creado = t::watch(elegirYCrearSticker(navegador_, controller));
  GtkFileChooser* d = dialogo();
  ASSERT_NE(d, nullptr);
  elegirFoto(d);
  // Filled in by the poll below and used after it, so it is looked up again on each try until the
  // editor exists.
  EditorDeSticker* editor = nullptr;
  ASSERT_TRUE(t::esperarHasta([&] {
    editor = t::buscarComo<EditorDeSticker>(navegador_, "editor-de-sticker");
    auto* marco = t::buscar(navegador_, "sticker-marco");
    // Waits for the layout as well as the picture: until the frame has the width the editor works
    // with, the crop may not be final.
    return editor && editor->listo() && marco && marco->get_mapped() &&
           marco->get_allocated_width() == static_cast<int>(editor->ladoDelMarco());
  }));
  // 300 x 200: the centred square.
  EXPECT_NEAR(editor->recorteActual().x, 1.0 / 6, 1e-6);
  // The square takes the full height, 200, so y is 0. Across, 300 - 200 leaves 100, half on each
  // side, and 50 / 300 is the 1/6 expected for x.
  EXPECT_NEAR(editor->recorteActual().y, 0, 1e-6);
  // Closing the editor instead of saving must end the whole task with no sticker.
  t::buscarComo<Gtk::Button>(navegador_, "sticker-cerrar")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return creado->done; }));
  EXPECT_FALSE(creado->value && *creado->value);
}

}  // namespace
}  // namespace zavilo
