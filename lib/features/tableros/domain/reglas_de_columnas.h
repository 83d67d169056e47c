#pragma once
// The rules of managing the columns of a board by state, without GTK: the
// entries of a column's options menu and when each is enabled, the texts of
// passing and deleting a column, where a deleted column's tasks go, and when
// a new order makes another column the entry of its state.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

// The symbolic icon of a state: a clock, a play sign, a check.
const char* iconoDeEstado(TaskWorkflow estado);

// The options of a column's menu, in menu order.
enum class AccionDeColumna { renombrar, izquierda, derecha, pasarPendiente, pasarActiva, pasarRealizada, borrar };

// The member name, as the menu entries' keys carry it.
std::string_view nombreDeAccion(AccionDeColumna accion);
// The state a "pasar" option passes to; none for the others.
std::optional<TaskWorkflow> estadoDePaso(AccionDeColumna accion);

// One row of the options menu: an option, a divider, or (without an option)
// a text that only informs.
struct EntradaDeColumna {
  std::optional<AccionDeColumna> accion;
  std::string texto;
  std::string icono;
  bool habilitada = true;
  bool destructiva = false;
  bool divisor = false;
};

// The entries of `columna`'s menu on `tablero`.
std::vector<EntradaDeColumna> opcionesDeColumna(const TableroPorEstado& tablero, const ColumnaDeEstado& columna);
// Why a base column takes no new name, no other state and no deletion.
std::optional<std::string> motivoColumnaFija(const ColumnaDeEstado& columna);

// The state's order of ids after moving `columnaId` by `paso`; the order as
// it was when the move falls outside it.
std::vector<std::string> ordenTrasMover(const TableroPorEstado& tablero, const ColumnaDeEstado& columna, int paso);
// The column that `ids` (a new order of `estado`) makes its entry, when it is
// not the entry now.
std::optional<ColumnaDeEstado> nuevaEntrada(const TableroPorEstado& tablero, TaskWorkflow estado,
                                            const std::vector<std::string>& ids);
// "«<name>» es ahora la entrada de <State>".
std::string textoDeNuevaEntrada(const ColumnaDeEstado& columna, TaskWorkflow estado);

// The texts of passing a column with `tareas` tasks to `estado`.
struct TextosDePaso {
  std::string titulo;       // of the confirmation
  std::string cuerpo;
  std::string confirmar;
  std::string hecho;        // the toast once done
  std::optional<std::string> detalle;  // its description
};
TextosDePaso textosDePaso(const ColumnaDeEstado& columna, TaskWorkflow estado, int tareas);

// Where a deleted column's tasks are proposed to go: the first other column
// of its state, which becomes its entry once the column is gone.
std::optional<ColumnaDeEstado> destinoPropuesto(const TableroPorEstado& tablero, const ColumnaDeEstado& columna);
// What the delete sends: none while the choice is still the proposed column.
std::optional<std::string> destinoAlBorrar(const std::optional<ColumnaDeEstado>& propuesto,
                                           const std::optional<std::string>& elegido);
// "Tiene 1 tarea. ¿A qué columna va?", or "No tiene tareas." for none.
std::string preguntaDeBorrado(int tareas);
// The warning when the chosen column is of another state; none otherwise.
std::optional<std::string> avisoDeOtroEstado(const TableroPorEstado& tablero, const ColumnaDeEstado& borrada,
                                             const std::optional<std::string>& elegido);

}  // namespace zavilo
