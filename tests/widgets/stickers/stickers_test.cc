// The sticker panel, the sticker sheet and the sticker editor under Xvfb,
// over the demo workspace and a sticker maker whose answers the test sets:
// sections, the pack sent once and reused, the busy pack, the options and
// the removal's question, the options from a secondary click or a long
// press (timed on a manual clock), and the editor's frame and answer.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/editor_de_sticker.h"
#include "core/widgets/presion_larga.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/sticker_picker_sheet.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "support/fake_elector_de_imagenes.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"
#include "support/task_outcome.h"
#include "unit/controller/controller_fixture.h"
#include "unit/media/imagenes_de_prueba.h"
#include "unit/media_edicion/pixeles.h"
#include "widget_support/arnes.h"
#include "widgets/dialogos_de_media/captura.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// Encodes a plain opaque picture of w x h as PNG bytes. gdk-pixbuf allocates the output buffer, so
// it is copied into the vector before `g_free` releases it, and the pixbuf's own reference is
// dropped last.
std::vector<std::uint8_t> png(int w, int h) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
  gdk_pixbuf_fill(p, 0xcc3366ff);
  gchar* datos = nullptr;
  gsize largo = 0;
  gdk_pixbuf_save_to_buffer(p, &datos, &largo, "png", nullptr, nullptr);
  std::vector<std::uint8_t> bytes(datos, datos + largo);
  g_free(datos);
  g_object_unref(p);
  return bytes;
}

// Compares the whole text of each label, so a part of a longer sentence does not match.
// `get_visible` reads the label's own flag, not its ancestors', so a label inside a hidden box
// still counts.
bool hayTexto(Gtk::Widget& raiz, const std::string& texto) {
  for (auto* w : t::todos(raiz))
    if (auto* l = dynamic_cast<Gtk::Label*>(w); l && l->get_visible() && (l->get_text() == texto)) return true;
  return false;
}

class StickersTest : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override {
    navegador_.ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
    ventana_.mostrar(navegador_);
    ventana_.redimensionar(1000, 800);
  }

  // Opens the panel and returns while it is still open: the opening is spawned, not awaited, and
  // the wait is for the panel to be visible. Each address the panel hands out lands in
  // `elegidos_`. The record of uploads is lent by pointer, so it belongs to the fixture and not to
  // the panel.
  StickerPickerSheet& panel() {
    OpcionesDelPanelDeStickers o;
    o.subidas = &subidas_;
    auto* p = Gtk::make_managed<StickerPickerSheet>(controller_, [this](const std::string& url) { elegidos_.push_back(url); }, o);
    spawn(navegador_.abrir(Capa::hoja, *p, {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_FILL}), "test");
    EXPECT_TRUE(t::esperarVisible(*p));
    return *p;
  }

  t::VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  WorkspaceController controller_;
  SubidasDelPack subidas_;
  std::vector<std::string> elegidos_;
};

TEST_F(StickersTest, AnEmptyCollectionShowsThePackAndTheEmptyState) {
  panel();
  EXPECT_TRUE(hayTexto(navegador_, "ZAVILO"));
  EXPECT_FALSE(hayTexto(navegador_, "FAVORITOS"));
  EXPECT_FALSE(hayTexto(navegador_, "MIS STICKERS"));
  EXPECT_TRUE(hayTexto(navegador_, "Todavía no tenés stickers propios"));
  int pack = 0;
  // Tiles are told apart by widget name; `rfind` with position 0 matches only at the start, so it
  // works as a prefix test.
  for (auto* w : t::todos(navegador_))
    if (w->get_name().rfind("sticker-pack-", 0) == 0) ++pack;
  EXPECT_EQ(pack, 24);
  // The pack's pictures are decoded on the image worker, then shown.
  auto dibujo = [&]() -> Glib::RefPtr<Gdk::Pixbuf> {
    // Looked up afresh at each poll, because the button's child may not be an image with a picture
    // until decoding ends; a null answer keeps the wait going.
    auto* imagen = dynamic_cast<Gtk::Image*>(t::buscarComo<Gtk::Button>(navegador_, "sticker-pack-risa")->get_child());
    return imagen ? imagen->get_pixbuf() : Glib::RefPtr<Gdk::Pixbuf>();
  };
  ASSERT_TRUE(t::esperarHasta([&] { return static_cast<bool>(dibujo()); })) << "the pack picture ships with the program";
  EXPECT_LE(dibujo()->get_width(), 76);
  t::retratar(navegador_, "stickers_panel.png");
}

