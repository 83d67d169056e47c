#pragma once
// The rules of the application's own window frame without GTK: where the
// window buttons sit, how far a header keeps clear of them, and the drag
// detector that turns presses near the top of the window into moves, double
// clicks that maximise and the window menu.

#include <cstdint>
#include <functional>
#include <optional>

namespace zavilo {

inline constexpr double kAltoDeFranja = 30;
inline constexpr double kAnchoDeControles = 120;
inline constexpr double kBandaBajoLaFranja = 56;
inline constexpr double kBandaIntegrada = 60;

// A rectangle by its edges, in window coordinates.
struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool vacio() const { return !(left < right) || !(top < bottom); }
  bool operator==(const Rect&) const = default;
};

// Padding on the sides of a component.
struct Relleno {
  double izquierda = 0, derecha = 0;
  bool operator==(const Relleno&) const = default;
};

// The buttons' rectangle: empty in full screen, else the top-right 120 x 30.
Rect rectDeControles(bool pantallaCompleta, double ancho);

// The inset that keeps `propio` clear of `controles` (touching edges count
// across, not down: a component from y = 30 down needs none). What reaches
// past the controls' outer edge, off the window, is padded as at rest.
Relleno huecoParaControles(const Rect& propio, const Rect& controles);

// What a point of the window is for window gestures.
enum class ArrastreEnPunto { fondo, tocable, no };

// What the target under the pointer says about itself.
struct Blanco {
  // Under a no-drag marker; `soloBajoLaFranja` keeps the strip draggable.
  bool sinArrastre = false;
  bool soloBajoLaFranja = false;
  bool integrado = false;  // under a screen that draws its own top bar
  enum class Cursor { flecha, mano, otro } cursor = Cursor::flecha;
};

ArrastreEnPunto arrastreEnPunto(const Blanco& blanco, double y, double banda, double franja);

// The window gestures the detector asks for.
struct GestosDeVentana {
  std::function<void()> arrastrar;
  std::function<void()> dobleClic;
  std::function<void()> menuDeVentana;
};

// Watches presses, moves and releases without ever taking them.
class DetectorDeArrastre {
 public:
  enum class Boton { primario, secundario, otro };

  explicit DetectorDeArrastre(GestosDeVentana gestos) : gestos_(std::move(gestos)) {}

  // `conRaton` is false for touch, pen and trackpad presses.
  void alApretar(int puntero, bool conRaton, Boton boton, ArrastreEnPunto lugar, double x, double y,
                 std::int64_t instanteMs);
  void alMover(int puntero, double x, double y);
  void alSoltar(int puntero);

  bool armado() const { return inicio_.has_value(); }

 private:
  struct Punto {
    double x, y;
  };

  GestosDeVentana gestos_;
  std::optional<int> puntero_;
  std::optional<Punto> inicio_;
  double holgura_ = 0;
  std::optional<std::int64_t> ultimoClic_;
  std::optional<Punto> lugarDelClic_;
};

}  // namespace zavilo
