#pragma once
// How the pickers sit on the navigator: a bottom sheet 75 % of the window's
// height with its drag handle and title, or, for the contact picker in a
// desktop-wide window, a 420 x 560 dialog. Each answers when it closes.

#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <string>

#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"

namespace zavilo::selectores {

// The 40 x 4 handle at the top of a sheet.
Gtk::Widget& asaDeHoja();
// A sheet's or dialog's title.
Gtk::Widget& tituloDeHoja(const std::string& titulo);

// Where and how big a picker opens in the window of `navegador`.
struct LugarDeSelector {
  Capa capa = Capa::hoja;
  int ancho = -1;
  int alto = -1;
};
// Always a sheet of 75 % of the height, or (with `dialogoEnEscritorio`) a
// 420 x 560 dialog when the window is desktop-wide.
LugarDeSelector lugarDeSelector(const Navegador& navegador, bool dialogoEnEscritorio);

// Builds the content, sizes and wraps it for `lugar` and opens it.
template <typename T>
Task<std::optional<T>> abrirSelector(Gtk::Widget& contexto, const std::function<Gtk::Widget&()>& construir,
                                     bool dialogoEnEscritorio = false) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) {
    Completion<std::optional<T>> nada;
    nada.resolve(std::optional<T>());
    return nada.task();
  }
  const LugarDeSelector lugar = lugarDeSelector(*navegador, dialogoEnEscritorio);
  Gtk::Widget& contenido = construir();
  contenido.set_size_request(lugar.ancho, lugar.alto);
  if (lugar.capa == Capa::dialogo) {
    contenido.get_style_context()->add_class("selector-dialogo");
    return navegador->abrir<T>(Capa::dialogo, contenido);
  }
  return navegador->abrir<T>(Capa::hoja, hojaInferior(contenido),
                             {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END});
}

template <typename T>
Task<std::optional<T>> abrirHoja(Gtk::Widget& contexto, const std::function<Gtk::Widget&()>& construir) {
  return abrirSelector<T>(contexto, construir, false);
}

}  // namespace zavilo::selectores
