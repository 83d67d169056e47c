#pragma once
// Opening a file of a card (a message's document, a task's attachment) the
// way its card asks: PDF files in the PDF viewer, photos in the image
// viewer, anything else in the desktop's application through the opening
// code, which never launches a program received from others.

#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "features/workspace/presentation/contenidos/tarjetas.h"

namespace zavilo {

// `url` absolute; `claveDeCache` keeps the viewer's copy of a photo.
void abrirArchivoDeTarjeta(const Gtk::Widget& contexto, std::string nombre, std::string url,
                           contenidos::AperturaDeArchivo como, std::optional<std::string> claveDeCache = std::nullopt);

}  // namespace zavilo
