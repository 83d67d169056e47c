#pragma once
// The overview's hosts: what the phone and tablet show in their sections 1
// ("Mi tablero") and 2 ("Equipo" or "Estado") with the bottom bar that
// chooses them, and what both layouts hand the overview screens. Section 2's
// body (people and teams) comes from the builder the workspace screen hands
// in.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/runtime/notifier.h"
#include "features/resumen/domain/boton_mas.h"
#include "features/resumen/presentation/widgets/detalle_del_resumen.h"
#include "features/workspace/domain/models/task_workflow.h"
#include "features/tableros/domain/selector_de_tableros.h"

namespace zavilo {

class InsigniaDeNoLeidos;
class MobileWorkspaceController;

// What the overview's hosts need of the workspace screen.
struct EntradasDelResumen {
  SalidasDeTarea salidas;
  std::function<void()> onNewChat;
  // A new task of the personal board in that state, for that destination
  // (none: the sheet offers every destination).
  AccionNuevaTarea onNewTask;
  // The user's group boards, in chat-list order.
  std::function<std::vector<GroupBoardSummary>()> groupBoards;
  // Section 2's body for the desktop (true) or the phone and tablet; none,
  // or a builder that gives none, shows the section's title alone.
  std::function<Gtk::Widget*(bool escritorio)> cuerpoDeEstado;
};

// The phone and tablet bottom bar: "Chats" with its unread badge, "Mi
// tablero", and "Equipo" or "Estado" as the organisation has teams or not.
class MobileHomeNavigation : public Gtk::Box {
 public:
  MobileHomeNavigation(ValueNotifier<bool>& equiposHabilitados, std::function<void(int)> onSelected);

  void mostrar(int seleccionada, int chatsSinLeer);

 private:
  void rotular();
  ValueNotifier<bool>& equipos_;
  Gtk::Button* destinos_[3] = {};
  Gtk::Label* rotulos_[3] = {};
  InsigniaDeNoLeidos* insignia_ = nullptr;
  ScopedConnection escucha_;
};

// "Equipo" when the organisation has teams, else "Estado".
std::string tituloDeEstado(const MobileWorkspaceController& controller);

// Section 1 or 2 on the phone and tablet: the load bar, the error with its
// retry, and the section's body.
class MobileWorkspaceHome : public Gtk::Box {
 public:
  MobileWorkspaceHome(MobileWorkspaceController& controller, bool showPeople, EntradasDelResumen entradas);

 private:
  void mostrarCuerpo();

  MobileWorkspaceController& controller_;
  bool showPeople_;
  EntradasDelResumen entradas_;
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 0};
  std::optional<bool> equiposMostrados_;
  ScopedConnection escucha_;
};

// The personal board's list view, pulled past its top to refresh, with the
// bar `viewBar` builds in its header.
Gtk::Widget& vistaLista(MobileWorkspaceController& controller, const EntradasDelResumen& entradas,
                        std::function<Gtk::Widget*()> viewBar);

// The list view's bar: the view bar and "Actualizar", for pointers that
// cannot pull the list.
Gtk::Widget& barraDeLaLista(MobileWorkspaceController& controller);

}  // namespace zavilo
