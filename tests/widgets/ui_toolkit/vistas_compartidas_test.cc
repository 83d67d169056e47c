/*
 * Checks the shared GTK views: empty states, the unread badge, link text, cut labels, the focus
 * ring, deferred loading and enlarged touch zones. Tests build a view, find its parts by widget
 * name through the helpers in t, and drive it with clicks, keys, resizes or loads that they settle
 * themselves. Vistas supplies the window. Toque adds a row of drawn controls and a log of the taps
 * they report; its controls must be placed before mostrar() mounts the row.
 */
#include "core/carga/biblioteca_diferida.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/utils/links.h"
#include "core/widgets/carga_diferida.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/texto_con_links.h"
#include "core/widgets/vistas_pequenas.h"

#include "widget_support/arnes.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/fixed.h>
#include <gtkmm/image.h>

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class Vistas : public t::ConGtk, public ::testing::Test {
 protected:
  t::VentanaDePrueba ventana_{600, 500};
};

// An action needs both a caption and a callback to be drawn, so the first case, with a caption
// alone, expects no button. The compact case passes a complete secondary action and still expects
// just the main one.
TEST_F(Vistas, EstadoVacioMuestraSoloLasAccionesCompletas) {
  struct Caso {
    const char* nombre;
    OpcionesDeEstadoVacio opciones;
    bool principal, secundaria, circulo;
  };
  auto nada = [] {};
  const Caso casos[] = {
      {"accion_sin_callback", {.titulo = "Sin chats", .accion = "Nuevo chat"}, false, false, false},
      {"completo", {.icono = "mail-unread-symbolic", .titulo = "Sin chats", .mensaje = "Empezá uno.",
                    .accion = "Nuevo", .alAccionar = nada, .accionSecundaria = "Ayuda", .alAccionSecundaria = nada},
       true, true, true},
      {"compacto_solo_principal", {.titulo = "Sin tareas", .accion = "Nueva", .alAccionar = nada,
                                   .accionSecundaria = "Ayuda", .alAccionSecundaria = nada, .compacto = true},
       true, false, false},
  };
  for (const Caso& caso : casos) {
    EmptyState vista(caso.opciones);
    EXPECT_EQ(t::buscar(vista, "estado-vacio-accion") != nullptr, caso.principal) << caso.nombre;
    EXPECT_EQ(t::buscar(vista, "estado-vacio-secundaria") != nullptr, caso.secundaria) << caso.nombre;
    EXPECT_EQ(t::buscar(vista, "estado-vacio-icono") != nullptr, caso.circulo) << caso.nombre;
  }
  auto* flor = Gtk::make_managed<FlorDestacado>(true);
  EmptyState propio({.iconoPropio = flor, .titulo = "Sin destacados"});
  Gtk::Widget* circulo = t::buscar(propio, "estado-vacio-icono");
  ASSERT_NE(circulo, nullptr);
  EXPECT_EQ(flor->get_parent(), circulo);
}

// The labels' texts, in the block's order.
std::vector<std::string> textosDe(Gtk::Widget& vista) {
  // Skips empty labels and those whose direct parent is a button, so action captions don't mix
  // with the title and the message.
  std::vector<std::string> textos;
  for (Gtk::Widget* w : t::todos(vista))
    if (auto* etiqueta = dynamic_cast<Gtk::Label*>(w); etiqueta && !etiqueta->get_text().empty() &&
                                                     !dynamic_cast<Gtk::Button*>(etiqueta->get_parent()))
      textos.push_back(etiqueta->get_text());
  return textos;
}

TEST_F(Vistas, ElEstadoVacioCambiaSusTextosEnSuLugar) {
  struct Caso {
    const char* nombre;
    OpcionesDeEstadoVacio opciones;
    std::vector<std::string> despues;
  };
  // sin_mensaje starts without a message, so the one passed to ponerTextos is expected to be left
  // out: the update adds no widgets.
  const std::vector<Caso> casos = {
      {"completo", {.icono = "mail-unread-symbolic", .titulo = "Antes", .mensaje = "Mensaje de antes"},
       {"Después", "Mensaje de después"}},
      {"compacto", {.titulo = "Antes", .mensaje = "Mensaje de antes", .compacto = true},
       {"Después", "Mensaje de después"}},
      {"sin_mensaje", {.titulo = "Antes"}, {"Después"}},
  };
  for (const Caso& caso : casos) {
    EmptyState vista(caso.opciones);
    // Kept to compare by identity: adding, removing or reordering widgets makes the second list
    // differ even when the texts are right.
    const std::vector<Gtk::Widget*> antes = t::todos(vista);
    vista.ponerTextos("Después", "Mensaje de después");
    EXPECT_EQ(textosDe(vista), caso.despues) << caso.nombre;
    EXPECT_EQ(t::todos(vista), antes) << caso.nombre << ": the same widgets";
  }
}

