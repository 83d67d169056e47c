#pragma once
// The sheet "Charlar con…": the agents the server lets the user talk to,
// fetched when the sheet is built, and a last row that starts an external
// access instead. It only answers what was tapped; the screen's flow opens
// the chat or the access dialog.

#include <optional>

#include <gtkmm/box.h>

#include "core/runtime/task.h"
#include "features/workspace/presentation/personas/reglas_de_personas.h"

namespace zavilo {

class WorkspaceController;

// What the sheet answers when a row is tapped.
struct EleccionDeAgentes {
  std::optional<personas::FilaDeAgente> agente;  // none: the external access row
};

// The sheet's content: handle, title, agents (ring, empty text or rows),
// divider and the external access row.
class HojaDeAgentes : public Gtk::Box {
 public:
  explicit HojaDeAgentes(WorkspaceController& controller);
  ~HojaDeAgentes() override;

 private:
  Task<> cargar();
  void mostrarAgentes(const std::vector<Json>& agentes);
  Gtk::Widget& filaDeAgente(const personas::FilaDeAgente& fila);
  Gtk::Widget& filaDeAccesoExterno();

  WorkspaceController& controller_;
  Gtk::Box agentes_{Gtk::ORIENTATION_VERTICAL, 0};
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

// Opens the sheet as a modal bottom sheet; none when it was dismissed.
Task<std::optional<EleccionDeAgentes>> mostrarHojaDeAgentes(Gtk::Widget& contexto, WorkspaceController& controller);

}  // namespace zavilo
