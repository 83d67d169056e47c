// The overview's shared pieces on screen: the first-load bar through a
// failed first load and its retry, the detail opener at both sides of the
// desktop width, the help line closed for good, the room the status ring
// takes around an avatar at each size, the list pulled to reload, and the
// overview's texts drawn at the sizes in logical pixels the rest of the
// program uses.

#include <gtest/gtest.h>

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

#include "core/preferences/preferences.h"
#include "features/resumen/presentation/widgets/piezas_de_equipos.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "support/temp_dir.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Each test puts one or more widgets on the fixture's navigator, waits until they are visible and
// then checks state, requests or sizes. The fixture's controller starts unloaded, so a test
// decides itself when the first load happens, either step by step with
// `watch(resumen().refresh())` or at once with `resumenCargado()`. Requests go to the fake server,
// where faults added beforehand shape the answers, and delayed answers wait for the manual clock
// rather than real time.
class PiezasTest : public ResumenEnPantalla, public ::testing::Test {};

TEST_F(PiezasTest, TheLoadBarShowsOnlyUntilTheFirstLoadSucceeds) {
  auto& barra = *Gtk::make_managed<InitialLoadBar>(resumen());
  (void)navegador().push(barra);
  ASSERT_TRUE(esperarVisible(barra));
  EXPECT_FALSE(barra.mostrando());

  // The fault fails one request only: the retry below reaches the server with the late fault alone
  // and ends without error.
  server.addFault("GET", "/api/me/tasks", fake::Fault::failWith(500, "caído"));
  auto primera = watch(resumen().refresh());
  EXPECT_TRUE(barra.mostrando());
  ASSERT_TRUE(pumpUntil([&] { return primera->done; }));
  EXPECT_TRUE(resumen().error());
  EXPECT_FALSE(barra.mostrando());

  // The delay runs on the manual clock, so the retry stays unfinished, with its bar showing, until
  // the test advances the clock by the same 500 ms.
  server.addFault("GET", "/api/me/tasks", fake::Fault::late(Millis(500)));
  auto pedidos = [&] {
    return std::count_if(server.requests().begin(), server.requests().end(),
                         [](const auto& p) { return p.path == "/api/me/tasks"; });
  };
  const auto antes = pedidos();
  auto reintento = watch(resumen().refresh());
  EXPECT_TRUE(barra.mostrando());
  // The request must have reached the server before the clock moves. If the clock advanced first,
  // the delay could start counting afterwards and the retry would never end.
  ASSERT_TRUE(pumpUntil([&] { return pedidos() > antes; }));
  clock.advance(Millis(500));
  ASSERT_TRUE(pumpUntil([&] { return reintento->done; }));
  EXPECT_FALSE(resumen().error());
  EXPECT_FALSE(barra.mostrando());

  // One success is enough: a later refresh keeps the bar hidden even while it is running.
  auto otra = watch(resumen().refresh());
  EXPECT_FALSE(barra.mostrando());
  ASSERT_TRUE(pumpUntil([&] { return otra->done; }));
}

TEST_F(PiezasTest, TheDetailOpensAsADialogOnlyAboveNinehundredPixels) {
  // The two widths sit on either side of the limit: 900 still gets a page, which adds one route,
  // and 901 gets the dialog, which leaves the route count as it was.
  for (const int ancho : {900, 901}) {
    ventana().redimensionar(ancho, 800);
    const std::size_t paginas = navegador().cantidadDeRutas();
    auto& contenido = *Gtk::make_managed<Gtk::Label>("detalle");
    contenido.set_name("contenido-del-detalle");
    openAdaptiveDetail(navegador(), contenido, 480);
    ASSERT_TRUE(esperarVisible(contenido)) << ancho;
    const bool enDialogo = buscar(navegador(), "detalle-adaptativo") != nullptr;
    EXPECT_EQ(enDialogo, ancho > 900) << ancho;
    EXPECT_EQ(navegador().cantidadDeRutas(), paginas + (ancho > 900 ? 0 : 1)) << ancho;
    if (enDialogo) EXPECT_EQ(buscar(navegador(), "detalle-adaptativo")->get_allocated_width(), 480);
    navegador().cerrar(contenido);
    // Both passes use the same widget name, so the first detail has to be gone before the second
    // opens, or the search could find the old one.
    ASSERT_TRUE(esperarHasta([&] { return buscar(navegador(), "contenido-del-detalle") == nullptr; }));
  }
}

