#pragma once
// The per-state pager: a board whose columns stand under the three workflow
// states, one page at a time on a narrow screen, under its header by state
// (`CabeceraPorEstado`). A page is a vertical list of cards (sections per
// column on a page of several columns). An item moves by a long press and a
// drag onto another page (pages turn while it is held near an edge), by a
// swipe on its card one step back or forward (with the notice "Movida a"
// and "Deshacer"), or through the caller's destination chooser. The pager
// knows nothing of tasks or servers: what it shows and does with an item
// goes through its caller's functions. Its rules live in
// `tableros/domain/navegacion_por_estado`.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/paginador.h"
#include "features/tableros/domain/navegacion_por_estado.h"

namespace zavilo {

class CabeceraPorEstado;

// What the pager is given, over item ids.
struct EntradasDelNavegador {
  std::vector<EstadoDeIds> estados;
  // The card of an item; `alPresionar` is given only for items that cannot
  // be dragged (their long press opens the chooser). Managed.
  std::function<Gtk::Widget&(const std::string& id, std::function<void()> alPresionar)> tarjeta;
  // The empty page's title and message, for a state and its page's column
  // (none on an all-columns page).
  std::function<std::pair<std::string, std::string>(TaskWorkflow, const ColumnaNav<std::string>*)> vacio;
  std::string prefijo;
  // What is shown: when it changes, the pager goes back to its initial page.
  std::optional<std::string> clave;
  std::function<void(const PaginaNav&)> alCambiarPagina;
  std::function<bool(const std::string& id)> puedeMover;
  std::function<bool(const std::string& id, TaskWorkflow, const std::optional<std::string>& columnaId)> puedeSoltar;
  std::function<void(const std::string& id, TaskWorkflow, const std::optional<std::string>& columnaId)> alSoltar;
  std::function<void(const std::string& id)> elegirDestino;
  // True when the move was done; swipes and their undo use it.
  std::function<Task<bool>(std::string id, TaskWorkflow, std::optional<std::string> columnaId)> mover;
  std::function<std::optional<std::string>(const std::string& id, const DestinoNav&)> descripcionDeMovida;
  // Column options, from a long press on its tab (the tab given to place a menu under).
  std::function<void(Gtk::Widget& pestana, const std::string& columnaId)> menuDeColumna;
  std::function<void(TaskWorkflow)> nuevaColumna;
  // Wraps every page; none leaves it unwrapped. Managed.
  std::function<Gtk::Widget*(Gtk::Widget& pagina)> envolver;
  double espacioInferior = 0;
};

// The pager over item ids; `NavegadorPorEstado<T>` puts a caller's items
// behind their ids.
class NavegadorDeIds : public Gtk::Overlay {
 public:
  // `reloj` times long presses and edge page turns; `cuadros` steps the
  // page animations (none: this widget's frame clock).
  explicit NavegadorDeIds(Clock& reloj = Clock::system(), std::unique_ptr<Cuadros> cuadros = nullptr);
  ~NavegadorDeIds() override;

  // Shows what `entradas` say: the page list is rebuilt, the current page
  // kept while it is listed (else the first page of its state), and the
  // initial page chosen when `clave` changed.
  void mostrar(EntradasDelNavegador entradas);

  // The current page, or the first of the list when none is.
  PaginaNav pagina() const;
  // Goes to a listed page: 260 ms along the standard curve, or a jump when
  // more than 3 pages away (or animations are off).
  void irA(const PaginaNav& pagina);
  void irAEstado(TaskWorkflow estado);
  std::optional<DestinoNav> destinoAlDeslizar(const std::string& id, int direccion) const;

  Paginador& paginador() { return paginador_; }
  ArrastreEnVentana& arrastre() { return arrastre_; }
  const std::vector<PaginaNav>& paginas() const { return lista_; }
  bool animando() const { return animando_; }
  // The item being dragged, if any.
  const std::optional<std::string>& arrastrando() const { return arrastrando_; }

 private:
  class Pagina;
  friend class Pagina;

  void sincronizar();
  void ponerMirando(const PaginaNav& pagina);
  void alDeslizar();
  void alAsentar(int indice);
  void deslizarA(const std::string& id, const DestinoNav& destino);
  Gtk::Widget& construirPagina(const std::string& clave);
  void empezarArrastre(const std::string& id, const std::string& clavePagina);
  void alMoverPuntero(double x, double y);
  void terminarArrastre();
  void despuesDelCuadro(std::function<void()> hacer);

