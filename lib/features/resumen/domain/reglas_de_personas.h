#pragma once
// The rules of the people views, without GTK: the others of the people
// list, the phone grid's pages of nine, its rows' height, the desktop
// panel's order (people shown offline last, then by name), its counts per
// status and its number of columns, and the status chips' tooltips.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/availability.h"

namespace zavilo {

// The option a person shows (the controller's `shown`).
using EstadoMostrado = std::function<AvailabilityOption(const AvailabilityPerson&)>;

// Everyone but the user's own entries, in list order.
std::vector<AvailabilityPerson> otrasPersonas(const std::vector<AvailabilityPerson>& personas);

// The phone grid: nine people a page, three columns.
struct PaginasDePersonas {
  static constexpr std::size_t kPorPagina = 9;
  static std::size_t cantidad(std::size_t personas);
  // The people of page `pagina`, at most nine.
  static std::vector<AvailabilityPerson> de(const std::vector<AvailabilityPerson>& otras, std::size_t pagina);
  // "<current + 1> / <pages>", the first number capped at the page count.
  static std::string texto(std::size_t actual, std::size_t paginas);
  // A row's height for the height the pager has: (alto - 16) / 3 within 126..160.
  static double altoDeFila(double alto);
};

// The desktop panel's number of columns for its width: (ancho - 48) / 260
// rounded down, within 1..6.
int columnasDelPanel(double ancho);

// The desktop panel's order: people shown with the "offline" option after
// all others, each group by lower-cased name in code-unit order.
std::vector<AvailabilityPerson> ordenDelPanel(std::vector<AvailabilityPerson> otras, const EstadoMostrado& mostrado);

// How many people show each status, in the order each was first met, with
// the last option object seen for its id.
struct ConteoDeEstado {
  AvailabilityOption opcion;
  int cantidad = 0;
};
std::vector<ConteoDeEstado> conteosPorEstado(const std::vector<AvailabilityPerson>& ordenadas,
                                             const EstadoMostrado& mostrado);

// "Tu estado actual" on the chosen chip, else "Cambiar a "<name>"".
std::string ayudaDeBotonEstado(const AvailabilityOption& opcion, bool elegido);

}  // namespace zavilo
