#pragma once
// The per-state board's rules without GTK: which states stand alone, the
// column width, the texts a screen reader hears, and the reorder of a
// state's columns by dragging a header (the order shown meanwhile, the slot
// under the piece, and the order saved but not yet answered).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

// A state with one column named like the state: the column has no header of
// its own and the state's header carries its options.
bool estadoSolo(const TableroPorEstado& tablero, TaskWorkflow estado);
// The column width: 236, or in panoramic mode the share of `ancho` among all
// columns (gaps of 8 inside a state, 16 between states), at least 160.
double anchoDeColumnaPorEstado(bool panoramico, double ancho, double margen, std::size_t columnas);

// "<State>, <t> tareas, <n> columnas" (singulars for one).
std::string nombreAccesibleDeEstado(TaskWorkflow estado, int tareas, int columnas);
// "<name>, <State>, <n> tareas", with ", entrada" when it shows as the entry.
std::string nombreAccesibleDeColumna(const ColumnaDeEstado& columna, int tareas, bool entrada);
// The entry icon's tooltip.
std::string ayudaDeEntrada(TaskWorkflow estado);

// A column's drag, as far as the order goes.
struct ArrastreDeColumna {
  std::string columnaId;
  TaskWorkflow estado = TaskWorkflow::active;
  int desde = 0;
  int hasta = 0;
  bool fuera = false;  // the piece's centre left its state's row
};

// Where the piece stands now: its left edge (kept within 35 % of its width
// beyond either end of the row), the slot it would take and whether its
// centre is more than 16 px outside the row. `filaIzquierda` and `filaAncho`
// are the state's row, `ancho` the column's width, `punteroX - agarre` the
// edge the pointer asks for, `columnas` the state's count.
struct LugarDePieza {
  double bordeIzquierdo = 0;
  int ranura = 0;
  bool fuera = false;
};
LugarDePieza lugarDePieza(double filaIzquierda, double filaAncho, double ancho, double punteroX, double agarre,
                          int columnas);

// Orders of states saved by a drag and not yet answered. Each saved order is
// its own object: only the save that set it may drop it, so a late answer to
// an older drag keeps a newer drag's order.
class OrdenesPendientes {
 public:
  using Orden = std::shared_ptr<const std::vector<std::string>>;
  Orden poner(TaskWorkflow estado, std::vector<std::string> ids);
  // Drops the state's order when it is still `orden`; answers whether it did.
  bool soltarSiSigue(TaskWorkflow estado, const Orden& orden);
  const std::vector<std::string>* de(TaskWorkflow estado) const;

 private:
  std::map<TaskWorkflow, Orden> ordenes_;
};

// The columns of `estado` as shown: the board's, in the pending order when
// it names exactly them, with the dragged column moved to its slot.
std::vector<ColumnaDeEstado> ordenMostrado(const TableroPorEstado& tablero, TaskWorkflow estado,
                                           const OrdenesPendientes& pendientes,
                                           const std::optional<ArrastreDeColumna>& arrastre);

}  // namespace zavilo
