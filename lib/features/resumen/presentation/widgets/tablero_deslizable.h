#pragma once
// The phone and tablet board view of "Mi tablero" (the saved view
// "tablero"): a row of chips, one per column of the personal board's column
// list, over the shared pager with one page per column and, where the server
// keeps own columns, a last page to make and order them. The chip of the
// page in view is selected; tapping a chip goes to its page; settling on a
// page brings its chip to the middle of the row and tells the host the state
// of the column in view. Pages are built by the pager around the one in
// view and built again when what they show changes; each column's list
// keeps its scroll.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/theme/cuadros.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/paginador.h"
#include "features/resumen/domain/tareas_del_resumen.h"
#include "features/resumen/presentation/widgets/vista_por_estado.h"

namespace zavilo {

// One column's chip: its icon or dot, its name (at most 140 pixels) and its
// count, stadium-shaped, tinted in the column's colour while selected; on a
// phone the selected chip of an own column ends in its menu.
class ChipDeColumna : public Gtk::Box {
 public:
  struct Datos {
    std::string clave;
    std::string nombre;
    std::optional<std::string> icono;  // none: a dot
    Argb color = 0;
    int cuenta = 0;
    bool elegido = false;
    // The menu it ends in, when it carries one (managed).
    Gtk::Widget* menu = nullptr;
  };
  ChipDeColumna(const Datos& datos, std::function<void()> alTocar);
  Gtk::ToggleButton& boton() { return boton_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Datos datos_;
  Gtk::ToggleButton boton_;
};

class TableroDeslizable : public Gtk::Box {
 public:
  // The key of the page that makes and orders own columns.
  static constexpr const char* kPaginaNuevaColumna = "nueva-columna";

  // `cuadros` steps the pager and the chip row; none uses their frame clocks.
  TableroDeslizable(const ContextoDeMiTablero& contexto, std::function<std::unique_ptr<Cuadros>()> cuadros = {});
  ~TableroDeslizable() override;

  Paginador& paginador() { return *paginador_; }
  std::size_t indice() const { return indice_; }

 private:
  void construir();
  void ponerChips(const std::vector<ColumnaDelTablero>& columnas);
  Gtk::Widget& pagina(const std::string& clave);
  Gtk::Widget& paginaDeColumna(const ColumnaDelTablero& columna);
  Gtk::Widget& paginaNuevaColumna();
  void alAsentar(int indice);
  void centrarChip(const std::string& clave);
  std::optional<ColumnaDelTablero> columnaDe(const std::string& clave) const;
  std::string firmaDe(const ColumnaDelTablero& columna) const;

  const ContextoDeMiTablero& contexto_;
  std::unique_ptr<Cuadros> cuadrosDeFila_;
  Gtk::ScrolledWindow fila_;
  Gtk::Box chips_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Paginador* paginador_ = nullptr;
  std::vector<ColumnaDelTablero> columnas_;
  std::map<std::string, std::string> firmas_;  // what each built page shows
  std::string firmaDeChips_;                    // what the chip row shows
  std::map<std::string, double> desplazamientos_;  // each column list's scroll
  std::size_t indice_ = 0;
  std::optional<bool> telefono_;
  Timer centrado_;
  ScopedConnection escucha_;
  ScopedConnection escuchaDeOrden_;
};

// The board view: "Tus tareas" with the view bar, the help line, and the
// swipe board under it. Managed.
Gtk::Widget& vistaTablero(const ContextoDeMiTablero& contexto);

}  // namespace zavilo
