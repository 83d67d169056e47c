/*
 * Words the title of a block of notices and computes the pulse of the typing dots.
 */
#include "features/workspace/presentation/feed/avisos_y_escritura.h"

#include <algorithm>
#include <cmath>

#include "core/utils/utf16.h"

namespace zavilo::feed {

std::string tituloDeAvisos(const std::vector<const Json*>& avisos) {
  // `all_of` is true for an empty list, hence the separate check.
  const bool deTareas = !avisos.empty() && std::all_of(avisos.begin(), avisos.end(), [](const Json* aviso) {
    return enMinusculas(json::text(*aviso, "text")).find("tarea") != std::string::npos;
  });
  return std::to_string(avisos.size()) + " avisos" + (deTareas ? " de tareas" : "");
}

double opacidadDePunto(int punto, double t) {
  double m = std::fmod(t - punto / 3.0, 1.0);
  // `fmod` keeps the sign: dot 1 at t = 0 gives -1/3, wrapped to 2/3, so opacity is about 0.77.
  if (m < 0) m += 1.0;
  const double w = m < 0.5 ? 2 * m : 2 * (1 - m);
  return 0.3 + 0.7 * w;
}

}  // namespace zavilo::feed
