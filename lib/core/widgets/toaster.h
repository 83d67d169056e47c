#pragma once
// Toasts: the one way screens report results and failures. At most one toast
// shows in the whole application; a new one replaces it at once. A toast
// leaves after its duration (the timer stops while the pointer is over it),
// when its action is pressed, or when it is swiped down.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/navegacion/navegador.h"
#include "core/runtime/clock.h"

namespace zavilo {

struct OpcionesDeToast {
  std::optional<std::string> accion;       // label of the action button
  std::optional<std::string> descripcion;  // second text, at most two lines
  Millis duracion{3500};
  bool error = false;                      // error icon and colour, whatever `icono` says
  std::string icono = "emblem-ok-symbolic";
  std::function<void()> onAccion;
};

// A light handle on the application's root overlay.
class Toaster {
 public:
  // The root navigator's toaster; throws std::logic_error when `contexto` is
  // not inside one.
  static Toaster of(const Gtk::Widget& contexto);
  static std::optional<Toaster> maybeOf(const Gtk::Widget& contexto);

  // Whether the root overlay still exists.
  bool mounted() const { return static_cast<bool>(vida_); }
  // Shows a toast, replacing the one showing; nothing once unmounted.
  void mostrar(std::string texto, OpcionesDeToast opciones = {}) const;
  // Removes the toast showing, at once and without animation.
  static void ocultar();

  // The clock of the closing timers (tests hand in a manual one; nullptr
  // restores the main loop's).
  static void usarReloj(Clock* reloj);

 private:
  explicit Toaster(Navegador& navegador) : navegador_(&navegador), vida_(navegador.vida()) {}

  Navegador* navegador_;
  AliveToken vida_;
};

// A toast on the root of `contexto`, when it sits inside one; an error toast
// takes the error icon whatever `icono` says.
void mostrarAviso(const Gtk::Widget& contexto, std::string texto, bool error, std::string icono = "emblem-ok-symbolic",
                  std::optional<std::string> descripcion = std::nullopt);

}  // namespace zavilo