// The answer is in fractions of the picture, not pixels. For 2000 x 1000 the centred square is
// 1000 px wide and starts at 500, so x = 500 / 2000 = 0.25 and width = 1000 / 2000 = 0.5, with the
// full height from y = 0.
TEST_F(StickersTest, TheEditorFramesThePictureAndAnswersTheFramedPart) {
  auto respuesta = t::watch(abrirEditorDeSticker(navegador_, png(2000, 1000)));
  EditorDeSticker* editor = nullptr;
  // Three things have to hold before the editor can be measured: its page is up, its picture is
  // ready and the frame has a side. A side of 0 means the frame has no size yet.
  ASSERT_TRUE(t::esperarHasta([&] {
    editor = t::buscarComo<EditorDeSticker>(navegador_, "editor-de-sticker");
    return editor && editor->listo() && editor->ladoDelMarco() > 0;
  }));
  EXPECT_FALSE(editor->animado());
  EXPECT_GE(editor->ladoDelMarco(), 160);
  EXPECT_LE(editor->ladoDelMarco(), 440);
  t::retratar(navegador_, "editor_de_sticker.png");
  t::buscarComo<Gtk::Button>(navegador_, "sticker-crear")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  // Two layers of optional: the outer one is filled when the task returns, the inner one when the
  // user made a sticker instead of closing the editor.
  ASSERT_TRUE(respuesta->value && *respuesta->value);
  const auto r = **respuesta->value;
  EXPECT_NEAR(r.x, 0.25, 1e-9);
  EXPECT_NEAR(r.y, 0, 1e-9);
  EXPECT_NEAR(r.ancho, 0.5, 1e-9);
  EXPECT_NEAR(r.alto, 1, 1e-9);
}

// Three upright stripes (red, green, blue): the frame opens on the centred
// square, the green one, drawn with its checkerboard and guides at once.
TEST_F(StickersTest, TheEditorOpensOnTheCentredSquareDrawn) {
  auto rayas = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 300, 100));
  const guint32 colores[] = {0xff0000ff, 0x00ff00ff, 0x0000ffff};
  // A sub-pixbuf shares its parent's pixels, so filling each 100 px slice paints a stripe straight
  // into `rayas`.
  for (int i = 0; i < 3; ++i)
    gdk_pixbuf_fill(adoptGObject(gdk_pixbuf_new_subpixbuf(rayas.get(), i * 100, 0, 100, 100)).get(), colores[i]);
  const std::vector<std::uint8_t> bytes = t::codificar(rayas.get());

  auto respuesta = t::watch(abrirEditorDeSticker(navegador_, bytes));
  EditorDeSticker* editor = nullptr;
  ASSERT_TRUE(t::esperarHasta([&] {
    editor = t::buscarComo<EditorDeSticker>(navegador_, "editor-de-sticker");
    return editor && editor->listo();
  }));
  auto* marco = t::buscar(navegador_, "sticker-marco");
  // The frame's side can be known before GTK gives the widget that width; a capture taken in
  // between would have the old size, so both must agree first.
  ASSERT_TRUE(t::esperarHasta([&] {
    return editor->ladoDelMarco() > 0 && marco->get_allocated_width() == static_cast<int>(editor->ladoDelMarco());
  })) << marco->get_allocated_width() << " for a frame of " << editor->ladoDelMarco();
  ASSERT_TRUE(t::esperarCuadro(*marco));
  t::Captura captura(*marco, "editor-de-sticker-marco");
  ASSERT_TRUE(captura.valida());
  const int lado = marco->get_allocated_width();
  // Samples near both sides and at the middle: a frame set too far left would show red at lado /
  // 8, one too far right would show blue at 7 * lado / 8. The loose colour limits leave room for
  // what is drawn over the picture.
  for (int x : {lado / 8, lado / 2, 7 * lado / 8}) {
    const auto p = captura.pixel(x, lado / 3);
    EXPECT_TRUE(p[0] < 60 && p[1] > 150 && p[2] < 60) << "green at " << x << ": " << p[0] << "," << p[1] << "," << p[2];
  }
  t::buscarComo<Gtk::Button>(navegador_, "sticker-crear")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  ASSERT_TRUE(respuesta->value && *respuesta->value);
  EXPECT_NEAR((**respuesta->value).x, 1.0 / 3, 1e-6);
}