  Clock& reloj_;
  EntradasDelNavegador e_;
  Gtk::Box columna_{Gtk::ORIENTATION_VERTICAL, 0};
  Paginador paginador_;
  CabeceraPorEstado* cabecera_;
  ArrastreEnVentana arrastre_;
  std::vector<PaginaNav> lista_;
  std::optional<PaginaNav> actual_;
  std::optional<std::optional<std::string>> claveVista_;
  bool animando_ = false;
  bool sincronizando_ = false;
  std::optional<std::string> arrastrando_;
  bool movido_ = false;
  bool soltadoEnDestino_ = false;
  std::optional<std::pair<double, double>> inicioDeArrastre_;
  PaginadoDeBorde borde_;
  Alive vida_;
};

// The pager over the caller's items of type T, each known by `id`.
template <typename T>
class NavegadorPorEstado : public NavegadorDeIds {
 public:
  struct Parametros {
    std::vector<EstadoNav<T>> estados;
    std::function<Gtk::Widget&(const T&, std::function<void()> alPresionar)> tarjeta;
    std::function<std::string(const T&)> id;
    std::function<std::pair<std::string, std::string>(TaskWorkflow, const ColumnaNav<std::string>*)> vacio;
    std::string prefijo;
    std::optional<std::string> clave;
    std::function<void(const PaginaNav&)> alCambiarPagina;
    std::function<bool(const T&)> puedeMover;
    std::function<bool(const T&, TaskWorkflow, const std::optional<std::string>&)> puedeSoltar;
    std::function<void(const T&, TaskWorkflow, const std::optional<std::string>&)> alSoltar;
    std::function<void(const T&)> elegirDestino;
    std::function<Task<bool>(T, TaskWorkflow, std::optional<std::string>)> mover;
    std::function<std::optional<std::string>(const T&, const DestinoNav&)> descripcionDeMovida;
    std::function<void(Gtk::Widget&, const std::string&)> menuDeColumna;
    std::function<void(TaskWorkflow)> nuevaColumna;
    std::function<Gtk::Widget*(Gtk::Widget&)> envolver;
    double espacioInferior = 0;
  };

  using NavegadorDeIds::NavegadorDeIds;

  void mostrar(Parametros p) {
    // The items of this build, by id (the first of a repeated id stands).
    auto items = std::make_shared<std::unordered_map<std::string, T>>();
    for (const EstadoNav<T>& estado : p.estados)
      for (const ColumnaNav<T>& columna : estado.columnas)
        for (const T& item : columna.items) items->try_emplace(p.id(item), item);
    // An id gone from this build (a task removed while a card was in the
    // air) answers nothing: false, or no call.
    auto con = [items](auto f) {
      return [items, f = std::move(f)](const std::string& id, auto&&... resto) {
        using R = decltype(f(std::declval<const T&>(), resto...));
        const auto item = items->find(id);
        if (item == items->end()) {
          if constexpr (std::is_void_v<R>) return;
          else return R{};
        }
        return f(item->second, std::forward<decltype(resto)>(resto)...);
      };
    };
    EntradasDelNavegador e;
    e.estados = soloIds(p.estados, p.id);
    e.tarjeta = [items, f = p.tarjeta](const std::string& id, std::function<void()> alPresionar) -> Gtk::Widget& {
      return f(items->at(id), std::move(alPresionar));
    };
    e.vacio = p.vacio;
    e.prefijo = p.prefijo;
    e.clave = p.clave;
    e.alCambiarPagina = p.alCambiarPagina;
    e.puedeMover = con(p.puedeMover);
    e.puedeSoltar = con(p.puedeSoltar);
    e.alSoltar = con(p.alSoltar);
    e.elegirDestino = con(p.elegirDestino);
    e.mover = [items, f = p.mover](std::string id, TaskWorkflow estado, std::optional<std::string> columna) {
      return moverItem(items, f, std::move(id), estado, std::move(columna));
    };
    if (p.descripcionDeMovida) e.descripcionDeMovida = con(p.descripcionDeMovida);
    e.menuDeColumna = p.menuDeColumna;
    e.nuevaColumna = p.nuevaColumna;
    e.envolver = p.envolver;
    e.espacioInferior = p.espacioInferior;
    NavegadorDeIds::mostrar(std::move(e));
  }

 private:
  // Its own copies in its frame: a move outlives the build that asked it.
  static Task<bool> moverItem(std::shared_ptr<std::unordered_map<std::string, T>> items,
                              std::function<Task<bool>(T, TaskWorkflow, std::optional<std::string>)> mover,
                              std::string id, TaskWorkflow estado, std::optional<std::string> columna) {
    const auto item = items->find(id);
    if (item == items->end()) co_return false;
    co_return co_await mover(item->second, estado, std::move(columna));
  }
};

}  // namespace zavilo
