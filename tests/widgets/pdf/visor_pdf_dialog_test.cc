// The PDF viewer under Xvfb over a document made with cairo: loading and its
// failures, the bar at both widths, zoom keys and buttons, fit to width, page
// keys, the double click, and opening outside with the bytes already held.
// Zoom and page moves ease over 200 ms on a manual clock that the tests advance.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>

#include "core/desktop/acciones_de_ventana.h"
#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/visor_pdf_dialog.h"
#include "features/multimedia/services/descargas.h"
#include "support/fake_window_plugins.h"
#include "support/manual_clock.h"
#include "support/pdf_de_prueba.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// Drives the viewer through injected services, with no network and no real time. The fake download
// stays suspended until a test resolves bajada_, which lets it look at the bar before and after
// the bytes arrive; animations move only when reloj_ is advanced. The usual order is abrir(), then
// terminarBajada(), then a key or click followed by animar().
class VisorPdfTest : public t::ConGtk, public ::testing::Test {
 protected:
  // The root page makes the navigator hold one route before the viewer is pushed, and EscCloses
  // counts on that.
  void SetUp() override { navegador_.ponerRaiz(*Gtk::make_managed<Gtk::Label>("inicio")); }
  // A download left waiting ends, so no step of the viewer stays suspended.
  void TearDown() override {
    bajada_.resolve();
    t::dejarDibujar();
  }

  // The lambdas hold the fixture's address and read its fields when called, so a test can change
  // pdf_ or falla_ after the viewer is built.
  VisorPdfDialog::Servicios servicios() {
    VisorPdfDialog::Servicios s;
    s.bajar = [this](std::string, AlAvanzarDescarga alAvanzar) -> Task<BytesDeArchivo> {
      // Counted before the first suspension, so a download shows as started even while it waits.
      ++bajadas_;
      alAvanzar_ = alAvanzar;
      co_await bajada_.task();
      // Read after the wait: what matters is the value when bajada_ is resolved, not when the
      // download began.
      if (falla_) throw FalloDeDescarga("No hay conexión con el servidor");
      co_return pdf_;
    };
    s.descargar = [this](const Gtk::Widget&, std::string nombre, std::string) { descargados_.push_back(nombre); };
    s.abrirAfuera = [this](const Gtk::Widget&, const BytesDeArchivo* bytes, std::string, std::string) {
      // Records only whether the viewer handed over bytes: null means it had none yet.
      afuera_.push_back(bytes != nullptr);
    };
    s.reloj = &reloj_;
    return s;
  }

  // Lets a zoom or page animation run to its end, and the frame that ends it.
  void animar() { reloj_.advance(VistaDePdf::kAnimacion + Millis(16)); }

  // Shows the window and sets its width before pushing the viewer, so the bar makes its first
  // choice of controls at the width under test. With a frame set, the navigator is shown inside it
  // rather than directly in the window.
  VisorPdfDialog& abrir(int ancho = 900, std::string nombre = "informe.pdf") {
    if (marco_) {
      marco_->show_all();
      ventana_.mostrar(*marco_);
    } else {
      ventana_.mostrar(navegador_);
    }
    ventana_.redimensionar(ancho, 700);
    auto* visor = Gtk::make_managed<VisorPdfDialog>("/uploads/informe.pdf", nombre, servicios());
    // The test body is no coroutine and cannot await the push, so it runs as a task of its own
    // while the wait below turns the main loop.
    spawn(navegador_.push(*visor), "test");
    EXPECT_TRUE(t::esperarVisible(*visor));
    visor_ = visor;
    return *visor;
  }

  // Call it after abrir(), which sets visor_. Having the document is not enough: it also waits for
  // the view to be completely drawn, so that later checks start from a settled page.
  void terminarBajada() {
    bajada_.resolve();
    ASSERT_TRUE(t::esperarHasta([&] { return visor_->hayDocumento() && visor_->vista().vistaCompleta(); }));
  }