// Three bytes that are no image still open the editor, which shows the message and stays up; the
// task ends when it is closed, with no framed part in its answer.
TEST_F(StickersTest, APictureThatDoesNotDecodeSaysSo) {
  auto respuesta = t::watch(abrirEditorDeSticker(navegador_, {1, 2, 3}));
  ASSERT_TRUE(t::esperarHasta([&] {
    auto* e = t::buscarComo<EditorDeSticker>(navegador_, "editor-de-sticker");
    return e && e->fallo();
  }));
  EXPECT_TRUE(hayTexto(navegador_, "No se pudo abrir esa imagen"));
  t::buscarComo<Gtk::Button>(navegador_, "sticker-cerrar")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  EXPECT_FALSE(respuesta->value && *respuesta->value);
}

// Pictures of any size are held no larger than any window shows their
// square, and the frame still answers the same part of the sent picture.
struct TamanoDePrueba {
  const char* nombre;
  int ancho, alto;
  int ladoMenorGuardado;  // the short side of the picture the editor holds: the square's
};

class EditorPorTamano : public StickersTest, public ::testing::WithParamInterface<TamanoDePrueba> {};

TEST_P(EditorPorTamano, HoldsThePictureAtMostAtTheViewSideAndFramesTheSamePart) {
  const TamanoDePrueba caso = GetParam();
  auto respuesta = t::watch(abrirEditorDeSticker(navegador_, png(caso.ancho, caso.alto)));
  EditorDeSticker* editor = nullptr;
  ASSERT_TRUE(t::esperarHasta([&] {
    editor = t::buscarComo<EditorDeSticker>(navegador_, "editor-de-sticker");
    return editor && editor->listo() && editor->ladoDelMarco() > 0;
  }, std::chrono::seconds(30)));  // decoding 18 million pixels on a busy machine
  const int ancho = gdk_pixbuf_get_width(editor->imagen()), alto = gdk_pixbuf_get_height(editor->imagen());
  EXPECT_EQ(std::min(ancho, alto), caso.ladoMenorGuardado);
  t::buscarComo<Gtk::Button>(navegador_, "sticker-crear")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  ASSERT_TRUE(respuesta->value && *respuesta->value);
  const auto r = **respuesta->value;
  // The centred square of the original picture.
  const double corto = std::min(caso.ancho, caso.alto), largo = std::max(caso.ancho, caso.alto);
  // What is left of the long side after the square, split evenly. For 6000 x 3000 it is (1 - 0.5)
  // / 2 = 0.25 on x; for 3000 x 4500 it is (1 - 2/3) / 2 = 1/6 on y.
  const double borde = (1 - corto / largo) / 2;
  EXPECT_NEAR(r.x, caso.ancho > caso.alto ? borde : 0, 1e-3);
  EXPECT_NEAR(r.y, caso.ancho > caso.alto ? 0 : borde, 1e-3);
  EXPECT_NEAR(r.ancho, caso.ancho > caso.alto ? corto / largo : 1, 1e-3);
  EXPECT_NEAR(r.alto, caso.ancho > caso.alto ? 1 : corto / largo, 1e-3);
}

