#pragma once
// The two chat filter dialogs: creating or editing a filter (a name and the
// people it holds) and ordering the bar (moving filters by their handle, with
// the pointer or the keys, taking built-ins out, marking custom filters for
// deletion). Both only answer; the caller hands the answer to the
// controller. Dismissing answers none.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/sidebar/reglas_de_filtros.h"

namespace zavilo {

class WorkspaceController;

Task<std::optional<DatosDeFiltro>> mostrarFiltroDeChats(const Gtk::Widget& contexto, std::vector<Json> contactos,
                                                        bool editando = false,
                                                        std::vector<std::string> idsIniciales = {},
                                                        std::string nombreInicial = {});

Task<std::optional<BarraDeFiltros>> mostrarOrdenarFiltros(const Gtk::Widget& contexto, WorkspaceController& controller);

// The filter dialog's card.
class FiltroDeChatsDialog : public Gtk::Box {
 public:
  FiltroDeChatsDialog(std::vector<Json> contactos, bool editando, std::vector<std::string> idsIniciales,
                      const std::string& nombreInicial);

 private:
  void construirLista();
  void actualizarEstado();
  void insertarEmoji(const std::string& emoji);
  Task<> abrirEmojis();

  EleccionDeFiltro eleccion_;
  Gtk::Entry nombre_;
  Gtk::Entry buscar_;
  Gtk::Label cuantos_;
  Gtk::Label contadorDelNombre_;  // "n/30", in grapheme clusters as the limit counts
  Gtk::Box lista_{Gtk::ORIENTATION_VERTICAL, 2};
  std::multimap<std::string, Gtk::CheckButton*> marcas_;  // the list's boxes by contact key, as last built
  Gtk::Button* guardar_ = nullptr;
  Gtk::Button* emoji_ = nullptr;
  std::string ultimoNombre_;
};

// The order dialog's card.
class OrdenarFiltrosDialog : public Gtk::Box {
 public:
  explicit OrdenarFiltrosDialog(WorkspaceController& controller);

  // Moves the row at `desde` to `hasta` (counted before the removal), as a
  // drag of its handle does.
  void mover(std::size_t desde, std::size_t hasta);

 private:
  void construir();
  // One place up (`paso` -1) or down (+1), from a handle's keys.
  void moverUnLugar(std::size_t desde, int paso);

  WorkspaceController& controller_;
  OrdenDeFiltros orden_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 8};
  std::map<std::string, Gtk::Widget*> asas_;  // the rows' handles by filter key, as last built
};

}  // namespace zavilo
