#pragma once
// "Info del grupo": the active group's avatar and name, its tasks box, the
// management and assistants switches, its members with their roles and
// options, adding members, the group's agents and a footer with external
// accesses, wallpaper, leaving and deleting. It keeps no copy of the group:
// the right panel builds it again on every change of the controller, and
// each change goes through a controller operation whose error is toasted.
// The user's rights come from the controller, closed until its id is known.

#include <functional>

#include <gtkmm/box.h>

#include "features/workspace/domain/models/member.h"

namespace zavilo {

class WorkspaceController;

class GroupInfoDialog : public Gtk::Box {
 public:
  struct Acciones {
    std::function<void()> volver;           // the header's back arrow
    bool conCabecera = false;               // the desktop layout draws the header
    std::function<void()> abrirTareas;      // none: no "Tareas del grupo" row
    std::function<void()> abrirTablero;     // none: the board row does nothing
    std::function<void()> abrirChatDirecto;
  };

  GroupInfoDialog(WorkspaceController& controller, Acciones acciones);

 private:
  Gtk::Widget& cabecera();
  Gtk::Widget& avatar();
  Gtk::Widget& nombre();
  Gtk::Widget& tareas();
  Gtk::Widget& politica();
  Gtk::Widget* asistentes();
  Gtk::Widget& encabezadoDeMiembros();
  Gtk::Widget& filaDeMiembro(const Member& miembro);
  Gtk::Widget& pie(int margen);

  WorkspaceController& controller_;
  Acciones acciones_;
};

}  // namespace zavilo