TEST_F(Vistas, LaInsigniaCuentaHastaNoventaYNueve) {
  auto* icono = Gtk::make_managed<Gtk::Image>();
  InsigniaDeNoLeidos insignia(*icono, "#ffffff");
  // One badge goes through all the amounts. Zero and negative ones expect no label, 99 is still
  // shown as it is, and 100 already reads 99+.
  for (const auto& [cantidad, esperado] : std::vector<std::pair<int, std::string>>{
           {0, ""}, {-2, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {4000, "99+"}}) {
    insignia.ponerCantidad(cantidad);
    auto* texto = t::buscarComo<Gtk::Label>(insignia, "insignia-no-leidos");
    EXPECT_EQ(texto != nullptr, !esperado.empty()) << cantidad;
    if (texto) EXPECT_EQ(texto->get_text(), esperado);
  }
}

TEST_F(Vistas, UnaEtiquetaCortadaDaSuTextoEnteroEnLaAyuda) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>("Pendiente 0 · 1 columna");
  // Without ellipsizing, the label would ask for the full width of its text and could not be
  // squeezed to 60 or 30 px.
  etiqueta.set_ellipsize(Pango::ELLIPSIZE_END);
  textoCompletoSiSeCorta(etiqueta, "Pendiente 0 · 1 columna");
  etiqueta.show();
  ventana_.mostrar(etiqueta);
  struct Paso {
    int ancho;
    bool ayuda;
  };
  // Cut, then with room again: the tooltip comes and goes with the cut.
  for (const Paso& paso : {Paso{400, false}, Paso{60, true}, Paso{30, true}, Paso{400, false}}) {
    ventana_.redimensionar(paso.ancho, 100);
    ASSERT_EQ(etiqueta.get_allocated_width(), paso.ancho);
    EXPECT_EQ(etiqueta.get_has_tooltip(), paso.ayuda) << paso.ancho;
    if (paso.ayuda) EXPECT_EQ(etiqueta.get_tooltip_text(), "Pendiente 0 · 1 columna") << paso.ancho;
  }
}

TEST_F(Vistas, LaFlorTieneSuTamanoYSuEtiqueta) {
  FlorDestacado chica(false);
  int ancho = 0, alto = 0;
  chica.get_size_request(ancho, alto);
  EXPECT_EQ(ancho, 24);
  EXPECT_EQ(alto, 24);
  FlorDestacado conEtiqueta(true, 20, std::nullopt, "Destacado");
  conEtiqueta.get_size_request(ancho, alto);
  EXPECT_EQ(ancho, 20);
  EXPECT_EQ(t::nombreAccesible(conEtiqueta), "Destacado");
}

TEST_F(Vistas, TextoConLinksAbreSoloSiEsTocable) {
  std::vector<std::string> abiertas;
  // The lambda writes to the local abiertas, while the opener is set through a free function,
  // outside any widget. It is removed below, before the vector goes away.
  ponerAbridorDeLinks([&](const std::string& url) { abiertas.push_back(url); });
  TextoConLinks tocable("mirá https://a.com/x, dale", true);
  gboolean atendido = FALSE;
  // Emits the signal directly in place of a click. The opener is expected to get the address
  // unchanged, trailing comma included. A handler that returns TRUE stops the emission before
  // GTK's own link handling.
  g_signal_emit_by_name(tocable.gobj(), "activate-link", "https://a.com/x,", &atendido);
  EXPECT_TRUE(atendido);
  TextoConLinks quieto("mirá https://a.com/x, dale", false);
  const std::string markup = quieto.get_label();
  EXPECT_EQ(markup.find("<a "), std::string::npos);
  EXPECT_NE(markup.find("underline"), std::string::npos);
  for (int i = 0; i < 100; ++i) tocable.ponerTexto("otra vez https://b.com " + std::to_string(i));
  EXPECT_EQ(tocable.get_text(), "otra vez https://b.com 99");
  ponerAbridorDeLinks(nullptr);
  EXPECT_EQ(abiertas, (std::vector<std::string>{"https://a.com/x,"}));
}

