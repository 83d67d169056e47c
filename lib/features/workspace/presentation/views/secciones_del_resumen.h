#pragma once
// The workspace screen's hosts of the overview: section 1 ("Mi tablero")
// and section 2 ("Equipo" or "Estado") in the desktop form beside the rail,
// or in the phone and tablet form over the bottom bar. A section's screen is
// built while the section is in view and goes when it leaves.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/notifier.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"

namespace zavilo {

class MobileWorkspaceController;

class SeccionesDelResumen {
 public:
  struct Opciones {
    EntradasDelResumen entradas;
    std::function<void()> abrirSelectorDeTableros;
    ValueNotifier<std::optional<std::string>>* grupoEnMiTablero = nullptr;
    ValueNotifier<bool>* panoramico = nullptr;
    // A group's board inside section 1, given the maker of its title.
    std::function<Gtk::Widget*(const std::string& chatId, std::function<Gtk::Widget&()> titulo)> tableroEmbebido;
  };
  SeccionesDelResumen(MobileWorkspaceController& resumen, Gtk::Box& miTablero, Gtk::Box& equipo, Opciones opciones);

  // Puts section `seccion`'s screen in its host, in the form of the layout.
  void mostrar(int seccion, bool escritorio);

 private:
  MobileWorkspaceController& resumen_;
  Gtk::Box* ranuras_[2];
  Opciones opciones_;
  // What each host shows: "" for nothing, else "escritorio" or "movil".
  std::string formas_[2];
};

}  // namespace zavilo
