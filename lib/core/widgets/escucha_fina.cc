/*
 * Takes the old child out before running the constructor, so the two never share the box.
 */
#include "core/widgets/escucha_fina.h"

namespace zavilo {

void ContenidoReconstruible::reconstruir() {
  if (actual_) {
    remove(*actual_);
    destruirLuego(*actual_);
  }
  actual_ = &constructor_();
  pack_start(*actual_, Gtk::PACK_EXPAND_WIDGET);
  actual_->show();
  ++construcciones_;
}

}  // namespace zavilo