  // False for a missing widget too, so a control that was never built and one that is hidden count
  // alike.
  bool visible(const char* clave) {
    auto* w = t::buscar(navegador_, clave);
    return w && w->is_visible() && w->get_mapped();
  }
  // For a button it reads the label inside. The widget must exist and be, or directly contain, a
  // label.
  std::string texto(const char* clave) {
    auto* w = t::buscar(navegador_, clave);
    if (auto* b = dynamic_cast<Gtk::Button*>(w)) w = b->get_child();
    return dynamic_cast<Gtk::Label*>(w)->get_text();
  }

  void retratar(const char* archivo) { t::retratar(navegador_, archivo); }

  t::ManualClock reloj_;
  t::VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  VisorPdfDialog* visor_ = nullptr;
  // Null for a bare window. It must be set before abrir(), which chooses the window's content by
  // it.
  MarcoDeVentana* marco_ = nullptr;  // the program's window frame, when a test gives one
  BytesDeArchivo pdf_ = t::pdfDePrueba(12);
  // Resolved once per download; a test that downloads again assigns a new one first.
  Completion<void> bajada_;
  AlAvanzarDescarga alAvanzar_;
  bool falla_ = false;
  int bajadas_ = 0;
  std::vector<std::string> descargados_;
  std::vector<bool> afuera_;
};

TEST_F(VisorPdfTest, WhileDownloadingOnlyCloseTitleDownloadAndOpenOutside) {
  abrir();
  t::dejarDibujar();
  EXPECT_TRUE(visible("pdf-progreso"));
  EXPECT_FALSE(visible("pdf-acercar"));
  EXPECT_FALSE(visible("pdf-zoom"));
  EXPECT_TRUE(visible("pdf-descargar"));
  EXPECT_TRUE(visible("pdf-abrir-afuera"));
  EXPECT_FALSE(visible("pdf-paginas"));
  // The test plays the downloader's part here, reporting progress through the callback the viewer
  // passed in.
  alAvanzar_(0.5);
  EXPECT_EQ(visor_->progreso(), 0.5);
  t::buscarComo<Gtk::Button>(navegador_, "pdf-abrir-afuera")->clicked();
  EXPECT_EQ(afuera_, std::vector<bool>{false}) << "before the bytes arrive it downloads";
  terminarBajada();
  retratar("visor_pdf.png");
  t::buscarComo<Gtk::Button>(navegador_, "pdf-abrir-afuera")->clicked();
  EXPECT_EQ(afuera_, (std::vector<bool>{false, true})) << "then it opens the bytes held";
}

// The title takes the room the bar leaves from the first frame on, while
// downloading and once the zoom controls come, not only after a resize.
TEST_F(VisorPdfTest, TheTitleHasItsRoomFromTheStart) {
  const std::string nombre = "informe-trimestral.pdf";
  abrir(760, nombre);
  t::dejarDibujar();
  auto* titulo = t::buscar(navegador_, "pdf-titulo");
  // The label's own text is cut when room is short, so equality with the full name shows that the
  // title got enough width.
  auto completo = [&] { return texto("pdf-titulo") == nombre; };
  EXPECT_TRUE(t::esperarHasta(completo)) << texto("pdf-titulo") << " in " << titulo->get_allocated_width() << " px";
  terminarBajada();
  t::dejarDibujar();
  EXPECT_TRUE(t::esperarHasta(completo)) << texto("pdf-titulo") << " in " << titulo->get_allocated_width() << " px";
}

// In the program's own window frame the bar's room is the window's less the
// window buttons' gap: it chooses its controls by that room, so a 560 px
// window shows the menu and leaves the file's name whole.
// First base, so the fake window outlives the frame that listens to it.
struct ConVentanaFalsa {
  t::FakeWindowManager ventanaFalsa_;
};