TEST_F(Vistas, ElClicDerechoAbreElMenuUnaVezPorPresion) {
  auto* texto = Gtk::make_managed<Gtk::Label>("Mensaje con texto");
  seleccionableConMouse(*texto);
  int aperturas = 0;
  // The returned wrapper is what gets mounted, not the label itself.
  Gtk::Widget& envoltura = abrirMenuConClicDerecho(*texto, [&](double, double) { ++aperturas; });
  ventana_.mostrar(envoltura);
  t::clic(*texto, 3);
  t::clic(*texto, 3);
  t::clic(*texto, 1);
  EXPECT_EQ(aperturas, 2);
  EXPECT_TRUE(texto->get_selectable());
}

TEST_F(Vistas, CtrlCCopiaLaSeleccionYSinEllaPasaLaTecla) {
  auto* caja = Gtk::make_managed<Gtk::EventBox>();
  auto* texto = Gtk::make_managed<Gtk::Label>("hola mundo");
  caja->add(*texto);
  texto->show();
  int pasadas = 0;
  // Key events climb from the focused label to its parents until a handler takes them. This one
  // counts those that reach the box: 0 means the copy took the key first, 1 that it was let
  // through.
  caja->signal_key_press_event().connect([&](GdkEventKey*) {
    ++pasadas;
    return true;
  });
  seleccionableConMouse(*caja);
  ventana_.mostrar(*caja);
  texto->grab_focus();
  texto->select_region(0, 4);
  t::tecla(*texto, GDK_KEY_c, GDK_CONTROL_MASK);
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "hola");
  EXPECT_EQ(pasadas, 0);
  texto->select_region(0, 0);
  t::tecla(*texto, GDK_KEY_c, GDK_CONTROL_MASK);
  EXPECT_EQ(pasadas, 1);
}

TEST_F(Vistas, CargaDiferidaOfreceReintentarYLuegoMuestraElContenido) {
  int intentos = 0;
  std::vector<Completion<>> pendientes;
  // Each load waits at fin until the test settles it. The copy in pendientes shares its state with
  // the awaited one, so pendientes.back() controls the latest attempt: the first is rejected, the
  // retry resolved. biblioteca is declared before the box that holds its views, so it outlives
  // them.
  BibliotecaDiferida biblioteca([&]() -> Task<> {
    ++intentos;
    Completion<> fin;
    pendientes.push_back(fin);
    co_await fin.task();
  });
  auto contenido = []() -> Gtk::Widget& {
    auto* l = Gtk::make_managed<Gtk::Label>("listo");
    l->set_name("contenido");
    return *l;
  };
  auto& una = *Gtk::make_managed<CargaDiferida>(biblioteca, contenido);
  auto& otra = *Gtk::make_managed<CargaDiferida>(biblioteca, contenido);
  Gtk::Box caja(Gtk::ORIENTATION_VERTICAL);
  caja.pack_start(una);
  caja.pack_start(otra);
  EXPECT_EQ(intentos, 1) << "two views of one part share a load";
  EXPECT_NE(t::buscar(una, "indicador-de-carga"), nullptr);
  // The failure must show at once: the button is looked up with no turn of the main loop in
  // between.
  pendientes.back().reject(std::make_exception_ptr(std::runtime_error("sin red")));
  auto* reintentar = t::buscarComo<Gtk::Button>(una, "reintentar");
  ASSERT_NE(reintentar, nullptr);
  EXPECT_EQ(reintentar->get_tooltip_text(), "Reintentar");
  reintentar->clicked();
  EXPECT_EQ(intentos, 2);
  pendientes.back().resolve();
  EXPECT_NE(t::buscar(una, "contenido"), nullptr);
  EXPECT_NE(t::buscar(otra, "reintentar"), nullptr) << "the other view retries on its own";
  CargaDiferida tarde(biblioteca, contenido);
  EXPECT_NE(t::buscar(tarde, "contenido"), nullptr) << "a loaded part builds at once";
}

