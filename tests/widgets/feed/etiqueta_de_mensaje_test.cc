// The message label answers every width as a label measured only at that
// width would, whether the answer comes from its unwrapped measure or not.

#include "features/workspace/presentation/widgets/etiqueta_de_mensaje.h"

#include <gtest/gtest.h>

#include <limits>

#include "widget_support/arnes.h"

namespace zavilo {
namespace {

// An infinite width asks for the unwrapped measure: lines then end only at the text's own breaks.
constexpr double kSinCortes = std::numeric_limits<double>::infinity();

// Each call makes another label with the same wrapping, so a measure taken by one label can't
// answer for the next.
EtiquetaDeMensaje& etiqueta(const std::string& texto) {
  auto& label = *Gtk::make_managed<EtiquetaDeMensaje>();
  label.set_line_wrap(true);
  label.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label.set_markup(texto);
  return label;
}

struct Caso {
  const char* nombre;
  const char* texto;
  double fraccion;  // of the unwrapped width
};

class MedidasDeEtiqueta : public testing::ConGtk, public ::testing::TestWithParam<Caso> {};

TEST_P(MedidasDeEtiqueta, CadaAnchoMideComoUnaEtiquetaNueva) {
  const Caso& caso = GetParam();
  auto& medida = etiqueta(caso.texto);
  // Order matters here: this label measures unwrapped first, so it can draw on that when asked for
  // the real width. The label behind `nuevo` is asked for that width alone, which makes it the
  // reference.
  const feed::TextoMedido suelto = medida.medir(kSinCortes);
  // If the text were 300 wide unwrapped, 0.5 would ask for 150, 1 for exactly 300 and 1.6 for 480.
  const double ancho = suelto.tamano.ancho * caso.fraccion;
  const feed::TextoMedido guardado = medida.medir(ancho);
  const feed::TextoMedido nuevo = etiqueta(caso.texto).medir(ancho);
  EXPECT_DOUBLE_EQ(guardado.tamano.ancho, nuevo.tamano.ancho);
  EXPECT_DOUBLE_EQ(guardado.tamano.alto, nuevo.tamano.alto);
  EXPECT_DOUBLE_EQ(guardado.finDelUltimoRenglon, nuevo.finDelUltimoRenglon);
  // At 1 and 1.6 the text has room for its widest line, so only the equalities above are checked.
  if (caso.fraccion < 1) {
    EXPECT_GT(guardado.tamano.alto, suelto.tamano.alto) << "narrower than its widest line, the text wraps";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Anchos, MedidasDeEtiqueta,
    ::testing::Values(Caso{"justo", "Mañana paso por la obra a revisar el encofrado", 1},
                      Caso{"holgado", "Mañana paso por la obra a revisar el encofrado", 1.6},
                      Caso{"mitad", "Mañana paso por la obra a revisar el encofrado", 0.5},
                      Caso{"dosParrafos", "Primera línea del mensaje\nla <b>segunda</b>, más larga que la primera", 1},
                      Caso{"dosParrafosCortados", "Primera línea del mensaje\nla <b>segunda</b>, más larga", 0.4}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