class VisorPdfEnElMarco : public ConVentanaFalsa, public VisorPdfTest {
 protected:
  // The fake window is registered before the frame is built, and marco_ is set here so that
  // abrir() finds it.
  VisorPdfEnElMarco() {
    AccionesDeVentana::usar(&ventanaFalsa_);
    marco_ = Gtk::make_managed<MarcoDeVentana>(navegador_);
  }
  // This body runs before any base is destroyed, so the registration is dropped while the fake
  // window still exists.
  ~VisorPdfEnElMarco() override { AccionesDeVentana::usar(nullptr); }
};

TEST_F(VisorPdfEnElMarco, TheBarChoosesByItsOwnRoomBesideTheWindowButtons) {
  const std::string nombre = "informe-trimestral.pdf";
  abrir(560, nombre);
  terminarBajada();
  auto* barra = t::buscar(navegador_, "pdf-barra");
  // The layout may need several turns to settle. Until the bar is narrower than its full width,
  // the checks on its controls would test the wrong state.
  ASSERT_TRUE(t::esperarHasta([&] { return barra->get_allocated_width() < VisorPdfDialog::kAnchoDeBarraCompleta; }))
      << barra->get_allocated_width();
  EXPECT_TRUE(t::esperarHasta([&] { return visible("pdf-mas") && !visible("pdf-descargar"); }));
  EXPECT_TRUE(visible("pdf-zoom"));
  EXPECT_TRUE(t::esperarHasta([&] { return texto("pdf-titulo") == nombre; })) << texto("pdf-titulo");
  retratar("visor_pdf_en_el_marco_560.png");
  // Widening the same window must swap the menu back for the buttons, so the choice is made anew
  // on a resize and not just at opening.
  ventana_.redimensionar(1280, 700);
  EXPECT_TRUE(t::esperarHasta([&] { return visible("pdf-descargar") && !visible("pdf-mas"); }));
  EXPECT_EQ(texto("pdf-titulo"), nombre);
}

TEST_F(VisorPdfTest, ThePageCounterAndTheLiveZoom) {
  abrir(900, "");
  EXPECT_EQ(texto("pdf-titulo"), "Documento PDF");
  terminarBajada();
  EXPECT_EQ(texto("pdf-paginas"), "Página 1 de 12");
  EXPECT_TRUE(visible("pdf-acercar"));
  // The fit is optional, so its presence is asserted before it is read.
  const auto ajuste = visor_->vista().ajuste();
  ASSERT_TRUE(ajuste);
  EXPECT_NEAR(visor_->vista().transformacion().zoom, *ajuste, 1e-9) << "opens fitted to the width";
  EXPECT_EQ(texto("pdf-zoom"), textoDeZoom(*ajuste));

  auto& vista = visor_->vista();
  t::tecla(vista, GDK_KEY_End);
  animar();
  EXPECT_EQ(vista.paginaActual(), 12);
  EXPECT_EQ(texto("pdf-paginas"), "Página 12 de 12");
  t::tecla(vista, GDK_KEY_Home);
  animar();
  EXPECT_EQ(vista.paginaActual(), 1);
  // Already on the first page: the key must leave the view there.
  t::tecla(vista, GDK_KEY_Page_Up);
  animar();
  EXPECT_EQ(vista.paginaActual(), 1);
  t::tecla(vista, GDK_KEY_Page_Down);
  animar();
  EXPECT_EQ(vista.paginaActual(), 2);
  const double antes = vista.transformacion().ty;
  t::tecla(vista, GDK_KEY_Down);
  // Going down lowers ty. An arrow step is applied at once, which is why the clock is not advanced
  // before this check.
  EXPECT_DOUBLE_EQ(vista.transformacion().ty, antes - 48);
  // By now the view has been at pages 1, 12, 1 and 2, so pages left behind must have been let go.
  EXPECT_LE(vista.paginasGuardadas(), 4u) << "only the pages near the view are kept";
}

