#pragma once
// The chat list's filter bar: a strip of chips ("Todos" first, then the
// bar's keys in the user's order), each chip of the bar with its own menu,
// and the menu that creates, orders and deletes filters. The flows open the
// filter dialogs and hand their results to the controller; a refusal shows
// an error toast.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "core/runtime/alive.h"
#include "core/widgets/arrastrar_para_desplazar.h"
#include "core/widgets/tira_ligera.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "core/utils/posicion_menu.h"

namespace zavilo {

class WorkspaceController;

class BarraDeFiltrosDelPanel : public Gtk::Box {
 public:
  explicit BarraDeFiltrosDelPanel(WorkspaceController& controller);
  ~BarraDeFiltrosDelPanel() override { vida_.dispose(); }

  // Builds the chips again when the keys or their names changed, and marks
  // the chosen one.
  void actualizar();
  TiraLigera& tira() { return tira_; }

 private:
  Gtk::Button& chip(const std::string& clave, const std::string& texto);
  void marcarElegido();
  void mostrarElegido();
  Task<> menuDeChip(Gtk::Widget& chip, Punto punto, std::string clave);
  Task<> nuevoFiltro();
  Task<> editarFiltro(Json filtro);
  Task<> borrarFiltro(Json filtro);
  Task<> ordenarFiltros();
  std::vector<Json> contactosParaFiltro() const;

  WorkspaceController& controller_;
  TiraLigera tira_;
  ArrastrarParaDesplazar arrastre_{tira_, tira_.horizontal()};
  Gtk::Box chips_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::vector<std::pair<std::string, Gtk::Button*>> chipsPorClave_;
  Gtk::Button* elegido_ = nullptr;     // the chosen chip but "Todos"
  std::vector<std::string> mostradas_;  // keys and names last built
  std::optional<std::string> elegida_;  // the key marked chosen
  Alive vida_;
};

}  // namespace zavilo
