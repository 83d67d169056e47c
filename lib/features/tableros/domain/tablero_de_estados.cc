/*
 * Holds the calculations behind the per-state board: column widths, spoken texts, and the order of
 * a state's columns during and after a drag. While dragging, lugarDePieza turns the pointer into a
 * slot and ordenMostrado previews the column there. A saved order is kept through
 * OrdenesPendientes::poner, and the object it returns is later handed to soltarSiSigue to drop it.
 * Until then ordenMostrado lays that order over the board's own.
 */
#include "features/tableros/domain/tablero_de_estados.h"

#include <algorithm>
#include <cmath>

namespace zavilo {

bool estadoSolo(const TableroPorEstado& tablero, TaskWorkflow estado) {
  const std::vector<ColumnaDeEstado>& columnas = tablero.de(estado);
  return columnas.size() == 1 && mismoNombre(columnas.front().nombre, nombre(estado));
}

double anchoDeColumnaPorEstado(bool panoramico, double ancho, double margen, std::size_t columnas) {
  if (!panoramico) return 236;
  if (columnas == 0) return 160;
  const double k = static_cast<double>(columnas);
  // The gap sum assumes three states with at least one column each: two gaps of 16 between states
  // make 32, and the other k - 3 gaps are 8. Five columns in 1000 with a margin of 20 get (1000 -
  // 40 - 48) / 5 = 182.4.
  return std::max(160.0, (ancho - 2 * margen - (8 * (k - 3) + 32)) / k);
}

std::string nombreAccesibleDeEstado(TaskWorkflow estado, int tareas, int columnas) {
  return std::string(nombre(estado)) + ", " + std::to_string(tareas) + (tareas == 1 ? " tarea, " : " tareas, ") +
         (columnas == 1 ? std::string("1 columna") : std::to_string(columnas) + " columnas");
}

std::string nombreAccesibleDeColumna(const ColumnaDeEstado& columna, int tareas, bool entrada) {
  return columna.nombre + ", " + std::string(nombre(columna.estado)) + ", " + std::to_string(tareas) +
         (tareas == 1 ? " tarea" : " tareas") + (entrada ? ", entrada" : "");
}

std::string ayudaDeEntrada(TaskWorkflow estado) {
  if (estado == TaskWorkflow::completed) return "Entrada: acá caen las tareas que se completan";
  return "Entrada de " + std::string(nombre(estado)) + ": acá caen las tareas que llegan a este estado";
}

LugarDePieza lugarDePieza(double filaIzquierda, double filaAncho, double ancho, double punteroX, double agarre,
                          int columnas) {
  const double x = punteroX - agarre;
  LugarDePieza lugar;
  const double menor = filaIzquierda - 0.35 * ancho, mayor = filaIzquierda + filaAncho - 0.65 * ancho;
  // The inner max keeps the bounds in order for a row narrower than 0.3 of `ancho`, since
  // std::clamp requires low <= high.
  lugar.bordeIzquierdo = std::clamp(x, menor, std::max(menor, mayor));
  // Taken from the unclamped `x`: the clamped edge would normally hold the centre inside the row,
  // and `fuera` would not be set.
  const double centro = x + ancho / 2 - filaIzquierda;
  lugar.fuera = centro < -16 || centro > filaAncho + 16;
  // Adding 4 puts the border between slots in the middle of the 8 px gap. With a width of 236, a
  // centre at 239 gives slot 0 and one at 240 gives slot 1.
  const double ranura = std::floor((centro + 4) / (ancho + 8));
  lugar.ranura = static_cast<int>(std::clamp(ranura, 0.0, static_cast<double>(std::max(columnas - 1, 0))));
  return lugar;
}

OrdenesPendientes::Orden OrdenesPendientes::poner(TaskWorkflow estado, std::vector<std::string> ids) {
  Orden orden = std::make_shared<const std::vector<std::string>>(std::move(ids));
  ordenes_[estado] = orden;
  return orden;
}

bool OrdenesPendientes::soltarSiSigue(TaskWorkflow estado, const Orden& orden) {
  auto it = ordenes_.find(estado);
  // Compares pointers, not contents, so two saves with identical ids still count as different
  // orders.
  if (it == ordenes_.end() || it->second != orden) return false;
  ordenes_.erase(it);
  return true;
}

// The pointer holds only until the state's order is replaced or dropped, unless the caller also
// keeps the Orden.
const std::vector<std::string>* OrdenesPendientes::de(TaskWorkflow estado) const {
  auto it = ordenes_.find(estado);
  return it == ordenes_.end() ? nullptr : it->second.get();
}

std::vector<ColumnaDeEstado> ordenMostrado(const TableroPorEstado& tablero, TaskWorkflow estado,
                                           const OrdenesPendientes& pendientes,
                                           const std::optional<ArrastreDeColumna>& arrastre) {
  std::vector<ColumnaDeEstado> columnas = tablero.de(estado);
  // A different count, or an id the board no longer has, discards the pending order as a whole and
  // leaves the board's.
  if (const std::vector<std::string>* orden = pendientes.de(estado); orden && orden->size() == columnas.size()) {
    std::vector<ColumnaDeEstado> ordenadas;
    for (const std::string& id : *orden) {
      auto it = std::find_if(columnas.begin(), columnas.end(), [&](const ColumnaDeEstado& c) { return c.id == id; });
      if (it == columnas.end()) break;
      ordenadas.push_back(*it);
    }
    if (ordenadas.size() == columnas.size()) columnas = std::move(ordenadas);
  }
  if (arrastre && arrastre->estado == estado) {
    auto it = std::find_if(columnas.begin(), columnas.end(),
                           [&](const ColumnaDeEstado& c) { return c.id == arrastre->columnaId; });
    if (it != columnas.end()) {
      ColumnaDeEstado movida = *it;
      columnas.erase(it);
      // The slot counts the columns without the dragged one: dragging A to 1 in A, B, C shows B,
      // A, C.
      const auto hasta = std::clamp<std::ptrdiff_t>(arrastre->hasta, 0, static_cast<std::ptrdiff_t>(columnas.size()));
      columnas.insert(columnas.begin() + hasta, std::move(movida));
    }
  }
  return columnas;
}

}  // namespace zavilo
