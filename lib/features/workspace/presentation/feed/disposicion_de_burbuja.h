#pragma once
// The shape of a message bubble, decided without GTK: a column as wide as its
// widest part, in which marked parts (the reply quote) stretch to that width;
// and a text with the time, whose footer sits at the end of the last line
// when it fits there, else on a line of its own below, always in the
// bottom-right corner. Parts are measured through the functions the widget
// hands in (Pango in the screens, fixed sizes in tests).

#include <functional>
#include <limits>
#include <vector>

#include "core/utils/geometria.h"

namespace zavilo::feed {

// The box a layout must fit in; heights are unbounded unless said.
struct Restricciones {
  double minAncho = 0;
  double maxAncho = std::numeric_limits<double>::infinity();
  double minAlto = 0;
  double maxAlto = std::numeric_limits<double>::infinity();
  Tamano ajustar(Tamano t) const;
};

// One part of a bubble column: its size when it may take up to a width, and
// whether it stretches to the column's width.
struct ParteDeColumna {
  std::function<Tamano(double anchoMaximo)> medir;
  bool estirar = false;
};

// The column laid out: its size and each part's top and size, in order.
struct ColumnaMedida {
  Tamano tamano;
  std::vector<double> arriba;
  std::vector<Tamano> partes;
};

ColumnaMedida medirColumna(const std::vector<ParteDeColumna>& partes, const Restricciones& restricciones);

// A footer's parts ("editado", the flower, the time, the tick) side by side,
// `kSeparacionDelPie` apart, each centred on the height of the tallest, on
// whole pixels as a row of widgets places them: each part's left and top,
// and the footer's size.
inline constexpr double kSeparacionDelPie = 4;
struct PieMedido {
  Tamano tamano;
  std::vector<double> x, y;
};
PieMedido disponerPie(const std::vector<Tamano>& partes);

// The gap between the end of the last line and the time.
inline constexpr double kSeparacionDeHora = 6;

// A text as laid out at a maximum width: its size, and where its last line
// ends (the caret after its last character, in the text's coordinates).
struct TextoMedido {
  Tamano tamano;
  double finDelUltimoRenglon = 0;
};
using MedidorDeTexto = std::function<TextoMedido(double anchoMaximo)>;

struct TextoConHoraMedido {
  Tamano tamano;
  double xHora = 0;
  double yHora = 0;
  bool horaAlLado = false;  // on the last line, not below it
};

TextoConHoraMedido medirTextoConHora(const MedidorDeTexto& texto, Tamano hora, const Restricciones& restricciones);
// The size asked for before layout: always the shape with the time below.
Tamano tamanoSecoDeTextoConHora(const MedidorDeTexto& texto, Tamano hora, const Restricciones& restricciones);

}  // namespace zavilo::feed
