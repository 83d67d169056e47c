#pragma once
// The bar that stands in for a chat's header while messages are selected:
// the count, a button that ends the selection and one button per action its
// owner passes; and the question of how to delete several messages.

#include <functional>
#include <optional>
#include <string>

#include <gdkmm/rectangle.h>
#include <gtkmm/box.h>

#include "core/runtime/task.h"

namespace zavilo {

// What the bar runs; an empty action hides its button ("Eliminar" stays).
struct AccionesDeLaBarra {
  std::function<void()> salir;
  std::function<void()> responder;
  std::function<void()> editar;
  std::function<void()> destacar;
  bool todosDestacados = false;
  std::function<void()> eliminar;
  std::function<void()> copiar;
  std::function<void()> reenviar;
  // Gets the "Más opciones" button's box in the window's coordinates.
  std::function<void(Gdk::Rectangle)> mas;
};

// Rebuilt by its owner on every change of the selection; holds no state.
class BarraDeSeleccion : public Gtk::Box {
 public:
  BarraDeSeleccion(int cantidad, AccionesDeLaBarra acciones, bool barraDeTelefono);
};

// "¿Eliminar <n> mensajes?": "all", "me", or none when cancelled or dismissed.
Task<std::optional<std::string>> mostrarEliminarVarios(const Gtk::Widget& contexto, int total, int noEnviados,
                                                       bool paraTodos);

}  // namespace zavilo
