#pragma once
// The small geometric values the GTK-free layouts and their drawers share:
// a rectangle by its corner and size, a point, and a size.

namespace zavilo {

// A rectangle by its top-left corner and its size.
struct Rectangulo {
  double x = 0, y = 0, ancho = 0, alto = 0;
  double derecha() const { return x + ancho; }
  double abajo() const { return y + alto; }
  // Its right and bottom edges belong to the next rectangle, so that
  // side-by-side parts never both claim a point.
  bool contiene(double px, double py) const { return px >= x && py >= y && px < derecha() && py < abajo(); }
  bool operator==(const Rectangulo&) const = default;
};

// A point, or a corner.
struct Punto {
  double x = 0, y = 0;
  bool operator==(const Punto&) const = default;
};

// A width and a height.
struct Tamano {
  double ancho = 0, alto = 0;
  bool operator==(const Tamano&) const = default;
};

}  // namespace zavilo
