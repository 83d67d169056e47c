#pragma once
// The SVG renderer of avatars (librsvg), part of the deferred avatar part.

#include <string>

#include <gtkmm/widget.h>

#include "features/multimedia/services/almacen_de_imagenes.h"

namespace zavilo {

// A square of `lado` that fetches the SVG at `url` into `almacen` (the icon
// store; with the media headers) and draws it covering the square, centred and clipped
// to a circle. External references inside the file are never followed.
Gtk::Widget& construirAvatarSvg(const std::string& url, double lado, AlmacenDeImagenes& almacen);

}  // namespace zavilo