TEST_F(Vistas, ElAnilloSoloConTecladoYConElFocoDentro) {
  auto* boton = Gtk::make_managed<Gtk::Button>("Chat");
  auto* otro = Gtk::make_managed<Gtk::Button>("Otro");
  auto& anillo = *Gtk::make_managed<AnilloDeFoco>(*boton, 12);
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  caja->pack_start(anillo, Gtk::PACK_SHRINK);
  caja->pack_start(*otro, Gtk::PACK_SHRINK);
  caja->show_all();
  ventana_.mostrar(*caja);
  EXPECT_TRUE(FocoDeTeclado::ganchosInstalados());
  otro->grab_focus();
  // Shift alone is enough to enter keyboard mode. The ring needs both that mode and the focus
  // inside it, and here the focus is missing.
  t::tecla(*otro, GDK_KEY_Shift_L);
  EXPECT_FALSE(anillo.anilloVisible()) << "a key press with the focus elsewhere shows no ring";
  boton->grab_focus();
  t::tecla(*boton, GDK_KEY_Shift_L);
  EXPECT_TRUE(anillo.anilloVisible());
  // The click ends keyboard mode, so giving the button the focus again shows nothing until the
  // next key press.
  t::clic(*otro);
  boton->grab_focus();
  EXPECT_FALSE(anillo.anilloVisible()) << "a click anywhere hides it";
  t::tecla(*boton, GDK_KEY_Shift_L);
  EXPECT_TRUE(anillo.anilloVisible());
}

TEST_F(Vistas, LosGanchosVivenMientrasHayAnillos) {
  // A ring left alive by an earlier test would keep the hooks installed and spoil the checks
  // below.
  ASSERT_FALSE(FocoDeTeclado::ganchosInstalados());
  auto uno = std::make_unique<AnilloDeFoco>(*Gtk::make_managed<Gtk::Button>("a"), 4);
  auto dos = std::make_unique<AnilloDeFoco>(*Gtk::make_managed<Gtk::Button>("b"), 4);
  EXPECT_TRUE(FocoDeTeclado::ganchosInstalados());
  uno.reset();
  EXPECT_TRUE(FocoDeTeclado::ganchosInstalados());
  FocoDeTeclado::conTeclado().setValue(true);
  dos.reset();
  EXPECT_FALSE(FocoDeTeclado::ganchosInstalados()) << "the last ring takes the hooks with it";
  AnilloDeFoco otro(*Gtk::make_managed<Gtk::Button>("c"), 4);
  EXPECT_TRUE(FocoDeTeclado::ganchosInstalados());
  EXPECT_TRUE(FocoDeTeclado::conTeclado().value()) << "keyboard mode keeps its last value";
}

// A 300 x 200 bubble; a row of 300 x 60 at (0, 100) holds the controls.
class Toque : public Vistas {
 protected:
  // A control drawn at exactly w x h (a themed button would be larger).
  void control(const char* nombre, int x, int y, int w, int h, bool soloAlto = false, bool desborda = false) {
    auto* dibujo = Gtk::make_managed<Gtk::DrawingArea>();
    dibujo->set_name(nombre);
    dibujo->set_size_request(w, h);
    // 44 is the least side of the touch zone: a 20 px control gains (44 - 20) / 2 = 12 px on each
    // side, and a 50 px one gains nothing. soloAlto limits the growth to the height; desborda lets
    // the zone leave the row.
    auto& area = *Gtk::make_managed<AreaTactil>(*dibujo, 44, soloAlto, desborda);
    // Keeps the bare pointer, which stays valid because the callers pass string literals.
    area.signal_toque().connect([this, nombre] { toques_.push_back(nombre); });
    fila_.put(area, x, y);
  }
  void mostrar() {
    fila_.set_size_request(300, 60);
    fila_.set_margin_top(100);
    auto* burbuja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    burbuja->pack_start(fila_, Gtk::PACK_SHRINK);
    burbuja->set_size_request(300, 200);
    lienzo_ = Gtk::make_managed<LienzoTactil>(*burbuja);
    // Start alignment keeps the canvas at its requested 300 x 200 instead of stretching over the
    // 600 x 500 window, so the bubble's edges stay put.
    lienzo_->set_halign(Gtk::ALIGN_START);
    lienzo_->set_valign(Gtk::ALIGN_START);
    lienzo_->show_all();
    ventana_.mostrar(*lienzo_);
    t::dejarDibujar();
  }

