/*
 * Finds chats through the controller and widgets through the harness's search, so the screens'
 * tests name what they mean instead of holding pointers. A lookup that matches nothing answers
 * with an empty string or false; an unknown chat name also records a test failure.
 */
#include "widget_support/espacio_en_pantalla.h"

#include <gtkmm/button.h>

#include <cstdlib>
#include <filesystem>

namespace zavilo::testing {

std::string EspacioEnPantalla::chatLlamado(const std::string& nombre) {
  for (const Json* chat : controller().chatsEnOrden()) {
    if (json::text(*chat, "name") == nombre) return json::text(*chat, "id");
  }
  ADD_FAILURE() << "no chat named " << nombre;
  return {};
}

void EspacioEnPantalla::abrirChat(const std::string& nombre) {
  // An unknown name leaves the empty id here, and the listeners are told all the same.
  controller().activeChatId = chatLlamado(nombre);
  controller().notifyListeners();
}

std::string EspacioEnPantalla::toast() {
  auto* titulo = buscarComo<Gtk::Label>(navegador_, "toast-titulo");
  return titulo ? std::string(titulo->get_text()) : "";
}

bool EspacioEnPantalla::toastDeError() {
  auto* icono = buscar(navegador_, "toast-icono");
  return icono && icono->get_style_context()->has_class("zavilo-icono-error");
}

bool tocar(Gtk::Widget& raiz, std::string_view nombre) {
  return pulsarCuandoEste([&] { return buscar(raiz, nombre); });
}

void EspacioEnPantalla::foto(const std::string& nombre, const std::string& vista) {
  const char* dir = std::getenv("ZAVILO_CAPTURAS");
  Gtk::Widget* w = buscar(navegador_, vista);
  if (!dir || !w) return;
  esperarVisible(*w);
  dejarDibujar();
  guardarPng(*w, std::filesystem::path(dir) / (nombre + ".png"));
}

std::string textoDe(Gtk::Widget& raiz, std::string_view nombre) {
  // Both casts look at the same first visible widget of that name, so a widget of another kind
  // standing first gives "" as well.
  if (auto* label = buscarComo<Gtk::Label>(raiz, nombre)) return label->get_text();
  if (auto* boton = buscarComo<Gtk::Button>(raiz, nombre)) return boton->get_label();
  return "";
}

bool muestra(Gtk::Widget& raiz, std::string_view texto) {
  for (Gtk::Widget* widget : todos(raiz)) {
    auto* label = dynamic_cast<Gtk::Label*>(widget);
    // Labels of hidden pages stay in the tree, so only mapped ones count, and the whole text must
    // match.
    if (label && label->get_mapped() && label->get_text() == Glib::ustring(std::string(texto))) return true;
  }
  return false;
}

}  // namespace zavilo::testing
