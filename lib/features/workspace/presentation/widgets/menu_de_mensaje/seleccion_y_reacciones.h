#pragma once
// The screen's side of selecting messages and reacting to them: the
// selection bar built from the controller's selection with its actions
// (reply, edit, star, delete, copy, forward, more), starting a selection by
// a long press, and the reactions panel, quick reactions and full emoji
// choice over the controller.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class AccionesDeMensaje;
class AccionesDePantalla;
class BarraDeSeleccion;
class WorkspaceController;

class SeleccionYReacciones {
 public:
  // `contexto` is a widget of the screen: its life is the "still shown".
  SeleccionYReacciones(WorkspaceController& controller, Gtk::Widget& contexto, AccionesDeMensaje& menu,
                       AccionesDePantalla& pantalla);

  // A short vibration where the device has one; the desktop gives none.
  std::function<void()> vibrar;

  // The bar for the current selection; the phone's when not `escritorio`.
  BarraDeSeleccion& construirBarra(bool escritorio);
  // A long press: selects a selectable message, never unselects.
  void empezarSeleccion(const Json& message);
  std::optional<std::string> ultimoMensajeSeleccionable() const;
  void copiarSeleccionados(const std::vector<Json>& mensajes);
  Task<> destacarSeleccionados(bool todosDestacados);

  // The reactions pill: the live panel, anchored at the bubble.
  Task<> verReacciones(const Gtk::Widget& burbuja, Json message);
  // The full emoji choice; the pick becomes the user's reaction.
  Task<> elegirReaccion(std::string messageId);
  // The quick reactions alone, at (x, y) of the window.
  Task<> mostrarSoloReacciones(double x, double y, Json message);

 private:
  bool sigueMostrada() const;

  WorkspaceController& controller_;
  Gtk::Widget& contexto_;
  AccionesDeMensaje& menu_;
  AccionesDePantalla& pantalla_;
  Alive vida_;
};

}  // namespace zavilo
