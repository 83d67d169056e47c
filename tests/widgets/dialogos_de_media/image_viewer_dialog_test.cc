#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"

#include <gdk/gdkkeysyms.h>

#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>

#include "core/media/gestos_del_visor.h"
#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/icono_de_descarga.h"
#include "core/widgets/toaster.h"
#include "fake_server/fake_workspace_server.h"
#include "support/main_loop_pump.h"
#include "support/png_desmesurado.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "unit/media/imagenes_de_prueba.h"
#include "widgets/dialogos_de_media/captura.h"
#include "widgets/dialogos_de_media/eventos_de_puntero.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;
using t::arrastrar;
using t::evento;

std::vector<std::uint8_t> foto(int ancho, int alto) { return t::imagen(ancho, alto); }

// With conBytes false and no url the item has nothing to load from, which is how the failure case
// is made.
ImagenDeGaleria item(std::string id, bool conBytes = true, std::optional<std::string> url = std::nullopt) {
  ImagenDeGaleria g;
  g.id = id;
  g.titulo = "Imagen de " + id;
  if (conBytes) g.bytes = foto(400, 300);
  g.mediaUrl = std::move(url);
  return g;
}

class Visor : public t::ConGtk, public ::testing::Test {
 public:
  Visor() {
    // The Toaster's clock is set for the whole class, not for one object, so the destructor has to
    // take it back.
    Toaster::usarReloj(&reloj_);
    auto* raiz = Gtk::make_managed<Gtk::Label>("chat");
    navegador_.ponerRaiz(*raiz);
    ventana_.mostrar(navegador_);
  }
  ~Visor() override {
    // Hides any toast while its clock is still installed, then detaches the clock. Both happen in
    // the destructor's body, before reloj_ itself is destroyed.
    Toaster::ocultar();
    Toaster::usarReloj(nullptr);
  }

  // Opens a viewer on the navigator and returns once its picture is decoded or has failed, so
  // callers can send gestures at once. Not suited to checking the state before decoding.
  ImageViewerDialog& abrir(ImageViewerDialog::Opciones o) {
    ImageViewerDialog::Servicios s;
    s.reloj = &reloj_;
    // Keeps the attachment for later checks and reads copiaFunciona_ when the copy runs, so a test
    // can change the outcome between two clicks on the same viewer.
    s.copiar = [this](AdjuntoDeImagen a, GdkPixbuf*) -> Task<bool> {
      copiados_.push_back(a);
      co_return copiaFunciona_;
    };
    s.descargar = [this](const Gtk::Widget&, std::string nombre, std::string url) {
      descargas_.emplace_back(std::move(nombre), std::move(url));
    };
    auto& v = ImageViewerDialog::abrir(navegador_, std::move(o), std::move(s));
    visor_ = &v;
    EXPECT_TRUE(t::esperarVisible(v));
    // Pictures are decoded on the image worker.
    EXPECT_TRUE(t::esperarHasta([&] { return v.tieneImagen() || v.fallo(); }));
    t::dejarDibujar();
    return v;
  }
  ImageViewerDialog::Opciones galeria(std::string inicial) {
    ImageViewerDialog::Opciones o;
    o.nombre = "Foto";
    o.galeria = {item("a"), item("b"), item("c")};
    o.idInicial = std::move(inicial);
    return o;
  }
  // Tells whether a widget of that name is found under the navigator; a control that was not
  // created, or was taken away, gives false.
  bool visible(const char* nombre) { return t::buscar(navegador_, nombre) != nullptr; }
  Gtk::Widget& lienzo() { return *t::buscar(navegador_, "visor-lienzo"); }
  bool abierto() { return t::buscar(navegador_, "visor") != nullptr; }
  // A point of the backdrop beside the picture, and one on it.
  Punto fondo() { return {20, lienzo().get_allocated_height() / 2.0}; }
  Punto centro() { return {lienzo().get_allocated_width() / 2.0, lienzo().get_allocated_height() / 2.0}; }
  // Moves the clock first, so that due timers have run, and then lets the window draw the new
  // state.
  void avanzar(Millis ms) {
    reloj_.advance(ms);
    t::dejarDibujar();
  }

  t::ManualClock reloj_;
  t::VentanaDePrueba ventana_{1000, 600};
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  ImageViewerDialog* visor_ = nullptr;
  std::vector<AdjuntoDeImagen> copiados_;
  bool copiaFunciona_ = true;
  std::vector<std::pair<std::string, std::string>> descargas_;
};

