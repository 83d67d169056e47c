/*
 * Computes column widths, accepted drops, new column colours, menu entries and page positions for
 * the personal board, each from its arguments alone.
 */
#include "features/resumen/domain/reglas_de_mi_tablero.h"

#include <algorithm>

#include "core/utils/paginacion.h"
#include "features/tableros/domain/estado_de_tablero.h"

namespace zavilo {

double anchoDeColumnaDeMiTablero(double ancho, double margen, int columnas, bool panoramico) {
  const double minimo = panoramico ? 160 : 240;
  // Also keeps the division below away from zero columns.
  if (columnas < 1) return minimo;
  const double libre = ancho - 2 * margen - (columnas - 1) * kEspacioEntreColumnas;
  // With a width of 1200, a margin of 24 and 4 columns, 1200 - 48 - 48 leaves 1104, so 276 each.
  // With 6 columns it would be about 179, raised to 240 unless panoramic.
  return std::max(minimo, libre / columnas);
}

bool columnaDeEstadoAcepta(TaskWorkflow columna, TaskWorkflow estadoDeLaTarea,
                           const std::optional<std::string>& columnaPropiaDeLaTarea) {
  return columna != estadoDeLaTarea || columnaPropiaDeLaTarea.has_value();
}

bool columnaPropiaAcepta(const std::string& columnaId, const std::optional<std::string>& columnaPropiaDeLaTarea) {
  // A task in no own column compares as different from any id, so it is accepted.
  return columnaPropiaDeLaTarea != columnaId;
}

std::string colorDeColumnaNueva(std::size_t cuantas) {
  constexpr std::size_t kColores = std::size(kColoresDeColumna);
  // The remainder wraps round to the palette's start.
  return kColoresDeColumna[(cuantas + 1) % kColores];
}

std::vector<EntradaDeMenuPropio> entradasDelMenuPropio(std::size_t posicion, std::size_t total, bool vertical) {
  std::vector<EntradaDeMenuPropio> entradas{{"renombrar", "Renombrar"}, {"color", "Cambiar color"}};
  if (posicion > 0) entradas.push_back({"antes", vertical ? "Subir" : "Mover a la izquierda"});
  // Written as a sum because `total - 1` would wrap around at zero.
  if (posicion + 1 < total) entradas.push_back({"despues", vertical ? "Bajar" : "Mover a la derecha"});
  entradas.push_back({"ordenar", "Ordenar columnas…"});
  entradas.push_back({"borrar", "Eliminar", true});
  return entradas;
}

// The 340 cap takes over from a width of about 395.
double fraccionDePagina(double ancho) { return paginacion::fraccionDeVista(std::min(0.86 * ancho, 340.0), ancho); }

std::size_t paginaVigente(std::size_t actual, std::size_t paginas) {
  if (paginas == 0) return 0;
  return std::min(actual, paginas - 1);
}

}  // namespace zavilo
