#pragma once
// The contents of a normal bubble between its reply quote and its text: the
// picture, video, voice note, file card, sticker, structured bodies and the
// link preview, in the order the bubble's rules give. The bubble keeps its
// own text, caption, failure notice and footer; this says whether they show.

#include <functional>
#include <vector>

#include <gtkmm/widget.h>

#include "features/workspace/domain/models/message.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"

namespace zavilo {

struct ContenidoDeBurbuja {
  std::vector<Gtk::Widget*> partes;  // managed, in column order
  bool conTexto = true;  // the bubble shows its text (or caption)
  bool conPie = true;    // the bubble shows its footer row
};

// `pie` builds a new footer for a body that carries its own.
ContenidoDeBurbuja construirContenido(const Message& mensaje, const AccionesDeContenido& acciones,
                                      const std::function<Gtk::Widget&()>& pie);

// The upload ring or the retry button of a media message, or none.
Gtk::Widget* controlDeEnvioDe(const Message& mensaje, const AccionesDeContenido& acciones, int lado,
                              bool sobreImagen);

}  // namespace zavilo
