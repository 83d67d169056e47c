#pragma once
// The attach menu: the options as rows of icon and label, opened as a card
// 248 wide anchored at the attach button at any window width.

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/task.h"
#include "features/workspace/presentation/composer/adjuntos_del_compositor.h"

namespace zavilo {

// The rows of the menu; a press hands its option to `alElegir`.
class MenuDeAdjuntar : public Gtk::Box {
 public:
  MenuDeAdjuntar(const std::vector<OpcionDeAdjuntar>& opciones, std::function<void(OpcionDeAdjuntar)> alElegirOpcion);

  std::function<void(OpcionDeAdjuntar)> alElegir;
};

// The chosen option, or none when the menu was dismissed.
Task<std::optional<OpcionDeAdjuntar>> mostrarMenuDeAdjuntar(const Gtk::Widget& contexto, const Gtk::Widget& ancla,
                                                            std::vector<OpcionDeAdjuntar> opciones);

}  // namespace zavilo
