#pragma once
// The 48-pixel header of the per-state pager: the state in view is open,
// with its name, its count and, when split, a row of column tabs (and the
// new-column button); the other two states are small closed tiles. A tap
// goes to a page; a long press on a column tab opens its options; a
// sideways drag over the header drags the pages below it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/scrolledwindow.h>

#include "core/runtime/clock.h"
#include "core/theme/cuadros.h"
#include "core/utils/paginacion.h"
#include "features/tableros/domain/navegacion_por_estado.h"

namespace zavilo {

class Paginador;
class PresionLarga;

class CabeceraPorEstado : public Gtk::EventBox {
 public:
  struct Parametros {
    std::vector<EstadoDeIds> estados;
    PaginaNav actual;
    std::function<void(const PaginaNav&)> alElegir;
    std::string prefijo;
    std::function<void(Gtk::Widget& pestana, const std::string& columnaId)> menuDeColumna;
    std::function<void(TaskWorkflow)> nuevaColumna;
  };

  // `paginador` is what a drag over the header drags; `reloj` times the
  // tabs' long press.
  CabeceraPorEstado(Paginador& paginador, Clock& reloj);
  ~CabeceraPorEstado() override;

  void mostrar(Parametros parametros);
  // Scrolls the tab row so the current page's tab stands in its middle.
  void mostrarPestana(bool animar);
  // The tab of a page, while shown.
  Gtk::Widget* pestana(const PaginaNav& pagina) const;

 private:
  Gtk::Widget& cerrado(const EstadoDeIds& estado);
  Gtk::Widget& abierto(const EstadoDeIds& estado);
  Gtk::Widget& pestanaDe(const EstadoDeIds& estado, const PaginaNav& pagina, int indice);
  Gtk::Widget& botonNueva(TaskWorkflow estado);
  void actualizarDesvanecido();

  Paginador& paginador_;
  Clock& reloj_;
  Parametros p_;
  Gtk::Box fila_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::ScrolledWindow* pestanas_ = nullptr;
  Gtk::Widget* desvanecido_ = nullptr;
  std::map<std::string, Gtk::Widget*> porPagina_;  // by the page's text form
  std::vector<std::unique_ptr<PresionLarga>> presiones_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  bool arrastrando_ = false;
  std::unique_ptr<Cuadros> cuadros_;
  std::optional<paginacion::Animacion> desplazamiento_;
  Timer cuadro_;
};

}  // namespace zavilo
