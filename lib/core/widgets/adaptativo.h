#pragma once
// Three shared ways to ask the user something, in the form the window allows:
// a yes/no confirmation (a dialog), a choice among a few actions (a bottom
// sheet), and a menu or picker that opens as a card anchored to the control
// that opened it in a desktop-wide window, else as a bottom sheet. Each answers
// when it closes; dismissing answers none (false for a confirmation).
// Contents close themselves with `cerrarSiSigueAbierta(widget, valor)`.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/navegacion/navegador.h"
#include "core/utils/posicion_menu.h"

namespace zavilo {

// This desktop client always uses the standard style.
inline bool usaAparienciaIOS(const Gtk::Widget&) { return false; }

// "Cancelar" and the confirm button (filled; in the error colour when
// destructive; named `claveConfirmar` when given). True only when confirmed.
Task<bool> confirmarAdaptativo(const Gtk::Widget& contexto, std::string titulo, std::string mensaje,
                               std::string confirmar, bool destructiva = false, std::string claveConfirmar = {});

// One choice of `elegirAccionAdaptativa`.
template <typename T>
struct AccionAdaptativa {
  T valor;
  std::string etiqueta;
  std::string icono;
  bool destructiva = false;
};

struct FilaDeAccion {
  std::string etiqueta;
  std::string icono;
  bool destructiva = false;
};
// The index of the chosen row, or none when dismissed.
Task<std::optional<std::size_t>> elegirFilaAdaptativa(const Gtk::Widget& contexto, std::vector<FilaDeAccion> filas,
                                                      std::optional<std::string> titulo = {});

template <typename T>
Task<std::optional<T>> elegirAccionAdaptativa(const Gtk::Widget& contexto, std::vector<AccionAdaptativa<T>> acciones,
                                              std::optional<std::string> titulo = {}) {
  std::vector<FilaDeAccion> filas;
  for (const auto& accion : acciones) filas.push_back({accion.etiqueta, accion.icono, accion.destructiva});
  const auto elegida = co_await elegirFilaAdaptativa(contexto, std::move(filas), std::move(titulo));
  if (!elegida) co_return std::nullopt;
  co_return acciones[*elegida].valor;
}

struct OpcionesDeMenu {
  std::optional<int> alto;             // anchored form: the card's height
  const Gtk::Widget* ancla = nullptr;  // anchored form: the control that opened it
  bool anclarSiempre = false;          // the anchored form at any width
  // Anchored form: a rectangle in the navigator's coordinates (a point the
  // pointer chose) in place of a control.
  std::optional<Rectangulo> zona;
};

// Builds the content of a menu; called once when it opens.
using ConstructorDeMenu = std::function<Gtk::Widget&()>;

// What opening a menu takes: its navigator, its layer, and the widget to put there.
struct MenuPreparado {
  Navegador* navegador = nullptr;
  Capa capa = Capa::menu;
  Gtk::Widget* contenido = nullptr;
  OpcionesDeCapa opciones;
};
MenuPreparado prepararMenuAdaptativo(const Gtk::Widget& contexto, const ConstructorDeMenu& builder, int ancho,
                                     const OpcionesDeMenu& opciones);

template <typename T = std::monostate>
Task<std::optional<T>> mostrarMenuAdaptativo(const Gtk::Widget& contexto, const ConstructorDeMenu& builder, int ancho,
                                             OpcionesDeMenu opciones = {}) {
  MenuPreparado menu = prepararMenuAdaptativo(contexto, builder, ancho, opciones);
  if (!menu.navegador) {
    Completion<std::optional<T>> nada;
    nada.resolve(std::optional<T>());
    return nada.task();
  }
  return menu.navegador->abrir<T>(menu.capa, *menu.contenido, menu.opciones);
}

// A bottom sheet with the content of `builder`; a swipe down or a press on
// the scrim asks any guard inside before it closes.
template <typename T = std::monostate>
Task<std::optional<T>> mostrarHojaProtegida(const Gtk::Widget& contexto, const ConstructorDeMenu& builder) {
  return mostrarMenuAdaptativo<T>(contexto, builder, 0, {});
}

// `contenido` (managed) wrapped in the bottom-sheet form (full width at the
// bottom, dismissed by a drag down), to open on the sheet layer.
Gtk::Widget& hojaInferior(Gtk::Widget& contenido);

// The card of a dialog: title, message and a row for its buttons, which the
// caller fills.
struct TarjetaDeDialogo {
  Gtk::Box* tarjeta;
  Gtk::Box* botones;
};
TarjetaDeDialogo armarDialogo(const std::string& nombre, const std::string& titulo, const std::string& mensaje);

}  // namespace zavilo
