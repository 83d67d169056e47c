#pragma once
// The rules of the per-state pager without GTK: a board whose columns stand
// under the three workflow states, shown one page at a time on a narrow
// screen. Its model (states, columns, pages, swipe destinations), the page
// list, the page it opens on and the one it keeps across rebuilds, where a
// swipe moves an item, the texts its header reads, and the page turns while
// a dragged item is held near an edge. Generic over the item type: only the
// item's id is ever read, through the caller's function.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

// One column of a state as the pager shows it.
template <typename T>
struct ColumnaNav {
  std::string id;
  std::string nombre;
  std::vector<T> items;
  // The entry column of a state with more than one column: its tab shows
  // an entry mark and a forward move into the state lands on it.
  bool entrada = false;
};

// One workflow state as the pager shows it.
template <typename T>
struct EstadoNav {
  TaskWorkflow estado = TaskWorkflow::active;
  std::vector<ColumnaNav<T>> columnas;
  // Shown column by column, with tabs.
  bool dividido = false;

  int cantidad() const {
    int n = 0;
    for (const ColumnaNav<T>& c : columnas) n += static_cast<int>(c.items.size());
    return n;
  }
};

// One page: a state's column, or the whole state (no column id).
struct PaginaNav {
  TaskWorkflow estado = TaskWorkflow::active;
  std::optional<std::string> columnaId;

  bool operator==(const PaginaNav&) const = default;
  // "PaginaNav(<state>, <column id or todas>)"; also the page's key.
  std::string texto() const;
};

// Where a swipe moves an item: a column, or a state's entry (no column id).
struct DestinoNav {
  TaskWorkflow estado = TaskWorkflow::active;
  std::optional<std::string> columnaId;
  std::string nombre;
  bool cambiaDeEstado = false;

  // The place only: the label takes no part.
  bool operator==(const DestinoNav& otro) const { return estado == otro.estado && columnaId == otro.columnaId; }
  // "DestinoNav(<state>, <column id or entrada>)".
  std::string texto() const;
};

// The shape the rules read: every item reduced to its id.
using EstadoDeIds = EstadoNav<std::string>;

template <typename T>
std::vector<EstadoDeIds> soloIds(const std::vector<EstadoNav<T>>& estados,
                                 const std::function<std::string(const T&)>& id) {
  std::vector<EstadoDeIds> ids;
  for (const EstadoNav<T>& e : estados) {
    EstadoDeIds s{e.estado, {}, e.dividido};
    for (const ColumnaNav<T>& c : e.columnas) {
      ColumnaNav<std::string> columna{c.id, c.nombre, {}, c.entrada};
      for (const T& item : c.items) columna.items.push_back(id(item));
      s.columnas.push_back(std::move(columna));
    }
    ids.push_back(std::move(s));
  }
  return ids;
}

// The three states in board order, whatever the caller gave: a state it
// left out stands empty and unsplit, and a repeated one counts once.
std::vector<EstadoDeIds> enOrden(std::vector<EstadoDeIds> estados);

// Each unsplit state is one page; a split state with one column is that
// column's page; with two or more, its all-columns page and then one page
// per column.
std::vector<PaginaNav> paginasPorEstado(const std::vector<EstadoDeIds>& estados);

// The state the pager opens on: Activa when it holds items, else the first
// state holding any, else Activa.
TaskWorkflow entradaInicial(const std::vector<EstadoDeIds>& estados);

// The index of the first page of a state, or none.
std::optional<int> primeraDe(const std::vector<PaginaNav>& paginas, TaskWorkflow estado);
std::optional<int> indiceDe(const std::vector<PaginaNav>& paginas, const PaginaNav& pagina);

// The page to show after a rebuild: the initial page on the first build or
// when the shown thing changed, else the current page while it is still
// listed, else the first page of its state.
PaginaNav paginaTrasReconstruir(const std::vector<EstadoDeIds>& estados, const std::vector<PaginaNav>& paginas,
                                const std::optional<PaginaNav>& actual, bool reiniciar);

// The first column, in state and column order, that holds an item with the
// id: its state's index and its own.
struct UbicacionNav {
  int estado = 0;
  int columna = 0;
};
std::optional<UbicacionNav> ubicacion(const std::vector<EstadoDeIds>& estados, const std::string& id);

// Where a swipe moves the item one step forward (+1) or back (-1): the next
// column inside a split state, else the state beside it (its entry going
// forward, its last column going back, when it is split), or none.
std::optional<DestinoNav> destinoAlDeslizar(const std::vector<EstadoDeIds>& estados, const std::string& id,
                                            int direccion);
// Where the item stands now, to go back to: its state, and its column when
// the state is split.
std::optional<DestinoNav> origenDe(const std::vector<EstadoDeIds>& estados, const std::string& id);

// The columns a page shows: its own, or all of its state's for an
// all-columns page or a column no longer there.
std::vector<const ColumnaNav<std::string>*> columnasDePagina(const EstadoDeIds& estado, const PaginaNav& pagina);

// "<n> tarea" for one, else "<n> tareas".
std::string textoDeTareas(int n);
// The screen reader's labels of the header: a closed state tile, the open
// state's label, the "Todas" tab and a column tab (`i` from 1 of `k`).
std::string etiquetaDeEstadoCerrado(const EstadoDeIds& estado);
std::string etiquetaDeEstadoAbierto(const EstadoDeIds& estado);
std::string etiquetaDeTodas(const EstadoDeIds& estado);
std::string etiquetaDePestana(const EstadoDeIds& estado, int i);
// A section's subtitle: "<name>, <n> tarea(s)".
std::string etiquetaDeSubrotulo(const std::string& nombre, int n);

// The pager's board by state: for each state, split when it has two or
// more columns, or one column named otherwise than the state; the entry
// marked only among two or more.
template <typename T>
std::vector<EstadoNav<T>> estadosDelTablero(const TableroPorEstado& tablero,
                                            const std::function<std::vector<T>(const ColumnaDeEstado&)>& items) {
  std::vector<EstadoNav<T>> estados;
  for (TaskWorkflow estado : kTaskWorkflows) {
    const std::vector<ColumnaDeEstado>& columnas = tablero.de(estado);
    EstadoNav<T> e{estado, {}, false};
    e.dividido = columnas.size() >= 2 || (columnas.size() == 1 && !mismoNombre(columnas[0].nombre, nombre(estado)));
    for (const ColumnaDeEstado& c : columnas)
      e.columnas.push_back(ColumnaNav<T>{c.id, c.nombre, items(c), c.entrada && columnas.size() >= 2});
    estados.push_back(std::move(e));
  }
  return estados;
}

// The page turns while a dragged item is held near an edge: 32 px from
// either side of the pager, a turn 650 ms after the pointer came in and
// every 650 ms while it stays; leaving the zone stops them.
class PaginadoDeBorde {
 public:
  static constexpr double kZona = 32;
  static constexpr Millis kPeriodo{650};

  // `pasar` gets -1 or +1 at each turn.
  PaginadoDeBorde(Clock& reloj, std::function<void(int lado)> pasar);
  // The pointer is at `x` in a pager `ancho` wide; nothing before it has a
  // width.
  void puntero(double x, double ancho);
  // The drag ended.
  void parar();
  int lado() const { return lado_; }

 private:
  Clock& reloj_;
  std::function<void(int)> pasar_;
  Timer temporizador_;
  int lado_ = 0;
};

}  // namespace zavilo
