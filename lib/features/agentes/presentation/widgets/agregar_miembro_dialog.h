#pragma once
// Finding a user to add to the active group: a search by "@usuario" or name
// from two characters on, the results with who is already a member, and
// the chosen user's map as the answer. Of overlapping searches only the
// newest one's answer is shown.

#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/searchentry.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/controllers/respuesta_mas_nueva.h"

namespace zavilo {

class WorkspaceController;

class AgregarMiembroDialog : public Gtk::Box {
 public:
  explicit AgregarMiembroDialog(WorkspaceController& controller);
  ~AgregarMiembroDialog() override { vida_.dispose(); }

  // The chosen user's map, none when dismissed.
  static Task<std::optional<Json>> mostrar(Gtk::Widget& contexto, WorkspaceController& controller);

  Gtk::SearchEntry& campo() { return busqueda_; }

 private:
  Task<> buscar();
  void dibujar();

  WorkspaceController& controller_;
  Gtk::SearchEntry busqueda_;
  Gtk::Box resultados_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<Json> usuarios_;
  bool cargando_ = false;
  RespuestaMasNueva busquedas_;
  Alive vida_;
};

}  // namespace zavilo
