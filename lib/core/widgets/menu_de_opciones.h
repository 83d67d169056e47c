#pragma once
// The popup menu of choices every screen opens (a row's menu, a chat
// header's, the pinned bar's, the filter chips'): a list of icon and text
// rows anchored at a point or a control, answering the value chosen.

#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "core/utils/posicion_menu.h"

namespace zavilo {

// One row of a popup menu.
struct OpcionDeMenu {
  std::string valor;
  std::string clave;  // the view key of its row
  std::string icono;
  std::string texto;
  bool destructiva = false;
  Gtk::Widget* iconoPropio = nullptr;  // drawn in place of `icono` (managed)
  bool habilitada = true;  // shown but not chosen when false
  bool divisor = false;    // a thin line between groups, nothing else
  bool nota = false;       // `texto` as a muted note that informs only
};

// A popup menu anchored on `zona` (navigator coordinates) or, without it, at
// `contexto`; answers the chosen value, none when dismissed.
Task<std::optional<std::string>> elegirEnMenu(const Gtk::Widget& contexto, std::vector<OpcionDeMenu> opciones,
                                              std::optional<Rectangulo> zona, int ancho = 260);

}  // namespace zavilo
