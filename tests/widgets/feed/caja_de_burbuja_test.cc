// A bubble of several parts paints what GTK paints for a box of the same
// look, shadow, corners and border included, with its parts over it: the
// others' and the own bubble, with and without the tail's corner, the
// borders of an open and a closed task, in the light and the dark theme,
// smaller than the copy its background is cut from and larger.

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "core/utils/css_de_tema.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/fondo_en_piezas.h"
#include "features/workspace/presentation/widgets/caja_de_burbuja.h"
#include "features/workspace/presentation/widgets/chat_message_bubble.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

struct CasoDeCaja {
  const char* nombre;
  std::vector<const char*> clases;
  bool oscuro;
  int ancho, alto;
};

class CajaDeBurbujaPintada : public t::ConGtk, public ::testing::TestWithParam<CasoDeCaja> {};

// The pixels of `widget` drawn by its own drawing, with room for its shadow.
std::vector<unsigned char> pixeles(Gtk::Widget& widget) {
  const int e = kAlcanceDeSombra;
  auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, widget.get_allocated_width() + 2 * e,
                                                widget.get_allocated_height() + 2 * e);
  auto cr = Cairo::Context::create(superficie);
  cr->translate(e, e);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  superficie->flush();
  const unsigned char* datos = superficie->get_data();
  return {datos, datos + superficie->get_stride() * superficie->get_height()};
}

void conLook(Gtk::Box& caja, const CasoDeCaja& caso) {
  for (const char* clase : caso.clases) caja.get_style_context()->add_class(clase);
  caja.set_size_request(caso.ancho, caso.alto);
  caja.set_valign(Gtk::ALIGN_START);
  caja.pack_start(*Gtk::make_managed<Gtk::Label>("Hola"), false, false);
}

TEST_P(CajaDeBurbujaPintada, EsLaCajaQuePintaGtk) {
  const CasoDeCaja& caso = GetParam();
  instalarEstiloDelFeed();
  auto tema = Gtk::CssProvider::create();
  tema->load_from_data(cssDeTema(caso.oscuro ? ZaviloColors::dark() : ZaviloColors::light()));
  auto pantalla = Gdk::Screen::get_default();
  Gtk::StyleContext::add_provider_for_screen(pantalla, tema, GTK_STYLE_PROVIDER_PRIORITY_USER);
  {
    t::VentanaDePrueba ventana(1000, 400);
    auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 40);
    auto& deGtk = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto& propia = *Gtk::make_managed<CajaDeBurbuja>(2);
    conLook(deGtk, caso);
    conLook(propia, caso);
    fila.pack_start(deGtk, false, false);
    fila.pack_start(propia, false, false);
    fila.show_all();
    ventana.mostrar(fila);
    ASSERT_TRUE(t::esperarVisible(propia));
    t::dejarDibujar();
    ASSERT_EQ(deGtk.get_allocated_width(), propia.get_allocated_width());
    const auto esperado = pixeles(deGtk), pintado = pixeles(propia);
    ASSERT_EQ(esperado.size(), pintado.size());
    EXPECT_GT(std::count_if(esperado.begin(), esperado.end(), [](unsigned char b) { return b != 0; }), 0);
    int distintos = 0;
    for (std::size_t i = 0; i < esperado.size(); ++i) distintos += std::abs(esperado[i] - pintado[i]) > 1;
    EXPECT_EQ(distintos, 0);
  }
  Gtk::StyleContext::remove_provider_for_screen(pantalla, tema);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, CajaDeBurbujaPintada,
    ::testing::Values(
        CasoDeCaja{"de_otros", {"zavilo-burbuja", "zavilo-cola-izquierda"}, false, 260, 120},
        CasoDeCaja{"de_otros_sin_cola", {"zavilo-burbuja"}, false, 40, 30},
        CasoDeCaja{"propia", {"zavilo-burbuja", "zavilo-propia", "zavilo-cola-derecha"}, false, 520, 300},
        CasoDeCaja{"tarea_abierta", {"zavilo-burbuja", "zavilo-borde-de-tarea"}, false, 300, 90},
        CasoDeCaja{"tarea_cerrada", {"zavilo-burbuja", "zavilo-propia", "zavilo-borde-de-tarea", "zavilo-borde-cerrado"},
                   false, 300, 90},
        CasoDeCaja{"de_otros_oscura", {"zavilo-burbuja", "zavilo-cola-izquierda"}, true, 260, 120},
        CasoDeCaja{"propia_oscura", {"zavilo-burbuja", "zavilo-propia"}, true, 520, 60},
        CasoDeCaja{"tarea_oscura", {"zavilo-burbuja", "zavilo-borde-de-tarea"}, true, 300, 90}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
