#pragma once
// The desktop layout's sections 1 ("Mi tablero") and 2 ("Equipo" or
// "Estado") beside the rail: a header with its title, subtitle and actions,
// the load bar, the error with its retry, and the section's body, at most
// 1680 pixels wide (unlimited on section 1 in panoramic mode). Section 1
// can show a group's board chosen in the board switcher in its place.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/notifier.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"

namespace zavilo {

class MobileWorkspaceController;

class DesktopWorkspaceOverview : public Gtk::Box {
 public:
  struct Opciones {
    EntradasDelResumen entradas;
    // A group's board to show in section 1, given its chat id and the
    // maker of its title (the board makes it again with its header); none
    // falls back to the personal board.
    std::function<Gtk::Widget*(const std::string& chatId, std::function<Gtk::Widget&()> titulo)>
        embeddedBoardBuilder;
    ValueNotifier<std::optional<std::string>>* embeddedBoardId = nullptr;
    std::function<void()> onOpenBoardSwitcher;
    // The title's key, under which the switcher opens.
    std::string switcherKey;
    ValueNotifier<bool>* panoramic = nullptr;
  };
  DesktopWorkspaceOverview(MobileWorkspaceController& controller, bool showStatus, Opciones opciones);

 private:
  void construir();
  Gtk::Widget& cabecera(bool panoramico);
  Gtk::Widget& titulo(const std::string& texto, const std::string& cuenta, bool compacto,
                      std::optional<std::string> ayuda, bool miTablero, std::optional<std::string> avatarUrl);
  Gtk::Widget& cuerpoPersonal();
  // The chosen group's board in the body, kept while the same group stays
  // chosen; false when the builder gives none.
  bool ponerTableroDelGrupo(const GroupBoardSummary& elegido, bool otroCuerpo, bool panoramico);
  int misAbiertas() const;
  std::optional<GroupBoardSummary> tableroElegido() const;

  MobileWorkspaceController& controller_;
  bool showStatus_;
  Opciones opciones_;
  Gtk::Box columna_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box cabecera_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 0};
  std::string firma_;
  bool embebido_ = false;  // the body holds a group's board
  ScopedConnection escucha_;
  ScopedConnection escuchaDeTablero_;
  ScopedConnection escuchaPanoramico_;
};

}  // namespace zavilo