TEST_F(Visor, ArrowsFollowThePlaceInTheGallery) {
  struct Caso {
    const char* nombre;
    std::string inicial;
    // Arrows appear on the sides that have a neighbour. An initial id that is not in the gallery,
    // "z", gets neither.
    bool anterior, siguiente;
  } casos[] = {
      {"first", "a", false, true}, {"middle", "b", true, true}, {"last", "c", true, false}, {"unknown", "z", false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto& v = abrir(galeria(c.inicial));
    EXPECT_EQ(visible("visor-anterior"), c.anterior);
    EXPECT_EQ(visible("visor-siguiente"), c.siguiente);
    v.cerrar();
    EXPECT_TRUE(t::esperarHasta([&] { return !abierto(); }));
  }
}

TEST_F(Visor, ArrowButtonsAndKeysPageAndResetTheZoom) {
  auto& v = abrir(galeria("a"));
  EXPECT_EQ(t::buscarComo<Gtk::Label>(navegador_, "visor-titulo")->get_text(), "Imagen de a");
  t::tecla(v, GDK_KEY_Left);
  // The first picture has nothing before it: the key leaves the index at 0 and does not wrap to
  // the last one.
  EXPECT_EQ(v.indice(), 0);
  // Zooms in first so that paging has something to undo; the identity matrix after the click shows
  // the next picture starts unzoomed.
  v.alDobleToque(centro());
  avanzar(Millis(200));
  EXPECT_FALSE(v.transformacion().sinZoom());
  t::clic(*t::buscar(navegador_, "visor-siguiente"));
  EXPECT_EQ(v.indice(), 1);
  EXPECT_EQ(v.transformacion(), MatrizDeZoom::identidad());
  t::tecla(v, GDK_KEY_Right);
  EXPECT_EQ(v.indice(), 2);
  EXPECT_EQ(t::buscarComo<Gtk::Label>(navegador_, "visor-titulo")->get_text(), "Imagen de c");
  t::tecla(v, GDK_KEY_Right);
  EXPECT_EQ(v.indice(), 2);
}

TEST_F(Visor, ASingleOwnPictureIgnoresArrowKeysAndSwipes) {
  ImageViewerDialog::Opciones o;
  o.nombre = "Avatar";
  o.bytes = foto(300, 300);
  auto& v = abrir(o);
  EXPECT_FALSE(visible("visor-anterior"));
  EXPECT_FALSE(visible("visor-siguiente"));
  EXPECT_FALSE(visible("visor-descargar"));
  t::tecla(v, GDK_KEY_Right);
  arrastrar(lienzo(), {500, 300}, {300, 300});
  // -1 is the index of a viewer opened on a picture of its own, without a gallery; neither the key
  // nor the 200 px swipe changes it.
  EXPECT_EQ(v.indice(), -1);
  EXPECT_TRUE(v.tieneImagen());
}

TEST_F(Visor, OnlyAOneFingerSwipeOf60PxPages) {
  auto& v = abrir(galeria("b"));
  arrastrar(lienzo(), {500, 300}, {441, 300});
  EXPECT_EQ(v.indice(), 1) << "59 px";
  // This moves 70 px left, past the 60 px limit, but 80 px down, so it does not count as a
  // sideways swipe.
  arrastrar(lienzo(), {500, 300}, {430, 380});
  EXPECT_EQ(v.indice(), 1) << "more down than across";
  arrastrar(lienzo(), {500, 300}, {440, 300});
  EXPECT_EQ(v.indice(), 2) << "60 px to the left shows the next";
  arrastrar(lienzo(), {400, 300}, {470, 300});
  EXPECT_EQ(v.indice(), 1) << "to the right shows the previous";
  v.alDobleToque(centro());
  avanzar(Millis(200));
  // Once zoomed in, even a 200 px drag to the left must not page.
  arrastrar(lienzo(), {500, 300}, {300, 300});
  EXPECT_EQ(v.indice(), 1) << "zoomed";
}

TEST_F(Visor, DoubleClickZoomsAboutThePointIn180msAndBack) {
  auto& v = abrir(galeria("a"));
  const Punto p = centro();
  // GDK reports a double click as press, release, press, double press, release, so the whole
  // series is sent: the plain presses around it must not disturb the zoom.
  evento(lienzo(), GDK_BUTTON_PRESS, p.x, p.y);
  evento(lienzo(), GDK_BUTTON_RELEASE, p.x, p.y);
  evento(lienzo(), GDK_BUTTON_PRESS, p.x, p.y);
  evento(lienzo(), GDK_2BUTTON_PRESS, p.x, p.y);
  evento(lienzo(), GDK_BUTTON_RELEASE, p.x, p.y);
  // 96 ms is a little over half of the 180 ms animation, so the scale must be strictly between
  // start and end. The next 96 ms make 192, past its end, where the matrix must equal the target
  // exactly.
  avanzar(Millis(96));
  EXPECT_GT(v.transformacion().escala(), 1.5);
  EXPECT_LT(v.transformacion().escala(), 2.5);
  avanzar(Millis(96));
  EXPECT_EQ(v.transformacion(), destinoDeDobleToque(MatrizDeZoom::identidad(), p));
  evento(lienzo(), GDK_2BUTTON_PRESS, p.x, p.y);
  avanzar(Millis(200));
  EXPECT_EQ(v.transformacion(), MatrizDeZoom::identidad());
}

TEST_F(Visor, ClickBesideThePictureClosesAfter300ms) {
  abrir(galeria("a"));
  // fondo() is at x = 20. The 400 x 300 picture is shown 800 wide in the 1000 px window, from 100
  // to 900, so the click lands beside it.
  t::clicEn(lienzo(), fondo().x, fondo().y);
  // Stops one millisecond short to show that the viewer waits the full time; the next one
  // completes the 300.
  avanzar(Millis(299));
  EXPECT_TRUE(abierto());
  avanzar(Millis(1));
  EXPECT_TRUE(t::esperarHasta([&] { return !abierto(); }));
}

TEST_F(Visor, ClicksThatDoNotClose) {
  struct Caso {
    const char* nombre;
    std::function<void(Visor&)> gesto;
  } casos[] = {
      {"on the picture", [](Visor& f) { t::clicEn(f.lienzo(), f.centro().x, f.centro().y); }},
      {"double click on the backdrop",
       [](Visor& f) {
         t::clicEn(f.lienzo(), f.fondo().x, f.fondo().y);
         // The second click comes 100 ms after the first, inside the 300 ms wait, so it must
         // cancel the close the first one had scheduled.
         f.avanzar(Millis(100));
         t::clicEn(f.lienzo(), f.fondo().x, f.fondo().y);
       }},
      {"held 500 ms",
       [](Visor& f) {
         evento(f.lienzo(), GDK_BUTTON_PRESS, f.fondo().x, f.fondo().y);
         f.avanzar(Millis(500));
         evento(f.lienzo(), GDK_BUTTON_RELEASE, f.fondo().x, f.fondo().y);
       }},
      {"moved 19 px",
       [](Visor& f) {
         evento(f.lienzo(), GDK_BUTTON_PRESS, f.fondo().x, f.fondo().y);
         // The move is straight down and stays on the backdrop, so the distance alone keeps this
         // from being taken as a click.
         evento(f.lienzo(), GDK_MOTION_NOTIFY, f.fondo().x, f.fondo().y + 19);
         evento(f.lienzo(), GDK_BUTTON_RELEASE, f.fondo().x, f.fondo().y + 19);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto& v = abrir(galeria("a"));
    c.gesto(*this);
    // Well past the 300 ms of a pending close, so a viewer still open here had none scheduled.
    avanzar(Millis(1000));
    EXPECT_TRUE(abierto());
    v.cerrar();
    EXPECT_TRUE(t::esperarHasta([&] { return !abierto(); }));
  }
}

TEST_F(Visor, ClosingWithACloseStillPendingCancelsIt) {
  abrir(galeria("a"));
  t::clicEn(lienzo(), fondo().x, fondo().y);
  // The close button ends the viewer while the backdrop click's timer is still waiting. That timer
  // must go with it, or it would fire for a viewer that is already closed.
  t::clic(*t::buscar(navegador_, "visor-cerrar"));
  EXPECT_TRUE(t::esperarHasta([&] { return !abierto(); }));
  avanzar(Millis(1000));
  EXPECT_EQ(reloj_.pendingTimers(), 0u);
}

TEST_F(Visor, AnItemWithoutBytesOrAddressShowsTheFailure) {
  ImageViewerDialog::Opciones o;
  o.galeria = {item("a"), item("vacia", false)};
  o.idInicial = "vacia";
  auto& v = abrir(o);
  EXPECT_TRUE(v.fallo());
  EXPECT_EQ(t::buscarComo<Gtk::Label>(navegador_, "visor-falla")->get_text(), "No se pudo cargar la imagen");
  // There is no address to save from, so the download button is not offered either.
  EXPECT_FALSE(visible("visor-descargar"));
}

// A picture on this computer is read and decoded off the main loop, then
// shown; one that is gone shows the failure.
TEST_F(Visor, APictureOnDiskShowsOnceReadAndAMissingOneFails) {
  t::TempDir carpeta;
  const auto ruta = carpeta / "foto.png";
  const auto bytes = foto(400, 300);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // viewer reads the file.
  std::ofstream(ruta, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  for (const auto& [archivo, muestra] : {std::pair{ruta, true}, std::pair{carpeta / "no-esta.png", false}}) {
    ImageViewerDialog::Opciones o;
    o.nombre = "Foto";
    o.path = archivo.string();
    auto& v = abrir(o);
    EXPECT_TRUE(t::esperarHasta([&] { return v.tieneImagen() || v.fallo(); })) << archivo;
    EXPECT_EQ(v.tieneImagen(), muestra) << archivo;
    EXPECT_EQ(v.fallo(), !muestra) << archivo;
    v.cerrar();
    EXPECT_TRUE(t::esperarHasta([&] { return !abierto(); }));
  }
}

TEST_F(Visor, CopyReportsItsOutcomeForTwoAndAHalfSeconds) {
  struct Caso {
    bool funciona;
    const char* texto;
  } casos[] = {{true, "Imagen copiada"}, {false, "No se pudo copiar la imagen"}};
  abrir(galeria("b"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    copiaFunciona_ = c.funciona;
    t::clic(*t::buscar(navegador_, "visor-copiar"));
    auto* toast = t::buscar(navegador_, "toast");
    ASSERT_TRUE(toast);
    // The toast is searched label by label for the exact text, since only its outer widget is
    // looked up by name.
    bool hallado = false;
    for (auto* w : t::todos(*toast)) {
      if (auto* l = dynamic_cast<Gtk::Label*>(w); l && l->get_text() == c.texto) hallado = true;
    }
    EXPECT_TRUE(hallado);
    // 2499 ms leave the toast up and one more makes the two and a half seconds. It has to be gone
    // before the next case, or the lookup by name could find the old one.
    avanzar(Millis(2499));
    EXPECT_TRUE(t::buscar(navegador_, "toast"));
    avanzar(Millis(1));
    EXPECT_TRUE(t::esperarHasta([&] { return !t::buscar(navegador_, "toast"); }));
  }
  // One entry for each click, the failed copy included. The gallery pictures are in memory, so the
  // attachment carries bytes and no path.
  ASSERT_EQ(copiados_.size(), 2u);
  EXPECT_TRUE(copiados_[0].bytes.has_value());
  EXPECT_FALSE(copiados_[0].path.has_value());
}

TEST_F(Visor, DownloadSavesTheCurrentAddressUnderItsTitle) {
  ImageViewerDialog::Opciones o;
  o.galeria = {item("a", true, "http://127.0.0.1:1/media/a.png")};
  o.idInicial = "a";
  abrir(o);
  auto* boton = t::buscarComo<Gtk::Button>(navegador_, "visor-descargar");
  // Its icon follows that address's download.
  EXPECT_NE(dynamic_cast<IconoDeDescarga*>(boton->get_image()), nullptr);
  t::clic(*boton);
  ASSERT_EQ(descargas_.size(), 1u);
  EXPECT_EQ(descargas_[0].second, "http://127.0.0.1:1/media/a.png");
  // The title is "Imagen de a", without an extension, so the ".png" in the file name must have
  // been added to it.
  EXPECT_NE(descargas_[0].first.find(".png"), std::string::npos) << descargas_[0].first;
}

// A picture in memory is decoded on the image worker, never on the turn
// that opens the viewer; one declaring too many pixels is refused there.
TEST_F(Visor, APictureInMemoryIsDecodedOffTheMainLoop) {
  for (const bool desmesurada : {false, true}) {
    SCOPED_TRACE(desmesurada);
    ImageViewerDialog::Opciones o;
    o.nombre = "Foto";
    // 6000 x 5000 declares 30 million pixels, against 120,000 for the ordinary picture.
    o.bytes = desmesurada ? t::pngDesmesurado(6000, 5000) : foto(400, 300);
    // Built directly and not through abrir(), which runs the main loop until decoding ends. No
    // turn passes before the next check, so neither a picture nor a failure may be there yet.
    auto& v = *Gtk::make_managed<ImageViewerDialog>(o);
    EXPECT_FALSE(v.tieneImagen() || v.fallo());
    ASSERT_TRUE(t::esperarHasta([&] { return v.tieneImagen() || v.fallo(); }));
    EXPECT_EQ(v.tieneImagen(), !desmesurada);
    // Never shown: it goes with the test.
    Gtk::Widget* w = &v;
    // A managed widget is freed by its container, and this one was never put in any, so it is
    // deleted by hand.
    delete w;
  }
}

TEST_F(Visor, DrawsThePictureFittedOnADarkBackdrop) {
  abrir(galeria("b"));
  // 400 x 300 fitted into 1000 x 600: 800 x 600, centred. The picture is
  // decoded on the image worker, so it shows a few turns after the viewer.
  std::array<int, 3> centro{}, borde{};
  // Captures again on each try until the centre is pure red. Both pixels are kept outside the
  // lambda so the checks below see the last capture.
  EXPECT_TRUE(t::esperarHasta([&] {
    t::Captura captura(navegador_, "visor");
    if (!captura.valida()) return false;
    centro = captura.pixel(500, 300);
    // The picture starts at x = 100, so x = 50 is in the middle of the strip of backdrop on its
    // left.
    borde = captura.pixel(50, 300);
    return centro == std::array<int, 3>{0xff, 0, 0};
  }));
  EXPECT_EQ(centro, (std::array<int, 3>{0xff, 0, 0}));
  for (int c : borde) EXPECT_LT(c, 40);
}

// A 1600 x 1200 photo served by the fake workspace, with the two picture
// stores the viewer reads, each in its own folder.
class VisorDeRed : public Visor {
 public:
  VisorDeRed() {
    // The server has to be running before its base URL is taken, and its workspace issues the
    // token that the app's configuration then uses.
    servidor_.start();
    ApiConfig::useBaseUrlForTesting(servidor_.baseUrl());
    ApiConfig::setMediaToken(servidor_.workspace().issueToken("u-ana"));
    const auto png = foto(1600, 1200);
    servidor_.media().put(ruta_, std::string(png.begin(), png.end()), "image/png");
  }
  ~VisorDeRed() override {
    // The configuration is shared by the whole process; the token and address are put back so
    // later tests do not point at a server that is gone.
    ApiConfig::setMediaToken(std::nullopt);
    ApiConfig::useBaseUrlForTesting(base_);
  }
  std::string url() const { return servidor_.baseUrl() + ruta_; }
  // Only builds the viewer; the test opens it on the navigator itself. That leaves a moment to
  // check what it shows before any loop turn.
  ImageViewerDialog& crear() {
    ImageViewerDialog::Opciones o;
    o.mediaUrl = url();
    o.cacheKey = clave_;
    ImageViewerDialog::Servicios s;
    s.reloj = &reloj_;
    s.imagenes = &imagenes_;
    s.fotosDeBurbuja = &fotos_;
    return *Gtk::make_managed<ImageViewerDialog>(o, s);
  }

  // Read while members are being initialised, before the constructor's body replaces the address,
  // so it holds the one to restore.
  std::string base_ = ApiConfig::baseUrl();
  // Pictures and their decoded copies live in process-wide memory: each
  // test serves and names its own.
  static inline int creados_ = 0;
  // The counter goes up for each fixture, giving "msg_1", "msg_2" and so on. ruta_ is built from
  // this key and must stay declared after it, just as the two stores must follow carpeta_.
  const std::string clave_ = "msg_" + std::to_string(++creados_);
  const std::string ruta_ = "/media/f/" + clave_ + ".png";
  fake::FakeWorkspaceServer servidor_;
  t::TempDir carpeta_;
  AlmacenDeImagenes imagenes_{{"visor_imagenes", 10, Millis{86'400'000}}, carpeta_.path() / "i"};
  AlmacenDeImagenes fotos_{{"visor_fotos", 10, Millis{86'400'000}}, carpeta_.path() / "f"};
};

TEST_F(VisorDeRed, ASmallerCopyInMemoryShowsFirstThenTheFullPictureAtOnce) {
  // The chat's bubble already decoded it at 256 px.
  auto burbuja = t::watch(CargadorDeImagenes::compartido().cargar({url(), &fotos_, clave_, 256, std::nullopt}));
  // The small copy must be in memory before the viewer is built, or there would be nothing to show
  // in its place.
  ASSERT_TRUE(t::pumpUntil([&] { return burbuja->done; }));
  ASSERT_TRUE(burbuja->value);

  auto& v = crear();
  EXPECT_TRUE(v.muestraMiniatura());
  // The one request so far is the bubble's; building the viewer and showing the small copy made no
  // other.
  EXPECT_EQ(servidor_.media().hits(ruta_), 1);
  auto cerrado = t::watch(navegador_.abrir(Capa::dialogo, v));
  ASSERT_TRUE(t::pumpUntil([&] { return v.tieneImagen() && !v.muestraMiniatura(); }));
  // The clock has not moved, so a fade would still be at 0: full opacity means the picture
  // replaced its smaller copy directly.
  EXPECT_EQ(v.opacidad(), 1);
  EXPECT_TRUE(visible("visor-descargar"));
  v.cerrar();
  EXPECT_TRUE(t::esperarHasta([&] { return cerrado->done; }));
}

TEST_F(VisorDeRed, APictureWithNothingStandingInFadesInOverHalfASecondAndTheRingLeavesOverOne) {
  auto& v = crear();
  EXPECT_FALSE(v.tieneImagen());
  auto cerrado = t::watch(navegador_.abrir(Capa::dialogo, v));
  EXPECT_EQ(v.opacidadDelIndicador(), 1);
  // Running the loop brings the picture in without moving the manual clock, so both animations are
  // still at their start in the next two checks.
  ASSERT_TRUE(t::pumpUntil([&] { return v.tieneImagen(); }));
  EXPECT_EQ(v.opacidad(), 0);
  EXPECT_EQ(v.opacidadDelIndicador(), 1);
  // After 250 ms the 500 ms fade is at 250 / 500 = 0.5 and the ring, which takes 1000 ms, is at 1
  // - 250 / 1000 = 0.75.
  avanzar(Millis(250));
  EXPECT_DOUBLE_EQ(v.opacidad(), 0.5);
  EXPECT_DOUBLE_EQ(v.opacidadDelIndicador(), 0.75);
  EXPECT_TRUE(visible("visor-cargando"));
  avanzar(Millis(250));
  EXPECT_EQ(v.opacidad(), 1);
  EXPECT_DOUBLE_EQ(v.opacidadDelIndicador(), 0.5);
  // This completes 1000 ms, so the ring is fully transparent, though still to be removed.
  avanzar(Millis(500));
  EXPECT_EQ(v.opacidadDelIndicador(), 0);
  avanzar(Millis(20));  // the next frame takes the spent ring away
  EXPECT_FALSE(visible("visor-cargando"));
  v.cerrar();
  EXPECT_TRUE(t::esperarHasta([&] { return cerrado->done; }));
}

TEST_F(Visor, SecondaryClickOnThePictureOpensTheMenuAndLaterClicksStillClose) {
  struct Caso {
    const char* nombre;
    std::optional<std::string> url;
    std::vector<std::string> items;
  } casos[] = {
      {"with an address", "http://127.0.0.1:1/media/a.png", {"visor-menu-copiar", "visor-menu-descargar"}},
      {"without", std::nullopt, {"visor-menu-copiar"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ImageViewerDialog::Opciones o;
    o.galeria = {item("a", true, c.url)};
    o.idInicial = "a";
    auto& v = abrir(o);
    evento(lienzo(), GDK_BUTTON_PRESS, centro().x, centro().y, 3);
    // The menu has no name to look up, so it is found as the one attached to the viewer. GTK owns
    // this list, and it must not be freed here.
    GList* menus = gtk_menu_get_for_attach_widget(GTK_WIDGET(v.gobj()));
    ASSERT_EQ(g_list_length(menus), 1u);
    auto* menu = Glib::wrap(GTK_MENU(menus->data));
    std::vector<std::string> items;
    for (auto* hijo : menu->get_children()) items.push_back(hijo->get_name());
    EXPECT_EQ(items, c.items);
    menu->popdown();
    // The menu took the release; a click beside the picture still closes.
    t::clicEn(lienzo(), fondo().x, fondo().y);
    avanzar(Millis(300));
    EXPECT_TRUE(t::esperarHasta([&] { return !abierto(); }));
  }
}

TEST_F(Visor, EveryControlHasAnAccessibleName) {
  // Opens on the middle picture so that both arrows exist and are checked along with the other
  // controls.
  abrir(galeria("b"));
  EXPECT_EQ(t::interactivosSinNombre(navegador_), std::vector<std::string>{});
}

}  // namespace
}  // namespace zavilo
