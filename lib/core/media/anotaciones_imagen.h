#pragma once
// The marks drawn on a photo before it is sent: strokes, shapes and texts,
// held in coordinates relative to the photo (x by its width, y by its height)
// and line and text sizes relative to its shorter side, so one list draws the
// same on screen and burnt into the full picture. Marks are immutable values.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/media/recorte_imagen.h"
#include "core/utils/zavilo_colors.h"

namespace zavilo {

// A free-hand stroke through its points, in order.
struct Trazo {
  static constexpr double kGrosor = 0.008;
  Argb color = 0xff000000;
  std::vector<Punto> puntos;

  Trazo conPunto(Punto p) const;
  bool operator==(const Trazo&) const = default;
};

enum class TipoFigura { rectangulo, circulo };

// The outline of a rectangle, or of the ellipse inscribed in it.
struct Figura {
  static constexpr double kGrosor = 0.008;
  Argb color = 0xff000000;
  TipoFigura tipo = TipoFigura::rectangulo;
  Bordes rect;  // corners in any order, as dragged

  Figura conRect(Bordes r) const;
  Bordes rectOrdenado() const { return rect.ordenado(); }
  bool operator==(const Figura&) const = default;
};

// A bold text whose top-left corner is `posicion`.
struct TextoAnotado {
  static constexpr double kTamano = 0.055;
  Argb color = 0xff000000;
  std::string texto;
  Punto posicion;

  TextoAnotado conTexto(std::string t) const;
  bool operator==(const TextoAnotado&) const = default;
};

// One mark of any kind.
using Anotacion = std::variant<Trazo, Figura, TextoAnotado>;

Argb colorDe(const Anotacion& a);
Anotacion conColor(const Anotacion& a, Argb color);
// Moved by a relative offset; values past 0..1 stay (a mark partly off the photo).
Anotacion movida(const Anotacion& a, Punto desplazamiento);

// A relative point on a surface of the given size (`_aPx`).
Punto aPixeles(Punto relativo, Medida superficie);

// Whether a pointer at `p` touches a mark whose box on screen is `caja`
// (strokes are never touched; texts within 7 px; shapes near their outline).
bool tocaCaja(const Anotacion& a, const Bordes& caja, Punto p);

// The annotation tool in use.
enum class HerramientaMarca { lapiz, rectangulo, circulo, texto };

}  // namespace zavilo
