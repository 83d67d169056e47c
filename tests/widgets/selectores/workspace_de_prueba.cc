/*
 * Reads and clicks widgets for the picker tests by name or text: textoDe and muestra look at the
 * tree as it stands, while tocar waits for its widget first.
 */
#include "widgets/selectores/workspace_de_prueba.h"

#include <gtkmm/button.h>

namespace zavilo::testing {

std::string textoDe(Gtk::Widget& raiz, std::string_view nombre) {
  if (auto* label = buscarComo<Gtk::Label>(raiz, nombre)) return label->get_text();
  if (auto* boton = buscarComo<Gtk::Button>(raiz, nombre)) return boton->get_label();
  return "";
}

bool muestra(Gtk::Widget& raiz, std::string_view texto) {
  for (Gtk::Widget* widget : todos(raiz)) {
    auto* label = dynamic_cast<Gtk::Label*>(widget);
    // A label can keep its visible flag under a hidden parent; mapped rules that out.
    if (label && label->is_visible() && label->get_mapped() && label->get_text() == Glib::ustring(std::string(texto)))
      return true;
  }
  return false;
}

bool tocar(Gtk::Widget& raiz, std::string_view nombre) {
  Gtk::Widget* widget = nullptr;
  // Searches again on every try, so a widget built during the wait is found too.
  if (!esperarHasta([&] { return (widget = buscar(raiz, nombre)) && widget->get_mapped(); })) return false;
  if (!esperarVisible(*widget)) return false;
  clic(*widget);
  return true;
}

}  // namespace zavilo::testing
