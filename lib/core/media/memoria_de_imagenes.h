#pragma once
// Decoded pictures kept in memory, bounded in bytes: the least recently used
// go first, and a picture larger than the whole bound is not kept. Pictures
// still being decoded are known too, so a view can tell that a size is on
// its way. Main loop only.

#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/media/tamano_de_decodificacion.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {

class MemoriaDeImagenes {
 public:
  static constexpr std::size_t kBytesPorDefecto = 96 * 1024 * 1024;

  explicit MemoriaDeImagenes(std::size_t maximoDeBytes = kBytesPorDefecto);

  // The picture, now the most recently used; null when it is not held.
  GObjectPtr<GdkPixbuf> buscar(const ClaveImagenATamano& clave);
  // Keeps the picture (ending its "loading" mark) and drops the least
  // recently used ones past the bound.
  void poner(const ClaveImagenATamano& clave, GdkPixbuf* imagen);

  void marcarCargando(const ClaveImagenATamano& clave) { cargando_.insert(clave); }
  void olvidarCarga(const ClaveImagenATamano& clave) { cargando_.erase(clave); }
  // Held, or being decoded.
  bool conoce(const ClaveImagenATamano& clave) const;

  std::size_t bytes() const { return bytes_; }
  std::size_t maximoDeBytes() const { return maximo_; }
  std::size_t size() const { return orden_.size(); }
  // The most bytes ever held at once.
  std::size_t picoDeBytes() const { return pico_; }

  // The process-wide memory of decoded pictures.
  static MemoriaDeImagenes& compartida();

 private:
  struct Entrada {
    ClaveImagenATamano clave;
    GObjectPtr<GdkPixbuf> imagen;
    std::size_t bytes;
  };
  using Orden = std::list<Entrada>;

  std::size_t maximo_;
  std::size_t bytes_ = 0;
  std::size_t pico_ = 0;
  Orden orden_;  // least recently used first
  std::unordered_map<ClaveImagenATamano, Orden::iterator, HashDeClaveImagenATamano> indice_;
  std::unordered_set<ClaveImagenATamano, HashDeClaveImagenATamano> cargando_;
};

// What the viewer can show at once while a picture's full size loads.
struct MiniaturaEnMemoria {
  ClaveImagenATamano clave;
  TamanoOriginal original;
};

// The widest decoded copy of `origen` (each width from 2048 down, each with
// no height and then a height equal to the width) that has a recorded own
// size and is held or being decoded; none when there is none.
std::optional<MiniaturaEnMemoria> miniaturaEnMemoria(const std::string& origen, const MemoriaDeImagenes& memoria,
                                                     const OriginalesDeImagenes& originales);

}  // namespace zavilo