// The short side is held at 2048 at most: 1000 stays as it is, while 3000 comes down to 2048 in
// both larger cases, whichever axis is the short one.
INSTANTIATE_TEST_SUITE_P(Tamanos, EditorPorTamano,
                         ::testing::Values(TamanoDePrueba{"SmallerThanTheView", 2000, 1000, 1000},
                                           TamanoDePrueba{"WiderThanTheView", 6000, 3000, 2048},
                                           TamanoDePrueba{"TallerThanTheView", 3000, 4500, 2048}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The picked file is read off the main loop; only a whole, non-empty file
// opens the editor.
struct ArchivoDePrueba {
  const char* nombre;
  std::optional<std::vector<std::uint8_t>> contenido;  // none: the path is a folder
  // When false nothing is created at the path, whatever `contenido` holds.
  bool existe;
  // Whether the bytes should come back; if not, the answer is an empty optional.
  bool sirve;
};

class ElegirParaSticker : public StickersTest, public ::testing::WithParamInterface<ArchivoDePrueba> {};

TEST_P(ElegirParaSticker, ReadsThePickedFileOnTheImageWorker) {
  const ArchivoDePrueba caso = GetParam();
  t::TempDir carpeta;
  const auto ruta = carpeta / "elegida.png";
  if (caso.existe && caso.contenido) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is whole before it is read.
    std::ofstream(ruta, std::ios::binary).write(reinterpret_cast<const char*>(caso.contenido->data()),
                                                static_cast<std::streamsize>(caso.contenido->size()));
  } else if (caso.existe) {
    std::filesystem::create_directory(ruta);
  }
  t::FakeElectorDeImagenes elector;
  elector.respuesta = ArchivoElegido{"elegida.png", ruta.string()};
  auto bytes = t::watch(elegirImagenParaSticker(navegador_, elector));
  EXPECT_FALSE(bytes->done) << "the file is not read inside the picker's answer";
  ASSERT_TRUE(t::esperarHasta([&] { return bytes->done; }));
  ASSERT_TRUE(bytes->value);
  if (caso.sirve) {
    EXPECT_EQ(*bytes->value, caso.contenido);
  } else {
    EXPECT_EQ(*bytes->value, std::nullopt);
  }
}

// The empty file and the folder both exist, yet count as nothing picked, just like the missing
// path: a read that yields no bytes is not passed on as an empty picture.
INSTANTIATE_TEST_SUITE_P(
    Archivos, ElegirParaSticker,
    ::testing::Values(ArchivoDePrueba{"APicture", png(40, 30), true, true},
                      ArchivoDePrueba{"AnEmptyFile", std::vector<std::uint8_t>{}, true, false},
                      ArchivoDePrueba{"AFolder", std::nullopt, true, false},
                      ArchivoDePrueba{"AMissingFile", std::vector<std::uint8_t>{1}, false, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The address ends in upper-case .GIF and still counts as animated, so the case of the extension
// does not matter. `clicked()` emits the signal at once, which is why the counter is checked with
// no wait.
TEST_F(StickersTest, TheStickerSheetShowsAnimatedAndForwards) {
  int reenviados = 0;
  spawn(mostrarVistaDeSticker(navegador_, controller_, "/uploads/s/baile.GIF", [&] { ++reenviados; }), "test");
  ASSERT_TRUE(t::esperarHasta([&] { return t::buscar(navegador_, "vista-de-sticker") != nullptr; }));
  EXPECT_TRUE(t::buscar(navegador_, "vista-de-sticker-animado"));
  EXPECT_EQ(t::buscarComo<Gtk::Button>(navegador_, "vista-de-sticker-favorito")->get_label(), "Agregar a favoritos");
  t::buscarComo<Gtk::Button>(navegador_, "vista-de-sticker-reenviar")->clicked();
  EXPECT_EQ(reenviados, 1);
}

// The sheet sits on its own surface with rounded top corners over the chat,
// and its grab handle shows.
TEST_F(StickersTest, TheStickerSheetHasItsSurfaceCornersAndHandle) {
  spawn(mostrarVistaDeSticker(navegador_, controller_, "/uploads/s/hola.png", [] {}), "test");
  ASSERT_TRUE(t::esperarHasta([&] { return t::buscar(navegador_, "vista-de-sticker") != nullptr; }));
  auto* hoja = t::buscar(navegador_, "hoja-inferior");
  ASSERT_NE(hoja, nullptr);
  EXPECT_TRUE(hoja->get_style_context()->has_class("zavilo-hoja"));
  EXPECT_TRUE(hoja->get_style_context()->has_class("zavilo-esquinas-16"));
  ASSERT_TRUE(t::esperarCuadro(*hoja));
  t::Captura captura(*hoja, "hoja-de-sticker");
  ASSERT_TRUE(captura.valida());
  const int centro = hoja->get_allocated_width() / 2;
  // Both samples are on the centre line, 6 px apart: y = 8 is bare surface above the handle and y
  // = 14 falls on the handle, so equal colours would mean it is not drawn.
  const auto superficie = captura.pixel(centro, 8);
  const auto asa = captura.pixel(centro, 14);
  EXPECT_NE(asa, superficie) << "the handle is drawn on the surface";
  // The top corner is rounded: the sheet does not paint its very corner.
  EXPECT_NE(captura.pixel(1, 1), superficie);
}

// The same panel over a connected controller whose repository the test answers.
class PackConectadoTest : public t::ConGtk, public t::ControllerFixture {
 protected:
  // `crear()` comes first because the factory, repository and controller are used right after it.
  // The upload answers with /s/fuego and the collection lists that same address, so a sticker sent
  // once shows up as the collection's one sticker. The clock given to the panel is what times a
  // long press in these tests.
  void SetUp() override {
    crear();
    fabrica_->resultado = StickerCreado{{9, 9, 9}, false};
    repo_->responderSiempre("uploadBytesRelative", "/s/fuego");
    repo_->responderSiempre("stickers", Json::array({{{"mediaUrl", "/s/fuego"}}}));
    navegador_.ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
    ventana_.mostrar(navegador_);
    OpcionesDelPanelDeStickers o;
    o.subidas = &subidas_;
    o.reloj = &reloj_;
    panel_ = Gtk::make_managed<StickerPickerSheet>(*controller_, [this](const std::string& u) { elegidos_.push_back(u); }, o);
    spawn(navegador_.abrir(Capa::hoja, *panel_, {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_FILL}), "test");
    ASSERT_TRUE(t::esperarVisible(*panel_));
  }

  // The collection's one sticker, shown in its tile.
  Gtk::Widget& tileMio() {
    terminar(controller_->stickers().loadStickers(true));
    // GTK reports a width of 1 for a widget it has not laid out, so the wait asks for more than 1:
    // callers aim their presses at the tile's centre, which needs its real size.
    EXPECT_TRUE(t::esperarHasta([&] {
      auto* tile = t::buscar(navegador_, "sticker-mio");
      return tile && tile->get_mapped() && tile->get_allocated_width() > 1;
    }));
    return *t::buscar(navegador_, "sticker-mio");
  }
  // `accion-1` is the options' remove action, the one the removal test clicks to get the question.
  bool hayOpciones() { return t::buscar(navegador_, "accion-1") != nullptr; }

  t::ManualClock reloj_;
  t::VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  SubidasDelPack subidas_;
  StickerPickerSheet* panel_ = nullptr;
  std::vector<std::string> elegidos_;
};

TEST_F(PackConectadoTest, APackStickerIsUploadedOnceAndItsAddressReused) {
  terminar(panel_->mandarDelPack("fuego"));
  EXPECT_EQ(elegidos_, std::vector<std::string>{"/s/fuego"});
  EXPECT_EQ(repo_->cuantas("uploadBytesRelative"), 1);
  EXPECT_TRUE(hayTexto(navegador_, "MIS STICKERS")) << "the collection shows the new sticker";
  terminar(panel_->mandarDelPack("fuego"));
  EXPECT_EQ(elegidos_, (std::vector<std::string>{"/s/fuego", "/s/fuego"}));
  EXPECT_EQ(repo_->cuantas("uploadBytesRelative"), 1) << "sent again without a new upload";
  EXPECT_FALSE(panel_->ocupado());
}

// A phone photo taken sideways: the editor shows it upright, and the part the
// user framed is the part sent, upright too. Its quarters as stored are red,
// blue over green, yellow; turned right, yellow and blue are at the bottom.
TEST_F(PackConectadoTest, ASidewaysPhotoIsFramedAndSentUpright) {
  // Makes the factory really build the sticker from the framed picture instead of giving back the
  // fixed bytes 9, 9, 9, so the colours of the upload can be checked.
  fabrica_->deVerdad = true;
  auto creado = t::watch(crearStickerConEditor(navegador_, t::fotoConOrientacion(6), *controller_));
  EditorDeSticker* editor = nullptr;
  ASSERT_TRUE(t::esperarHasta([&] {
    editor = t::buscarComo<EditorDeSticker>(navegador_, "editor-de-sticker");
    return editor && editor->listo() && editor->ladoDelMarco() > 0;
  }));
  // Orientation 6 is the EXIF value for a quarter turn clockwise, so the picture the editor holds
  // is taller than wide.
  EXPECT_EQ(gdk_pixbuf_get_width(editor->imagen()), 64);
  EXPECT_EQ(gdk_pixbuf_get_height(editor->imagen()), 128);
  // The picture pushed up as far as it goes: the frame holds its bottom.
  editor->ponerEncuadre({1, 0, -1e6});
  t::buscarComo<Gtk::Button>(navegador_, "sticker-crear")->clicked();
  ASSERT_TRUE(t::esperarHasta([&] { return creado->done; }));
  ASSERT_TRUE(creado->value);
  EXPECT_EQ(*creado->value, std::optional<std::string>("/s/fuego"));
  auto subida = std::find_if(repo_->llamadas.begin(), repo_->llamadas.end(),
                             [](const auto& llamada) { return llamada->metodo == "uploadBytesRelative"; });
  ASSERT_NE(subida, repo_->llamadas.end());
  const std::string& enviado = (*subida)->args.at(2);
  // The bottom half has yellow on the left and blue on the right, and a square cut from it repeats
  // that pair in its upper and lower quarters. The centred square would have kept green and red on
  // top.
  EXPECT_EQ(t::coloresDeLosCuartos({enviado.begin(), enviado.end()}),
            (std::array<std::string, 4>{"amarillo", "azul", "amarillo", "azul"}));
}

// The pack's picture is read off the main loop: a picture that cannot be
// read still says so, and a panel closed during the read sends nothing.
TEST_F(PackConectadoTest, APackPictureThatCannotBeReadSaysSo) {
  // The toaster is reached through static calls, so its clock would outlast the test. It is
  // pointed at the fixture's clock here and put back to null at the end, after the notice is
  // hidden, so it does not keep a pointer to a destroyed `reloj_`.
  Toaster::usarReloj(&reloj_);
  terminar(panel_->mandarDelPack("no-esta-en-el-pack"));
  EXPECT_TRUE(hayTexto(navegador_, "No se pudo mandar ese sticker"));
  EXPECT_EQ(repo_->cuantas("uploadBytesRelative"), 0);
  EXPECT_TRUE(elegidos_.empty());
  EXPECT_FALSE(panel_->ocupado());
  Toaster::ocultar();
  Toaster::usarReloj(nullptr);
}

TEST_F(PackConectadoTest, APanelClosedWhileThePackPictureIsReadSendsNothing) {
  OpcionesDelPanelDeStickers o;
  o.subidas = &subidas_;
  // Owned by a `unique_ptr` and left out of the window, so the test can destroy it at a chosen
  // moment: `reset()` comes while the send is suspended in the read. The send must then finish
  // without an error, though its panel is gone.
  auto otro = std::make_unique<StickerPickerSheet>(*controller_, [this](const std::string& u) { elegidos_.push_back(u); }, o);
  auto envio = t::watch(otro->mandarDelPack("fuego"));
  EXPECT_FALSE(envio->done) << "the picture is not read inside the tap";
  otro.reset();
  ASSERT_TRUE(t::esperarHasta([&] { return envio->done; }));
  EXPECT_FALSE(envio->error);
  EXPECT_EQ(repo_->cuantas("uploadBytesRelative"), 0);
  EXPECT_TRUE(elegidos_.empty());
}

TEST_F(PackConectadoTest, OnlyANoticeThatChangesTheCollectionBuildsThePanelAgain) {
  const auto mios = [&] {
    int cuantos = 0;
    for (auto* w : t::todos(navegador_)) cuantos += w->get_name() == "sticker-mio";
    return cuantos;
  };
  terminar(controller_->stickers().loadStickers(true));
  t::dejarDibujar();
  EXPECT_EQ(mios(), 1);
  // The pointer is kept to recognise this very widget later: a rebuilt panel would have a new tile
  // under the same name.
  Gtk::Widget* tile = t::buscar(navegador_, "sticker-pack-risa");
  ASSERT_NE(tile, nullptr);
  // A notice about something the panel does not show keeps its tiles.
  controller_->notifyListeners();
  t::dejarDibujar();
  EXPECT_EQ(t::buscar(navegador_, "sticker-pack-risa"), tile);
  // A collection that grows is shown.
  repo_->responderSiempre("stickers", Json::array({{{"mediaUrl", "/s/fuego"}}, {{"mediaUrl", "/s/agua"}}}));
  terminar(controller_->stickers().loadStickers(true));
  t::dejarDibujar();
  EXPECT_EQ(mios(), 2);
}

TEST_F(PackConectadoTest, WhileSendingThePackIsDimmedAndInert) {
  // A held upload keeps the send unfinished until the test answers it, which gives time to look at
  // the busy panel.
  repo_->retenidos = {"uploadBytesRelative"};
  auto envio = t::watch(panel_->mandarDelPack("risa"));
  // Busy from the call itself, before the picture has been read, so the pack is already inert
  // during the read as well as during the upload.
  EXPECT_TRUE(panel_->ocupado());
  auto* tile = t::buscarComo<Gtk::Button>(navegador_, "sticker-pack-risa");
  EXPECT_FALSE(tile->is_sensitive());
  EXPECT_DOUBLE_EQ(tile->get_opacity(), 0.4);
  auto* spinner = t::buscar(navegador_, "stickers-ocupado");
  ASSERT_TRUE(spinner);
  EXPECT_TRUE(spinner->get_visible());
  // The picture is read first, off the main loop; then the upload waits.
  ASSERT_TRUE(t::esperarHasta([&] { return !repo_->esperando("uploadBytesRelative").empty(); }));
  EXPECT_TRUE(panel_->ocupado());
  repo_->esperando("uploadBytesRelative").at(0)->responder("/s/risa");
  ASSERT_TRUE(t::esperarHasta([&] { return envio->done; }));
  EXPECT_FALSE(panel_->ocupado());
}

TEST_F(PackConectadoTest, RemovingAStickerAsksFirst) {
  terminar(controller_->stickers().loadStickers(true));
  ASSERT_EQ(controller_->stickers().misStickers(), std::vector<std::string>{"/s/fuego"});
  struct Caso {
    const char* respuesta;
    int quitados;
  };
  // The order matters, as the removal count adds up over both rounds: cancelling leaves it at 0
  // and the sticker still there to remove, then confirming takes it to 1.
  for (const Caso& c : {Caso{"cancelar", 0}, Caso{"stickers-quitar", 1}}) {
    SCOPED_TRACE(c.respuesta);
    auto opciones = t::watch(panel_->opciones("/s/fuego"));
    ASSERT_TRUE(t::esperarHasta([&] { return t::buscar(navegador_, "accion-1") != nullptr; }));
    EXPECT_TRUE(hayTexto(navegador_, "Agregar a favoritos"));
    t::buscarComo<Gtk::Button>(navegador_, "accion-1")->clicked();
    ASSERT_TRUE(t::esperarHasta([&] { return t::buscar(navegador_, c.respuesta) != nullptr; }));
    EXPECT_TRUE(hayTexto(navegador_, "¿Quitar el sticker?"));
    t::buscarComo<Gtk::Button>(navegador_, c.respuesta)->clicked();
    // The options task lasts through the question too, so the count is read after the answer has
    // been carried out.
    ASSERT_TRUE(t::esperarHasta([&] { return opciones->done; }));
    EXPECT_EQ(repo_->cuantas("removeSticker"), c.quitados);
  }
}

// Each way of asking for a collection sticker's options, on its tile.
struct PedidoDeOpciones {
  const char* nombre;
  std::function<void(Gtk::Widget& tile, t::ManualClock& reloj)> pedir;
};

class OpcionesDeUnSticker : public PackConectadoTest, public ::testing::WithParamInterface<PedidoDeOpciones> {};

TEST_P(OpcionesDeUnSticker, OpenTheOptionsWithoutSendingIt) {
  Gtk::Widget& tile = tileMio();
  GetParam().pedir(tile, reloj_);
  ASSERT_TRUE(t::esperarHasta([&] { return hayOpciones(); }));
  EXPECT_TRUE(hayTexto(navegador_, "Quitar de mis stickers"));
  EXPECT_TRUE(elegidos_.empty()) << "the press that opened the options sends nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Stickers, OpcionesDeUnSticker,
    ::testing::Values(PedidoDeOpciones{"ClicSecundario", [](Gtk::Widget& tile, t::ManualClock&) { t::clic(tile, 3); }},
                      PedidoDeOpciones{"PresionLarga",
                                       [](Gtk::Widget& tile, t::ManualClock& reloj) {
                                         const double x = tile.get_allocated_width() / 2.0,
                                                      y = tile.get_allocated_height() / 2.0;
                                         t::apretarEn(tile, x, y);
                                         // The wait runs out with the button still down, so the
                                         // long press is complete before the release; the release
                                         // that follows must not count as a click on the tile.
                                         reloj.advance(PresionLarga::kEspera);
                                         t::soltarEn(tile, x, y);
                                       }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PackConectadoTest, APressReleasedBeforeHalfASecondSendsTheSticker) {
  Gtk::Widget& tile = tileMio();
  const double x = tile.get_allocated_width() / 2.0, y = tile.get_allocated_height() / 2.0;
  t::apretarEn(tile, x, y);
  // One millisecond short of the wait, so the release makes a plain click and the sticker is sent.
  reloj_.advance(PresionLarga::kEspera - Millis(1));
  t::soltarEn(tile, x, y);
  EXPECT_EQ(elegidos_, std::vector<std::string>{"/s/fuego"});
  // Now 9 ms past the moment the wait would have ended; a timer left running would have opened the
  // options.
  reloj_.advance(Millis(10));
  t::dejarDibujar();
  EXPECT_FALSE(hayOpciones()) << "the release ended the wait";
  EXPECT_EQ(reloj_.pendingTimers(), 0u);
}

}  // namespace
}  // namespace zavilo
