/*
 * Works out, from ids alone, which pages a board by state has, which one to show and where a
 * swiped task goes. `enOrden` fixes the order of the states, `paginasPorEstado` turns them into
 * pages, and `paginaTrasReconstruir` keeps the reader's page when the board changes. Swipes find
 * the task with `ubicacion` and step to the neighbour by position, so the order of the lists
 * decides the result. At the end, `PaginadoDeBorde` turns pages on a timer while a pointer stays
 * near an edge.
 */
#include "features/tableros/domain/navegacion_por_estado.h"

#include <algorithm>

namespace zavilo {

std::string PaginaNav::texto() const {
  return "PaginaNav(" + std::string(wireCode(estado)) + ", " + columnaId.value_or("todas") + ")";
}

std::string DestinoNav::texto() const {
  return "DestinoNav(" + std::string(wireCode(estado)) + ", " + columnaId.value_or("entrada") + ")";
}

std::vector<EstadoDeIds> enOrden(std::vector<EstadoDeIds> estados) {
  std::vector<EstadoDeIds> ordenados;
  for (TaskWorkflow estado : kTaskWorkflows) {
    // Each state comes out exactly once: a missing one is added empty and undivided, and of two
    // entries for the same state the first wins.
    const auto dado = std::find_if(estados.begin(), estados.end(), [&](const EstadoDeIds& e) { return e.estado == estado; });
    ordenados.push_back(dado != estados.end() ? std::move(*dado) : EstadoDeIds{estado, {}, false});
  }
  return ordenados;
}

std::vector<PaginaNav> paginasPorEstado(const std::vector<EstadoDeIds>& estados) {
  std::vector<PaginaNav> paginas;
  for (const EstadoDeIds& e : estados) {
    if (!e.dividido) {
      paginas.push_back({e.estado, std::nullopt});
      continue;
    }
    // The page of all columns comes first, and just when there are two or more: three columns give
    // four pages, while a single column gives its own page alone.
    if (e.columnas.size() >= 2) paginas.push_back({e.estado, std::nullopt});
    for (const auto& c : e.columnas) paginas.push_back({e.estado, c.id});
    // A split state without columns still has its page.
    if (e.columnas.empty()) paginas.push_back({e.estado, std::nullopt});
  }
  return paginas;
}

TaskWorkflow entradaInicial(const std::vector<EstadoDeIds>& estados) {
  const auto cantidadDe = [&](TaskWorkflow estado) {
    for (const EstadoDeIds& e : estados)
      if (e.estado == estado) return e.cantidad();
    return 0;
  };
  // Active work is preferred; otherwise the first state with tasks opens, and a board with no
  // tasks opens on active.
  if (cantidadDe(TaskWorkflow::active) > 0) return TaskWorkflow::active;
  for (TaskWorkflow estado : kTaskWorkflows)
    if (cantidadDe(estado) > 0) return estado;
  return TaskWorkflow::active;
}

std::optional<int> primeraDe(const std::vector<PaginaNav>& paginas, TaskWorkflow estado) {
  for (std::size_t i = 0; i < paginas.size(); ++i)
    if (paginas[i].estado == estado) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> indiceDe(const std::vector<PaginaNav>& paginas, const PaginaNav& pagina) {
  const auto donde = std::find(paginas.begin(), paginas.end(), pagina);
  if (donde == paginas.end()) return std::nullopt;
  return static_cast<int>(donde - paginas.begin());
}

PaginaNav paginaTrasReconstruir(const std::vector<EstadoDeIds>& estados, const std::vector<PaginaNav>& paginas,
                                const std::optional<PaginaNav>& actual, bool reiniciar) {
  const auto primera = [&](TaskWorkflow estado) {
    const std::optional<int> i = primeraDe(paginas, estado);
    return i ? paginas[static_cast<std::size_t>(*i)] : PaginaNav{estado, std::nullopt};
  };
  if (reiniciar || !actual) return primera(entradaInicial(estados));
  if (indiceDe(paginas, *actual)) return *actual;
  // When the current column's page is gone, the reader stays in the same state, on its first page.
  return primera(actual->estado);
}

std::optional<UbicacionNav> ubicacion(const std::vector<EstadoDeIds>& estados, const std::string& id) {
  for (std::size_t s = 0; s < estados.size(); ++s)
    for (std::size_t c = 0; c < estados[s].columnas.size(); ++c) {
      const auto& items = estados[s].columnas[c].items;
      if (std::find(items.begin(), items.end(), id) != items.end())
        return UbicacionNav{static_cast<int>(s), static_cast<int>(c)};
    }
  return std::nullopt;
}

// `direccion` is 1 for the next place and -1 for the previous one. A divided state is crossed
// column by column before the task leaves it; an undivided one is left at once, even if it holds
// several columns.
std::optional<DestinoNav> destinoAlDeslizar(const std::vector<EstadoDeIds>& estados, const std::string& id,
                                            int direccion) {
  const std::optional<UbicacionNav> donde = ubicacion(estados, id);
  if (!donde) return std::nullopt;
  const EstadoDeIds& propio = estados[static_cast<std::size_t>(donde->estado)];
  const int vecina = donde->columna + direccion;
  if (propio.dividido && vecina >= 0 && vecina < static_cast<int>(propio.columnas.size())) {
    const auto& c = propio.columnas[static_cast<std::size_t>(vecina)];
    return DestinoNav{propio.estado, c.id, c.nombre, false};
  }
  const int otro = donde->estado + direccion;
  // Past the first or last state there is nowhere to go.
  if (otro < 0 || otro >= static_cast<int>(estados.size())) return std::nullopt;
  const EstadoDeIds& e = estados[static_cast<std::size_t>(otro)];
  const std::string rotulo(nombre(e.estado));
  if (e.dividido && !e.columnas.empty()) {
    // Going back enters the state by its last column. Going forward enters by the column marked as
    // entry, or by the first if none is marked.
    const ColumnaNav<std::string>* c = &e.columnas.back();
    if (direccion > 0) {
      const auto entrada = std::find_if(e.columnas.begin(), e.columnas.end(), [](const auto& x) { return x.entrada; });
      c = entrada != e.columnas.end() ? &*entrada : &e.columnas.front();
    }
    // A column named like its state is not written twice; others read as state, dot and column.
    return DestinoNav{e.estado, c->id, c->nombre == rotulo ? c->nombre : rotulo + " · " + c->nombre, true};
  }
  // No column is named here, just the state.
  return DestinoNav{e.estado, std::nullopt, rotulo, true};
}

std::optional<DestinoNav> origenDe(const std::vector<EstadoDeIds>& estados, const std::string& id) {
  const std::optional<UbicacionNav> donde = ubicacion(estados, id);
  if (!donde) return std::nullopt;
  const EstadoDeIds& e = estados[static_cast<std::size_t>(donde->estado)];
  const auto& c = e.columnas[static_cast<std::size_t>(donde->columna)];
  // An undivided state answers without a column, although the task was found in one.
  if (!e.dividido) return DestinoNav{e.estado, std::nullopt, std::string(nombre(e.estado)), false};
  return DestinoNav{e.estado, c.id, c.nombre, false};
}

std::vector<const ColumnaNav<std::string>*> columnasDePagina(const EstadoDeIds& estado, const PaginaNav& pagina) {
  std::vector<const ColumnaNav<std::string>*> columnas;
  // A page whose column is gone shows all the state's columns. The pointers lead into `estado`,
  // which must outlive them.
  if (pagina.columnaId)
    for (const auto& c : estado.columnas)
      if (c.id == *pagina.columnaId) return {&c};
  for (const auto& c : estado.columnas) columnas.push_back(&c);
  return columnas;
}

std::string textoDeTareas(int n) { return std::to_string(n) + (n == 1 ? " tarea" : " tareas"); }

std::string etiquetaDeEstadoCerrado(const EstadoDeIds& estado) {
  return std::string(nombre(estado.estado)) + ", " + textoDeTareas(estado.cantidad());
}

std::string etiquetaDeEstadoAbierto(const EstadoDeIds& estado) { return etiquetaDeEstadoCerrado(estado); }

std::string etiquetaDeTodas(const EstadoDeIds& estado) {
  return etiquetaDeEstadoCerrado(estado) + ", todas las columnas";
}

std::string etiquetaDePestana(const EstadoDeIds& estado, int i) {
  // `i` counts from 1, as it is read out; 0 or a number past the last column makes `at` throw.
  const auto& c = estado.columnas.at(static_cast<std::size_t>(i - 1));
  return etiquetaDeEstadoCerrado(estado) + ", columna " + std::to_string(i) + " de " +
         std::to_string(estado.columnas.size()) + ": " + c.nombre + ", " +
         textoDeTareas(static_cast<int>(c.items.size()));
}

std::string etiquetaDeSubrotulo(const std::string& nombreDeColumna, int n) {
  return nombreDeColumna + ", " + textoDeTareas(n);
}

PaginadoDeBorde::PaginadoDeBorde(Clock& reloj, std::function<void(int lado)> pasar)
    : reloj_(reloj), pasar_(std::move(pasar)) {}

void PaginadoDeBorde::puntero(double x, double ancho) {
  // Written as a negation so that a width that is not a number is turned away too; a timer already
  // running goes on.
  if (!(ancho > 0)) return;
  const int lado = x < kZona ? -1 : x > ancho - kZona ? 1 : 0;
  // Moves within the same zone must not restart the timer, or a pointer that keeps moving would
  // never turn a page.
  if (lado == lado_) return;
  lado_ = lado;
  temporizador_.cancel();
  // The callback holds `this`, so the object must stay in place while the timer runs.
  if (lado_ != 0) temporizador_ = reloj_.startPeriodic(kPeriodo, [this] { pasar_(lado_); });
}

void PaginadoDeBorde::parar() {
  temporizador_.cancel();
  // Without this reset, the next drag into the same zone would look unchanged and start no timer.
  lado_ = 0;
}

}  // namespace zavilo