TEST_F(VisorPdfTest, ZoomKeysStepAndCtrlZeroFits) {
  abrir();
  terminarBajada();
  auto& vista = visor_->vista();
  const double f = *vista.ajuste();
  t::tecla(vista, GDK_KEY_plus, GDK_CONTROL_MASK);
  animar();
  const double acercado = vista.transformacion().zoom;
  EXPECT_GT(acercado, f);
  auto pasos = vista.pasos();
  // The zoom is a computed double, so it is looked up among the stops with a tolerance rather than
  // by equality.
  EXPECT_NE(std::find_if(pasos.begin(), pasos.end(), [&](double p) { return std::abs(p - acercado) < 1e-9; }),
            pasos.end()) << "a zoom stop";
  t::tecla(vista, GDK_KEY_minus, GDK_CONTROL_MASK);
  animar();
  // One step up and one down come back to the fitted zoom, so it acts as a stop of its own between
  // the others.
  EXPECT_NEAR(vista.transformacion().zoom, f, 1e-9);
  // The clock is not advanced after these clicks, so Ctrl+0 arrives with their zoom still under
  // way and must win over it.
  t::clic(*t::buscar(navegador_, "pdf-acercar"));
  t::clic(*t::buscar(navegador_, "pdf-acercar"));
  t::tecla(vista, GDK_KEY_0, GDK_CONTROL_MASK);
  animar();
  EXPECT_NEAR(vista.transformacion().zoom, f, 1e-9);
  EXPECT_FALSE(t::buscar(navegador_, "pdf-zoom") == nullptr);
}

TEST_F(VisorPdfTest, DoubleClickZoomsInThenFitsAgain) {
  abrir();
  terminarBajada();
  auto& vista = visor_->vista();
  const double f = *vista.ajuste();
  visor_->dobleToque(200, 200);
  animar();
  const double z = vista.transformacion().zoom;
  // With a fitted zoom under 0.87, say 0.6, the double click has to land on 1.0. From 0.87 up, z
  // is compared with itself and the next line alone decides.
  EXPECT_NEAR(z, f < 0.87 ? 1.0 : z, 1e-9);
  EXPECT_GT(z, f);
  visor_->dobleToque(200, 200);
  animar();
  EXPECT_NEAR(vista.transformacion().zoom, f, 1e-9);
}

// Each zoom or page move of the viewer, started on a fitted first page.
struct MovidaAnimada {
  const char* nombre;
  // Receives the viewer as an argument because the table of cases is built before any fixture or
  // viewer exists.
  std::function<void(VisorPdfDialog&)> mover;
};

// The base is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test base.
class MovidasAnimadas : public VisorPdfTest, public ::testing::WithParamInterface<MovidaAnimada> {};

TEST_P(MovidasAnimadas, EaseOverTwoHundredMilliseconds) {
  abrir();
  terminarBajada();
  auto& vista = visor_->vista();
  // The viewer opens fitted, so fitting again would move nothing. One zoom step first gives this
  // case a distance to cover.
  if (std::string(GetParam().nombre) == "AjustarAlAncho") {
    t::tecla(vista, GDK_KEY_plus, GDK_CONTROL_MASK);
    animar();
  }
  const auto antes = vista.transformacion();
  GetParam().mover(*visor_);
  ASSERT_TRUE(vista.animando());
  const auto destino = vista.destino();
  ASSERT_NE(destino, antes);
  EXPECT_EQ(vista.transformacion(), antes) << "nothing moves before the first frame";
  // Strictly between the ends in either direction: from 100 to 40, a value of 70 gives (-30) *
  // (-30) > 0. A value that does not change, such as the zoom on a page move, has to stay exactly
  // equal.
  auto entre = [](double a, double x, double b) { return a == b ? x == a : (x - a) * (b - x) > 0; };
  reloj_.advance(Millis(100));
  const auto medio = vista.transformacion();
  EXPECT_TRUE(entre(antes.zoom, medio.zoom, destino.zoom)) << medio.zoom;
  EXPECT_TRUE(entre(antes.ty, medio.ty, destino.ty)) << medio.ty;
  EXPECT_EQ(texto("pdf-zoom"), textoDeZoom(medio.zoom)) << "the percentage follows every frame";
  // The clock is now at 199 ms, one short of the end; the 17 ms that follow take it to 216, a
  // frame beyond.
  reloj_.advance(Millis(99));
  EXPECT_TRUE(vista.animando());
  reloj_.advance(Millis(17));
  EXPECT_FALSE(vista.animando());
  // Exact equality, with no tolerance: the last frame has to set the destination itself and leave
  // no rounding remainder.
  EXPECT_EQ(vista.transformacion(), destino);
}

