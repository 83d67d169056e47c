#pragma once
// The arithmetic and rules of "Mi tablero" without GTK: the desktop board's
// column width and which drops it takes, the colour of a new own column,
// and the swipe board's pages.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// Gap between the desktop board's columns.
inline constexpr double kEspacioEntreColumnas = 16;

// Every one of `columnas` columns gets the same width out of `ancho`, less
// the board's inset on both sides and the gaps, never under 240 (160 in
// panoramic mode); the row scrolls when they do not fit.
double anchoDeColumnaDeMiTablero(double ancho, double margen, int columnas, bool panoramico);

// A state column takes any task but one of its state that sits in no own
// column (nothing would change).
bool columnaDeEstadoAcepta(TaskWorkflow columna, TaskWorkflow estadoDeLaTarea,
                           const std::optional<std::string>& columnaPropiaDeLaTarea);
// An own column takes any task that does not sit in it already.
bool columnaPropiaAcepta(const std::string& columnaId, const std::optional<std::string>& columnaPropiaDeLaTarea);

// The palette colour of a new own column, given how many there are: the one
// after the count's place, so the first is the palette's second colour.
std::string colorDeColumnaNueva(std::size_t cuantas);

// One entry of an own column's menu: the value it answers and its text.
struct EntradaDeMenuPropio {
  std::string valor;  // "renombrar", "color", "antes", "despues", "ordenar", "borrar"
  std::string texto;
  bool destructiva = false;

  bool operator==(const EntradaDeMenuPropio&) const = default;
};
// The menu of the own column at `posicion` among all `total` columns of the
// board (the states' too); `vertical` where columns stand one below the
// other ("Subir"/"Bajar"), else side by side.
std::vector<EntradaDeMenuPropio> entradasDelMenuPropio(std::size_t posicion, std::size_t total, bool vertical);

// The swipe board: the share of the width a page takes, min(0.86 × ancho,
// 340) / ancho within 0.3 and 1; 1 without a width.
double fraccionDePagina(double ancho);
// The page to show when there are `paginas`: the same one, or the last when
// it went past the end.
std::size_t paginaVigente(std::size_t actual, std::size_t paginas);

}  // namespace zavilo
