#pragma once
// The desktop's classic "Mi tablero": the three state columns, then the
// user's own columns in the server's order, side by side in the shared board
// container, every column as wide as the others. Tasks move between columns
// by dragging them (the shared in-window drag); a drop that would change
// nothing is refused while the task hovers. Columns are kept by key across
// the controller's notifications, and a column's cards are built again only
// when what it shows changed, so the board's and each column's scroll
// survive a notification.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/theme/cuadros.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/lienzo.h"
#include "core/widgets/tablero_desplazable.h"
#include "features/resumen/presentation/widgets/vista_por_estado.h"

namespace zavilo {

// A drop column: its content scrolls on its own, under a 2-pixel frame in
// the column's colour that fades in (120 ms) while a task it takes hovers.
class ColumnaResaltable : public Gtk::Overlay {
 public:
  ColumnaResaltable(Argb color, std::unique_ptr<Cuadros> cuadros = nullptr);
  ~ColumnaResaltable() override;

  // Puts `contenido` in place of the previous one; the scroll stays.
  void poner(Gtk::Widget& contenido);
  void ponerColor(Argb color);
  void resaltar(bool encima);
  // The frame's opacity now, 0 to 1.
  double resalte() const { return marco_.valor; }

 private:
  class Marco : public Lienzo {
   public:
    Argb color = 0;
    double valor = 0;

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  };

  ScrollDeColumna scroll_;
  Gtk::Box hueco_{Gtk::ORIENTATION_VERTICAL, 0};
  Marco marco_;
  std::unique_ptr<Cuadros> cuadros_;
  Timer cuadro_;
  double objetivo_ = 0;
  std::optional<std::int64_t> ultimo_;
};

class DesktopTaskBoard : public Gtk::Box {
 public:
  // The board's inset: 12 in panoramic mode, else 24.
  DesktopTaskBoard(const ContextoDeMiTablero& contexto, int inset, bool panoramico,
                   std::unique_ptr<Cuadros> cuadros = nullptr);
  ~DesktopTaskBoard() override;

  TableroDesplazable& tablero() { return tablero_; }
  ArrastreEnVentana& arrastre() { return arrastre_; }

 private:
  struct Columna {
    std::string clave;
    ColumnaResaltable* widget = nullptr;
    std::string firma;  // what its cards showed when last built
  };

  void reconstruir();
  ColumnaResaltable& columnaNueva(const std::string& clave);
  bool acepta(const std::string& clave, const PiezaArrastrada& pieza) const;
  void soltar(const std::string& clave, const PiezaArrastrada& pieza);
  void ponerAnchos();

  const ContextoDeMiTablero& contexto_;
  int inset_;
  bool panoramico_;
  Gtk::Overlay capa_;
  TableroDesplazable tablero_;
  ArrastreEnVentana arrastre_;
  Gtk::Box fila_{Gtk::ORIENTATION_HORIZONTAL, 16};
  std::vector<Columna> columnas_;
  bool pendiente_ = false;
  int anchoVisto_ = 0;
  ScopedConnection escucha_;
};

}  // namespace zavilo