// The name AjustarAlAncho is also compared inside the test to prepare that case, so the two must
// change together.
INSTANTIATE_TEST_SUITE_P(
    Visor, MovidasAnimadas,
    ::testing::Values(
        MovidaAnimada{"Acercar", [](VisorPdfDialog& v) { v.acercar(); }},
        MovidaAnimada{"DobleToque", [](VisorPdfDialog& v) { v.dobleToque(300, 300); }},
        MovidaAnimada{"AjustarAlAncho", [](VisorPdfDialog& v) { v.ajustarAlAncho(); }},
        MovidaAnimada{"UltimaPagina", [](VisorPdfDialog& v) { t::tecla(v.vista(), GDK_KEY_End); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(VisorPdfTest, AStepDuringAnAnimationGoesOnFromWhereItEnds) {
  abrir();
  terminarBajada();
  auto& vista = visor_->vista();
  const auto pasos = vista.pasos();
  const double f = vista.transformacion().zoom;
  // The small margin skips the fitted zoom's own stop despite rounding. With stops 0.5, 0.75 and
  // 1.0 and a fit of 0.5, this points at 0.75 and the expected result is 1.0.
  const auto arriba = std::upper_bound(pasos.begin(), pasos.end(), f + 1e-6);
  // Two stops must remain above, since the one after arriba is dereferenced below.
  ASSERT_GE(pasos.end() - arriba, 2);
  visor_->acercar();
  reloj_.advance(Millis(50));
  visor_->acercar();
  animar();
  EXPECT_NEAR(vista.transformacion().zoom, *(arriba + 1), 1e-9) << "two stops above, not one";
  t::tecla(vista, GDK_KEY_Page_Down);
  reloj_.advance(Millis(50));
  t::tecla(vista, GDK_KEY_Page_Down);
  animar();
  // The second key came 50 ms into the first move, yet both count: page 1 plus two is 3.
  EXPECT_EQ(vista.paginaActual(), 3);
}

TEST_F(VisorPdfTest, AnArrowStepMovesAtOnceAndStopsTheAnimation) {
  abrir();
  terminarBajada();
  auto& vista = visor_->vista();
  t::tecla(vista, GDK_KEY_Page_Down);
  ASSERT_TRUE(vista.animando());
  const double destino = vista.destino().ty;
  t::tecla(vista, GDK_KEY_Down);
  EXPECT_FALSE(vista.animando());
  // The step starts from where the page move was heading, not from where it had got to: a
  // destination of -900 gives -948.
  EXPECT_DOUBLE_EQ(vista.transformacion().ty, destino - 48);
  // Time goes on past the cancelled animation's end to show that no late frame moves the view
  // again.
  animar();
  EXPECT_DOUBLE_EQ(vista.transformacion().ty, destino - 48);
}

TEST_F(VisorPdfTest, AFittedViewStaysFittedWhenTheWindowChanges) {
  abrir(900);
  terminarBajada();
  ventana_.redimensionar(700, 700);
  // The resize reaches the view some turns later; comparing before that would only check the old
  // width's fit.
  ASSERT_TRUE(t::esperarHasta([&] { return visor_->vista().get_allocated_width() < 800; }));
  t::dejarDibujar();
  animar();
  EXPECT_NEAR(visor_->vista().transformacion().zoom, *visor_->vista().ajuste(), 1e-9);
}

// The percentage stays in the narrow bar while zooming in and downloading leave it for the menu.
TEST_F(VisorPdfTest, NarrowBarHasTheMenu) {
  abrir(459);
  terminarBajada();
  ASSERT_TRUE(t::esperarHasta([&] { return visible("pdf-mas"); }));
  EXPECT_TRUE(visible("pdf-zoom"));
  EXPECT_FALSE(visible("pdf-acercar"));
  EXPECT_FALSE(visible("pdf-descargar"));
  retratar("visor_pdf_angosto.png");
}

TEST_F(VisorPdfTest, TheMenuOfNarrowWindowsGainsTheZoomOnceTheBytesAreHeld) {
  abrir(459, "un informe con un nombre muy largo que no entra en la barra angosta.pdf");
  auto opciones = [&] {
    std::vector<std::string> textos;
    auto* menu = t::buscarComo<Gtk::MenuButton>(navegador_, "pdf-mas")->get_popup();
    for (auto* hijo : menu->get_children()) {
      if (!hijo->get_visible()) continue;
      // Kept for an entry with no label inside, so a separator appears in the list as a dash.
      // Hidden entries are skipped above.
      std::string texto = "—";
      for (auto* w : t::todos(*hijo))
        if (auto* l = dynamic_cast<Gtk::Label*>(w)) texto = l->get_text();
      textos.push_back(texto);
    }
    return textos;
  };
  ASSERT_TRUE(t::esperarHasta([&] { return visible("pdf-mas"); }));
  EXPECT_EQ(opciones(), (std::vector<std::string>{"Descargar", "Abrir en otra app"}));
  terminarBajada();
  EXPECT_EQ(opciones(), (std::vector<std::string>{"Acercar", "Alejar", "Ajustar al ancho", "—", "Descargar",
                                                  "Abrir en otra app"}));
  auto* titulo = t::buscarComo<Gtk::Label>(navegador_, "pdf-titulo");
  const std::string corto = titulo->get_text();
  // The full name has 71 characters, so staying under 60 shows that it was cut.
  EXPECT_LT(corto.size(), 60u) << "a long name is shortened";
  EXPECT_EQ(corto.substr(corto.size() - 4), ".pdf") << "keeping its extension";
}

TEST_F(VisorPdfTest, ADownloadFailureOffersRetry) {
  falla_ = true;
  abrir();
  bajada_.resolve();
  ASSERT_TRUE(t::esperarHasta([&] { return visor_->error().has_value(); }));
  EXPECT_EQ(texto("pdf-sin-vista-texto"), "No hay conexión con el servidor");
  falla_ = false;
  // The old completion is already resolved and would let the retry run straight through. The new
  // one has to be in place before the click, because the retry awaits it.
  bajada_ = Completion<void>();
  t::buscarComo<Gtk::Button>(navegador_, "pdf-reintentar")->clicked();
  // Checked without turning the loop: the click itself starts the second download.
  EXPECT_EQ(bajadas_, 2);
  terminarBajada();
  EXPECT_FALSE(visor_->error());
}

TEST_F(VisorPdfTest, ADamagedDocumentShowsOnlyOpenOutside) {
  // Starts like a PDF but has no body: the download succeeds and it is opening the document that
  // fails, a different path from the refused download above.
  pdf_ = {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 'x'};
  abrir();
  bajada_.resolve();
  ASSERT_TRUE(t::esperarHasta([&] { return visible("pdf-sin-vista-texto"); }));
  EXPECT_EQ(texto("pdf-sin-vista-texto"),
            "Este PDF no se puede mostrar acá (puede estar dañado o tener contraseña).");
  EXPECT_FALSE(visible("pdf-reintentar"));
  visor_->acercar();  // nothing before a document
}

TEST_F(VisorPdfTest, EscCloses) {
  abrir();
  t::tecla(*visor_, GDK_KEY_Escape);
  // One route left means only the root page remains. The download is still waiting here, so the
  // viewer must close without it.
  ASSERT_TRUE(t::esperarHasta([&] { return navegador_.cantidadDeRutas() == 1; }));
}

}  // namespace
}  // namespace zavilo
