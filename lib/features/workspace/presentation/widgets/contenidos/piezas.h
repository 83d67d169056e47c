#pragma once
// The small building blocks every bubble content shares: labels with style
// classes, taps on a zone that is announced as a button, colours read from
// the theme on screen, initials as the avatar stand-in, and the contents'
// style rules installed once.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include "core/widgets/color_del_tema.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"

namespace zavilo::contenidos {

// The grey a bubble's contents paint with while no theme is on screen.
inline constexpr Argb kGrisSinTema = 0xFF666666;

void instalarEstiloDeContenidos();

// A left-aligned label with the classes; `lineas` > 0 wraps and cuts there.
Gtk::Label& rotulo(const std::string& texto, std::initializer_list<const char*> clases, int lineas = 1);
Gtk::Box& columna(int espacio = 0);
Gtk::Box& fila(int espacio = 0);

// A zone that calls `accion` on a tap anywhere over it, its pictures and
// layers included (`alTocar`), and on Enter or Space when focused, announced
// as a button with `etiqueta`.
Gtk::EventBox& zonaTocable(Gtk::Widget& hijo, const std::string& nombre, const std::string& etiqueta,
                           std::function<void()> accion);

// A control inside a tappable zone keeps its taps: the zone never sees them.
void sinPropagar(Gtk::Widget& control);


// The person's picture through the fabric, else a round badge of initials.
Gtk::Widget& avatarDe(const AccionesDeContenido& acciones, const std::string& nombre,
                      const std::optional<std::string>& url, int radio, const std::string& clave);

}  // namespace zavilo::contenidos