TEST_F(PiezasTest, TheRingTakesItsRoomByTheAvatarsSize) {
  AvailabilityPerson persona;
  persona.userId = "u-1";
  persona.name = "Ana";
  const AvailabilityOption opcion{"o-1", "Libre", "#12AB9F"};
  struct Caso {
    const char* nombre;
    Gtk::Widget* avatar;
    int lado;  // the picture's diameter plus the ring's whole pixels each side
  };
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // The size passed in is a radius, so 22 gives a picture 44 wide. With 3 pixels of ring on each
  // side the widget asks for 50; the other two come to 44 and 32.
  const Caso casos[] = {
      {"persona_22", Gtk::make_managed<PersonAvatar>(persona, opcion, 22), 44 + 2 * 3},
      {"integrante_17", &avatarConAro(persona, opcion, 17), 34 + 2 * 5},
      {"cara_de_tarjeta_12", &avatarConAro(persona, opcion, 12), 24 + 2 * 4},
  };
  for (const Caso& caso : casos) fila.pack_start(*caso.avatar, Gtk::PACK_SHRINK);
  (void)navegador().push(fila);
  ASSERT_TRUE(esperarVisible(fila));
  for (const Caso& caso : casos) {
    int minimo = 0, natural = 0;
    // The natural width is what the avatar asks for, whatever room the row gives it.
    caso.avatar->get_preferred_width(minimo, natural);
    EXPECT_EQ(natural, caso.lado) << caso.nombre;
  }
}

TEST_F(PiezasTest, PullingTheListDownReloadsTheOverview) {
  resumenCargado();
  auto pedidos = [&] {
    return std::count_if(server.requests().begin(), server.requests().end(),
                         [](const auto& p) { return p.path == "/api/me/tasks"; });
  };
  // Counted after the first load, so that load's own request is not taken for the reload.
  const auto antes = pedidos();
  Gtk::Widget& lista = vistaLista(resumen(), EntradasDelResumen{}, nullptr);
  (void)navegador().push(lista);
  auto* desplazable = buscar(lista, "mi-tablero-vista-lista");
  ASSERT_NE(desplazable, nullptr);
  ASSERT_TRUE(esperarVisible(*desplazable));
  arrastrarEn(*desplazable, 100, 40, 0, 260, 8);
  // The equality demands exactly one new request: a pull that sent two would never satisfy it.
  // Waiting for the load to end keeps it from still running when the fixture is torn down.
  EXPECT_TRUE(pumpUntil([&] { return pedidos() == antes + 1 && !resumen().loading(); }));
}

TEST_F(PiezasTest, AClosedHelpLineStaysClosedInTheStore) {
  TempDir carpeta;
  // The help line's state holds a pointer to this store, so the store is declared first and
  // destroyed last.
  Preferences preferencias(carpeta.path() / "preferencias.json");
  AyudaDeMiTablero ayuda("mi_tablero_ayuda_lista_cerrada", AlmacenDePreferencias(&preferencias));
  auto& linea = *Gtk::make_managed<AyudaDescartable>(ayuda, "Deslizá una tarea para avanzarla o volverla atrás.");
  (void)navegador().push(linea);
  ASSERT_TRUE(esperarVisible(linea));
  EXPECT_TRUE(muestra(navegador(), "Deslizá una tarea para avanzarla o volverla atrás."));
  tocar("cerrar-mi_tablero_ayuda_lista_cerrada");
  EXPECT_TRUE(esperarHasta([&] { return !linea.get_visible(); }));

  // A second object with the same key starts afresh and takes its value from the store, which
  // shows that the closing was saved and not just kept in `ayuda`.
  AyudaDeMiTablero otraVez("mi_tablero_ayuda_lista_cerrada", AlmacenDePreferencias(&preferencias));
  otraVez.cargar();
  EXPECT_FALSE(otraVez.value());
}

// A text of 13 takes the room of the program's own 13 px texts (it took a
// third more, sized in points).
TEST_F(PiezasTest, TheOverviewTextsAreSizedInLogicalPixels) {
  for (const int tamano : {12, 13, 17}) {
    auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    Gtk::Label& texto = textoDelResumen("Nada pendiente", tamano);
    auto& medida = *Gtk::make_managed<Gtk::Label>("Nada pendiente");
    auto estilo = Gtk::CssProvider::create();
    estilo->load_from_data("label { font-size: " + std::to_string(tamano) + "px; }");
    // The provider is added to this label's own context, so the reference size reaches no other
    // widget.
    medida.get_style_context()->add_provider(estilo, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    caja.pack_start(texto, Gtk::PACK_SHRINK);
    caja.pack_start(medida, Gtk::PACK_SHRINK);
    caja.show_all();
    (void)navegador().push(caja);
    ASSERT_TRUE(esperarVisible(medida));
    int ancho = 0, alto = 0, anchoMedida = 0, altoMedida = 0;
    // The text layouts are compared, not the allocations: in a vertical box both labels are given
    // the same width, which would hide a difference.
    texto.get_layout()->get_pixel_size(ancho, alto);
    medida.get_layout()->get_pixel_size(anchoMedida, altoMedida);
    EXPECT_EQ(alto, altoMedida) << tamano;
    // Widths may differ by one pixel of rounding, while heights must match exactly.
    EXPECT_NEAR(ancho, anchoMedida, 1) << tamano;
  }
}

}  // namespace
}  // namespace zavilo::testing
