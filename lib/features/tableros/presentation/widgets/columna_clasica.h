#pragma once
// One column of the classic group board: its coloured header over its card
// area (`CuerpoDeColumna`: cards built only while they are seen, slots from
// the layout, the add-card control at its end). Until its board brings it
// near the view it is an empty place of its width, named as the column and
// taking columns dropped on it, and builds its header and card area only
// when told to (`construir`). A new version of the column builds again only
// the cards whose task changed; the column itself drags sideways onto
// another column's place.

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
#include "features/tableros/presentation/widgets/cuerpo_de_columna.h"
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
  // Builds the header and the card area for the last version given, once.
  void construir();
  bool construida() const { return zona_ != nullptr; }

 private:
  Gtk::EventBox& tarjeta(const std::string& id);
  void ponerCabecera(const MilestoneState& estado, int cuenta);

  WorkspaceController& controller_;
  ArrastreEnVentana& arrastre_;
  BoardColumn columna_;
  std::string clave_;
  Acciones acciones_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Widget* cabecera_ = nullptr;
  std::string firmaDeCabecera_;
  std::string nombre_;
  CuerpoDeColumna* zona_ = nullptr;  // none until built
  // The last version given: its state, and its tasks' ids in order.
  std::optional<MilestoneState> estado_;
  std::vector<std::string> ids_;
  // The task of each card, by id.
  std::unordered_map<std::string, Json> tareas_;
  bool columnaSostenida_ = false;
};

}  // namespace zavilo
