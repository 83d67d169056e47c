#pragma once
// Choosing a task's assignees: the removable chip of an assignee, the
// "Agregar" pill, and the picker sheet in which every tap assigns or
// unassigns one member at once (the sheet has no confirm button).

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include "core/runtime/task.h"

namespace zavilo {

using AvatarDe = std::function<std::optional<std::string>(const std::string& nombre)>;

// A pill with the name; a tap removes the assignee ("Quitar a <nombre>").
Gtk::Button& hoverAssigneeChip(const std::string& nombre, std::function<void()> onQuitar,
                               const std::optional<std::string>& avatarUrl);
// "Agregar" ("Agregar responsable" for screen readers).
Gtk::Button& botonAgregarResponsable(std::function<void()> onTap);

class AssigneePickerSheet : public Gtk::Box {
 public:
  AssigneePickerSheet(std::vector<std::string> miembros, const std::vector<std::string>& asignados,
                      std::function<void(const std::string&)> onToggle, AvatarDe avatarDe);

 private:
  void construirLista();
  void alternar(const std::string& nombre);

  std::vector<std::string> miembros_;
  std::set<std::string> asignados_;
  std::function<void(const std::string&)> onToggle_;
  AvatarDe avatarDe_;
  Gtk::Label* cuenta_ = nullptr;
  Gtk::Entry busqueda_;
  Gtk::Box lista_;
};

// Opens the sheet; ends when it closes.
Task<> showAssigneePicker(Gtk::Widget& contexto, std::vector<std::string> miembros,
                          const std::vector<std::string>& asignados, std::function<void(const std::string&)> onToggle,
                          AvatarDe avatarDe);

}  // namespace zavilo
