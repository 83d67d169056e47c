// A background painted from its copy cut in nine is the one GTK paints
// whole, shadow included, at every size: smaller than the copy, as large in
// one side only, and larger in both; and a look of another colour at the
// same size is painted from its own copy.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/widgets/fondo_en_piezas.h"
#include "core/widgets/pintura.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

constexpr const char* kEstilo = R"css(
.fondo-de-prueba { background-color: #f4e1d2; border-radius: 18px; box-shadow: 0 1px 2px rgba(0, 0, 0, 0.18); }
.fondo-de-prueba.fondo-con-cola { border-top-left-radius: 6px; }
.fondo-de-prueba.fondo-oscuro { background-color: #20302a; }
)css";

struct CasoDeFondo {
  const char* nombre;
  int ancho, alto;
  bool cola, oscuro;
};

class FondoEnPiezas : public t::ConGtk, public ::testing::TestWithParam<CasoDeFondo> {};

// The pixels of a surface `ancho` x `alto` with room for the shadow, painted by `pintar`.
std::vector<unsigned char> pintado(int ancho, int alto, const std::function<void(const Cairo::RefPtr<Cairo::Context>&)>& pintar) {
  const int e = kAlcanceDeSombra;
  auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, ancho + 2 * e, alto + 2 * e);
  auto cr = Cairo::Context::create(superficie);
  cr->translate(e, e);
  pintar(cr);
  superficie->flush();
  const unsigned char* datos = superficie->get_data();
  return {datos, datos + superficie->get_stride() * superficie->get_height()};
}

TEST_P(FondoEnPiezas, EsElQuePintaGtkEntero) {
  const CasoDeFondo& caso = GetParam();
  instalarCss(kEstilo);
  t::VentanaDePrueba ventana(200, 200);
  Gtk::Label muestra;
  auto estilo = muestra.get_style_context();
  estilo->add_class("fondo-de-prueba");
  if (caso.cola) estilo->add_class("fondo-con-cola");
  if (caso.oscuro) estilo->add_class("fondo-oscuro");
  ventana.mostrar(muestra);
  const auto entero = pintado(caso.ancho, caso.alto, [&](const Cairo::RefPtr<Cairo::Context>& cr) {
    estilo->render_background(cr, 0, 0, caso.ancho, caso.alto);
  });
  const auto enPiezas = pintado(caso.ancho, caso.alto, [&](const Cairo::RefPtr<Cairo::Context>& cr) {
    pintarFondoEnPiezas(muestra, cr, caso.ancho, caso.alto);
  });
  ASSERT_EQ(entero.size(), enPiezas.size());
  EXPECT_GT(std::count_if(entero.begin(), entero.end(), [](unsigned char b) { return b != 0; }), 0);
  int distintos = 0;
  for (std::size_t i = 0; i < entero.size(); ++i) distintos += std::abs(entero[i] - enPiezas[i]) > 1;
  EXPECT_EQ(distintos, 0);
}

INSTANTIATE_TEST_SUITE_P(Tamanos, FondoEnPiezas,
                         ::testing::Values(CasoDeFondo{"menor_que_la_copia", 40, 30, false, false},
                                           CasoDeFondo{"un_renglon_ancho", 420, 36, true, false},
                                           CasoDeFondo{"alto_y_angosto", 50, 300, false, false},
                                           CasoDeFondo{"grande", 560, 180, true, false},
                                           CasoDeFondo{"grande_en_otro_color", 560, 180, true, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
