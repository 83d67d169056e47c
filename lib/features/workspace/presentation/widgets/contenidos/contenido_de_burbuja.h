#pragma once
// The contents of a normal bubble between its reply quote and its text: the
// picture, video, voice note, file card, sticker, structured bodies and the
// link preview, in the order the bubble's rules give. The bubble keeps its
// own text, caption, failure notice and footer; this says whether they show.

#include <functional>
#include <vector>

#include <gtkmm/widget.h>

#include "features/workspace/domain/models/message.h"
#include "features/workspace/presentation/feed/filas_del_feed.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"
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

// What a tap on a picture opens the viewer with: the bytes of a photo being
// sent, else its address and cache key, named after the sender, over the
// feed's gallery of the chat starting at this message.
ImageViewerDialog::Opciones opcionesDelVisor(const Message& mensaje, const std::vector<feed::ImagenDeGaleria>& galeria);

}  // namespace zavilo
