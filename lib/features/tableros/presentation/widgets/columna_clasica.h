#pragma once
// One column of the classic group board: its coloured header, its cards
// built only while they are seen (the column's list built on demand, by task
// id), the empty hint, the tail drop zone and the add-card control. A new
// version of the column keeps the cards whose task did not change, so the
// column's scroll, a focused card and a card's moved pulse survive it. Cards
// land on the slot of the card under the pointer, found from the column's
// layout whether or not that card is built; the column itself drags
// sideways onto another column's place.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/utils/json.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/tablero_desplazable.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/tablero_clasico.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

class ColumnaClasica : public Gtk::EventBox {
 public:
  // What the board does for its columns.
  struct Acciones {
    // A card dropped on this column, to stand at `indice` among its other tasks.
    std::function<void(const BoardColumn& columna, const std::string& id, int indice)> recibirTarjeta;
    // The column of key `desde` dropped on this one's place.
    std::function<void(const std::string& desde, const std::string& hacia)> recibirColumna;
    // The options menu of a label column.
    std::function<void(Gtk::Widget& ancla, const std::string& labelId, const std::string& nombre)> menu;
    // The add-card control, with the column's display name.
    std::function<void(const BoardColumn& columna, const std::string& nombre)> nuevaTarea;
  };

  ColumnaClasica(WorkspaceController& controller, ArrastreEnVentana& arrastre, BoardColumn columna,
                 const Acciones& acciones);

  // The column as the chat shows it now: its display state and its tasks in
  // order. With `todoDeNuevo` (the members or labels changed, which every
  // card reads) every card is built again; else only those whose task did.
  void poner(const MilestoneState& estado, const std::vector<Json>& tareas, bool todoDeNuevo);

  const std::string& clave() const { return clave_; }
  ListaDeColumna& lista() { return lista_; }

 private:
  Gtk::Widget& fila(const std::string& clave);
  Gtk::Widget& filaDeTarea(const Json& tarea);
  void ponerCabecera(const MilestoneState& estado, int cuenta);
  // The drop place of a card at y in the list: the index of the task whose
  // slot is there, the number of tasks for the tail, none elsewhere.
  std::optional<int> lugarEn(const PiezaArrastrada& pieza, double y);
  void sostenerLugar(std::optional<int> lugar);
  void soltarEnLugar(const PiezaArrastrada& pieza, int lugar);
  void sostenerZona(bool sostiene);
  // Marks or unmarks the row of a key while it holds a card, if it is built.
  void marcarFila(const std::string& clave, bool sostiene);

  WorkspaceController& controller_;
  ArrastreEnVentana& arrastre_;
  BoardColumn columna_;
  std::string clave_;
  Acciones acciones_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Widget* cabecera_ = nullptr;
  std::string firmaDeCabecera_;
  std::string nombre_;
  Gtk::EventBox zona_;
  ListaDeColumna lista_;
  // The rows' keys of the tasks, in order, and the task each row shows.
  std::vector<std::string> ids_;
  std::unordered_map<std::string, Json> tareas_;
  std::optional<std::string> filaSostenida_;
  bool zonaSostenida_ = false;
  bool columnaSostenida_ = false;
};

}  // namespace zavilo
