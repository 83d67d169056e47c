/*
 * Maps animation progress to eased progress. The polynomial curves clamp their input, while
 * curvaBezier returns the two ends directly and the named curves supply its control points.
 */
#include "core/utils/curvas.h"

#include <algorithm>

namespace zavilo {

double salidaCubica(double t) {
  const double u = 1 - std::clamp(t, 0.0, 1.0);
  return 1 - u * u * u;
}

double entradaCubica(double t) {
  const double v = std::clamp(t, 0.0, 1.0);
  return v * v * v;
}

double salidaCuadratica(double t) {
  const double u = 1 - std::clamp(t, 0.0, 1.0);
  return 1 - u * u;
}

double curvaBezier(double x1, double y1, double x2, double y2, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto bezier = [](double a, double b, double u) {
    return 3 * (1 - u) * (1 - u) * u * a + 3 * (1 - u) * u * u * b + u * u * u;
  };
  double bajo = 0, alto = 1, u = t;
  // Forty halvings narrow u to about 1e-12. This needs x to rise with u, which holds while x1 and
  // x2 lie within 0 to 1.
  for (int i = 0; i < 40; ++i) {
    u = (bajo + alto) / 2;
    (bezier(x1, x2, u) < t ? bajo : alto) = u;
  }
  return bezier(y1, y2, u);
}

double curvaEaseOut(double t) { return curvaBezier(0.0, 0.0, 0.58, 1.0, t); }

double curvaEaseInOut(double t) { return curvaBezier(0.42, 0.0, 0.58, 1.0, t); }

double curvaEstandar(double t) { return curvaBezier(0.2, 0.0, 0.0, 1.0, t); }

}  // namespace zavilo