  Gtk::Fixed& fila_ = *Gtk::make_managed<Gtk::Fixed>();
  LienzoTactil* lienzo_ = nullptr;
  std::vector<std::string> toques_;
};

TEST_F(Toque, UnControlChicoSeTocaFueraDeSusBordes) {
  // The row starts at y = 100, so "chico" covers x 100 to 120 and y 120 to 140. Its zone spans x
  // 88 to 132 and takes in the click at 90. The zone of "alto" starts at y = 108 and takes in the
  // one at 110.
  control("chico", 100, 20, 20, 20);
  control("alto", 150, 20, 100, 20, true);
  control("grande", 10, 5, 50, 50);
  mostrar();
  t::clicEn(*lienzo_, 90, 130);   // 10 left of "chico"
  t::clicEn(*lienzo_, 149, 130);  // 1 left of "alto": no wider zone
  t::clicEn(*lienzo_, 200, 110);  // 10 above "alto"
  t::clicEn(*lienzo_, 65, 130);   // 5 right of "grande": no zone
  EXPECT_EQ(toques_, (std::vector<std::string>{"chico", "alto"}));
}

TEST_F(Toque, DesbordaSaleDeLaFilaPeroNoDeLaBurbuja) {
  // Grown by 12 px, both zones would reach up to y = 88, so a click at 92 tells them apart:
  // without desborda the zone is cut at the row's top.
  control("borde", 10, 0, 20, 20, false, true);
  control("sin-desborde", 200, 0, 20, 20);
  mostrar();
  t::clicEn(*lienzo_, 20, 92);   // 8 above the row, inside the bubble
  t::clicEn(*lienzo_, 210, 92);  // same for the one that stays in its row
  EXPECT_EQ(toques_, (std::vector<std::string>{"borde"}));
}

TEST_F(Toque, ConZonasSuperpuestasGanaLaPrimera) {
  // The zones span x 88 to 132 and 118 to 162, so 125 lies in the overlap. The control added first
  // gets the tap, which makes the order of these calls matter.
  control("primero", 100, 20, 20, 20);
  control("segundo", 130, 20, 20, 20);
  mostrar();
  t::clicEn(*lienzo_, 125, 130);  // in both zones, in neither control
  EXPECT_EQ(toques_, (std::vector<std::string>{"primero"}));
}

// Every interactive widget of every shared view has an accessible name.
TEST_F(Vistas, CadaVistaCompartidaNombraSusControles) {
  auto nada = [] {};
  // The co_return makes this lambda a coroutine, so the error ends up in the Task instead of
  // escaping from the call. The load fails, and the CargaDiferida below is checked in its failed
  // state, where it offers a retry button.
  BibliotecaDiferida fallida([]() -> Task<> { throw std::runtime_error("no"); co_return; });
  std::vector<Gtk::Widget*> vistas{
      Gtk::make_managed<EmptyState>(OpcionesDeEstadoVacio{.icono = "mail-unread-symbolic", .titulo = "Sin chats",
                                                          .accion = "Nuevo", .alAccionar = nada,
                                                          .accionSecundaria = "Ayuda", .alAccionSecundaria = nada}),
      Gtk::make_managed<EmptyState>(
          OpcionesDeEstadoVacio{.titulo = "Sin tareas", .accion = "Nueva", .alAccionar = nada, .compacto = true}),
      Gtk::make_managed<InsigniaDeNoLeidos>(*Gtk::make_managed<Gtk::Image>(), "#fff"),
      Gtk::make_managed<FlorDestacado>(true, 20, std::nullopt, "Destacado"),
      Gtk::make_managed<TextoConLinks>("ver https://a.com", true),
      Gtk::make_managed<CargaDiferida>(fallida, []() -> Gtk::Widget& { return *Gtk::make_managed<Gtk::Label>(); }),
      Gtk::make_managed<ErrorAmable>(),
  };
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (Gtk::Widget* vista : vistas) caja->pack_start(*vista, Gtk::PACK_SHRINK);
  ventana_.mostrar(*caja);
  const std::vector<std::string> faltan = t::interactivosSinNombre(*caja);
  EXPECT_TRUE(faltan.empty()) << ::testing::PrintToString(faltan);
}

}  // namespace
}  // namespace zavilo
