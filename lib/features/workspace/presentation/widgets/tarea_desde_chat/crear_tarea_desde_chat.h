#pragma once
// "Nueva tarea" from a chat header: a sheet that takes the task's title and
// where it goes (the open private chat that carries tickets, else one of the
// user's groups), then the creation through the controller and its toast,
// whose action can show the group's board.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// What the sheet answers: the chosen chat and the typed title.
struct TareaElegida {
  std::string chatId;
  std::string titulo;
};

// The sheet's content. `destinos` are chat maps; with one and `fijo` the
// destination is shown, not chosen.
class HojaDeNuevaTarea : public Gtk::Box {
 public:
  HojaDeNuevaTarea(std::vector<Json> destinos, bool fijo, const std::string& inicial);

 private:
  std::optional<TareaElegida> eleccion() const;
  void actualizar();

  std::vector<Json> destinos_;
  Gtk::ComboBoxText grupo_;
  Gtk::Entry titulo_;
  Gtk::Button* crear_ = nullptr;
};

// Runs the whole flow; `verTablero` gets the group's chat id from the toast.
Task<> crearTareaDesdeChat(Gtk::Widget& contexto, WorkspaceController& controller,
                           std::function<void(const std::string& chatId)> verTablero);

}  // namespace zavilo
