/*
 * Creates the shared worker on first use and returns it thereafter.
 */
#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {

BackgroundWorker& trabajadorDeImagenes() {
  static BackgroundWorker worker("imagenes");
  return worker;
}

}  // namespace zavilo
