#pragma once
// The task sheet's subtasks: a row per subtask with a handle to drag it to
// another place (or the arrow keys on the handle), its text and a remove
// button, and the field that adds the next one with Enter. Rows keep their
// widgets while they move, so a row being typed in is never rebuilt.

#include <functional>
#include <map>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/label.h>

#include "features/tareas/domain/mensaje_a_hito_subtareas.h"

namespace zavilo::hoja_de_hito {

class SubtareasVista : public Gtk::Box {
 public:
  SubtareasVista(SubtareasEnHoja& subtareas, bool compacta, std::function<void()> cambio);

  // Shows the rows in their order, their keys, handles and the full state.
  void refrescar();
  Gtk::Entry& campoNuevo() { return nueva_; }

 private:
  struct Fila;
  Fila& filaDe(int id);
  void agregar();
  void quitar(int id);
  void mover(int id, int pasos);
  int indiceDe(int id) const;

  SubtareasEnHoja& subtareas_;
  std::function<void()> cambio_;
  Gtk::Label titulo_;
  Gtk::Box filas_{Gtk::ORIENTATION_VERTICAL, 0};
  std::map<int, std::unique_ptr<Fila>> porId_;
  Gtk::Box nuevaFila_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Entry nueva_;
  Gtk::Button agregar_;
};

}  // namespace zavilo::hoja_de_hito
