/*
 * Keeps decoded pictures in a list ordered by use, with an index from key to list position. The
 * two change together, and bytes_ follows the sum of the costs in the list. poner ends a key's
 * loading mark and evicts from the front to make room, while miniaturaEnMemoria looks for a copy
 * to show by trying keys.
 */
#include "core/media/memoria_de_imagenes.h"

#include <algorithm>

namespace zavilo {

MemoriaDeImagenes::MemoriaDeImagenes(std::size_t maximoDeBytes) : maximo_(maximoDeBytes) {}

GObjectPtr<GdkPixbuf> MemoriaDeImagenes::buscar(const ClaveImagenATamano& clave) {
  auto found = indice_.find(clave);
  if (found == indice_.end()) return nullptr;
  // splice moves the node without copying it, so the iterator in indice_ stays valid.
  orden_.splice(orden_.end(), orden_, found->second);
  return retainGObject(found->second->imagen.get());
}

void MemoriaDeImagenes::poner(const ClaveImagenATamano& clave, GdkPixbuf* imagen) {
  // Done before any return, so a null picture ends the mark too.
  cargando_.erase(clave);
  // The old copy leaves first, or its bytes would count twice.
  if (auto viejo = indice_.find(clave); viejo != indice_.end()) {
    bytes_ -= viejo->second->bytes;
    orden_.erase(viejo->second);
    indice_.erase(viejo);
  }
  if (!imagen) return;
  const std::size_t costo = gdk_pixbuf_get_byte_length(imagen);
  if (costo > maximo_) return;
  while (bytes_ + costo > maximo_ && !orden_.empty()) {
    bytes_ -= orden_.front().bytes;
    // Erased before pop_front, which destroys the key used here.
    indice_.erase(orden_.front().clave);
    orden_.pop_front();
  }
  orden_.push_back(Entrada{clave, retainGObject(imagen), costo});
  indice_[clave] = std::prev(orden_.end());
  bytes_ += costo;
  pico_ = std::max(pico_, bytes_);
}

bool MemoriaDeImagenes::conoce(const ClaveImagenATamano& clave) const {
  return indice_.contains(clave) || cargando_.contains(clave);
}

MemoriaDeImagenes& MemoriaDeImagenes::compartida() {
  static MemoriaDeImagenes memoria;
  return memoria;
}

std::optional<MiniaturaEnMemoria> miniaturaEnMemoria(const std::string& origen, const MemoriaDeImagenes& memoria,
                                                     const OriginalesDeImagenes& originales) {
  for (auto ancho = kAnchosDeDecodificacion.rbegin(); ancho != kAnchosDeDecodificacion.rend(); ++ancho) {
    for (std::optional<int> alto : {std::optional<int>(), std::optional<int>(*ancho)}) {
      ClaveImagenATamano clave{origen, *ancho, alto};
      auto original = originales.de(clave);
      if (original && memoria.conoce(clave)) return MiniaturaEnMemoria{std::move(clave), *original};
    }
  }
  return std::nullopt;
}

}  // namespace zavilo
