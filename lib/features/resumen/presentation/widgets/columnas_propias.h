#pragma once
// The user's own columns of "Mi tablero", as the list view, the swipe board
// and the desktop board share them: the column's section with its tasks,
// its options menu (rename, colour, move, order, delete) and the creation
// of a column, which takes the palette's next colour. Every change goes
// through the overview controller; a refusal shows as an error toast under
// the operation's title.

#include <functional>
#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "core/runtime/task.h"
#include "core/utils/zavilo_colors.h"
#include "features/resumen/presentation/widgets/tareas_del_resumen.h"
#include "features/workspace/domain/models/mi_tablero.h"

namespace zavilo {

class ArrastreEnVentana;
class MobileWorkspaceController;

// The column's "#RRGGBB" colour, else the theme's blue.
Argb colorDeColumna(const Gtk::Widget& tema, const ColumnaPropia& columna);

// Asks for a name and creates an own column with the palette's next colour;
// a blank name or a cancelled prompt does nothing.
Task<> crearColumna(Gtk::Widget& contexto, MobileWorkspaceController& controller);

// "Nueva columna", right-aligned under the list view's columns.
class BotonNuevaColumna : public Gtk::Button {
 public:
  explicit BotonNuevaColumna(MobileWorkspaceController& controller);
};

// The "more" button of an own column and its menu; `vertical` where the
// columns stand one below the other ("Subir"/"Bajar").
class MenuColumnaPropia : public Gtk::Button {
 public:
  MenuColumnaPropia(MobileWorkspaceController& controller, ColumnaPropia columna, Argb color, bool vertical);

  // Carries out an entry of the menu ("renombrar", "color", "antes",
  // "despues", "ordenar", "borrar").
  Task<> elegir(std::string valor);

 private:
  Task<> abrir();
  MobileWorkspaceController& controller_;
  ColumnaPropia columna_;
  bool vertical_;
};

// One own column as a card: its header with the count and the menu, its
// tasks (each with its state chip) moved by the host's gesture, or its empty
// text.
class SeccionColumnaPropia : public Gtk::Box {
 public:
  SeccionColumnaPropia(MobileWorkspaceController& controller, const ColumnaPropia& columna,
                       std::function<void(const MobileTask&)> onOpen, TaskGesture gesture,
                       ArrastreEnVentana* arrastre = nullptr);
};

}  // namespace zavilo
