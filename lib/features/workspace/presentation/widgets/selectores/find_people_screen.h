#pragma once
// The page "Buscar personas": a server search of users by name or user name,
// 350 ms after the last keystroke once the trimmed text has 2 characters;
// tapping a result opens (or creates) the direct chat with that person and
// closes the page.

#include <gtkmm/box.h>
#include <gtkmm/searchentry.h>

#include <string>
#include <vector>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

class WorkspaceController;

class FindPeopleScreen : public Gtk::Box {
 public:
  // The search timer runs on `reloj`.
  FindPeopleScreen(WorkspaceController& controller, Clock& reloj = Clock::system());
  ~FindPeopleScreen() override;

  bool buscando() const { return loading_; }

 private:
  void onChanged(const std::string& texto);
  Task<> search(std::string consulta);
  Task<> open(Json persona);
  void body();
  Gtk::Widget& crearFila(const std::string& clave);

  WorkspaceController& controller_;
  Clock& reloj_;
  Gtk::SearchEntry& searchController_;
  Timer debounce_;
  std::vector<Json> results_;
  bool loading_ = false;
  bool opening_ = false;
  selectores::ListaConAviso lista_;
  Alive vida_;
};

}  // namespace zavilo
