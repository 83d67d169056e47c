#pragma once
// What the onboarding screens are built from: a centred column of at most
// 420 pixels that scrolls, texts in the sizes those screens use, the filled
// button and the logo. Colours come from the theme's tokens.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/widgets/lienzo.h"

namespace zavilo {

class Navegador;

// The page that the home builder gives once a session exists.
using ConstructorDeInicio = std::function<Gtk::Widget&()>;

// Replaces the whole navigation stack with one root page from `constructor`;
// nothing when there is no navigator.
void volverAlInicio(Navegador* navegador, const ConstructorDeInicio& constructor);

// A vertical box whose children never get more than `ancho` pixels; wider
// allocations are centred.
class ColumnaAcotada : public Gtk::Box {
 public:
  ColumnaAcotada(int ancho, int espacio);

 protected:
  void on_size_allocate(Gtk::Allocation& area) override;

 private:
  int ancho_;
};

// A page on the page background: `columna` centred and scrolling, with
// `relleno` pixels around it.
Gtk::ScrolledWindow& paginaConColumna(ColumnaAcotada& columna, int relleno);

// Wrapped, centred text in one of the onboarding styles: "titulo-grande"
// (24), "titulo" (20), "subtitulo" (16), "cuerpo" (14), "chico" (13),
// "ayuda" (12); `color` is "tinta", "apagado" or "error".
Gtk::Label& texto(const std::string& contenido, const std::string& estilo, const std::string& color);

// A full-width filled button named `nombre`.
Gtk::Button& botonLleno(const std::string& etiqueta, const std::string& nombre);
// A flat button in the accent colour (or muted when `apagado`).
Gtk::Button& botonDeTexto(const std::string& etiqueta, const std::string& nombre, bool apagado = false);

// The logo as a rounded square of `lado` pixels (corner 0.22 of the side),
// named "Zavilo" for assistive technology.
class ZaviloLogo : public Lienzo {
 public:
  explicit ZaviloLogo(double lado);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double lado_;
};

}  // namespace zavilo
