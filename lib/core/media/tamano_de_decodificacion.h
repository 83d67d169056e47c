#pragma once
// How large a picture is decoded: never larger than it is shown, on one of
// six fixed widths so that views of about the same size share one decoded
// copy, and never enlarged.

#include <array>
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/media/medir_imagen.h"

namespace zavilo {

// The decode widths in physical pixels, ascending.
inline constexpr std::array<int, 6> kAnchosDeDecodificacion{64, 128, 256, 512, 1024, 2048};

// The first decode width not smaller than `anchoLogico` x `proporcion`;
// 2048 above it and for a product that is not finite or not positive.
int anchoDeDecodificacion(double anchoLogico, double proporcion = 1.0);

// The size that covers the box `anchoObjetivo` x `alto` (the larger scale
// wins) keeping the picture's proportions, or none when the picture is not
// larger than the box on the side that decides (or has no size).
std::optional<TamanoDeImagen> tamanoObjetivo(int ancho, int alto, int anchoObjetivo,
                                             std::optional<int> altoObjetivo = std::nullopt);

// A picture of one source decoded for one target size.
struct ClaveImagenATamano {
  std::string origen;  // the source's own key (its media URL, or a cache key)
  int ancho = 0;
  std::optional<int> alto;
  bool operator==(const ClaveImagenATamano&) const = default;
};

struct HashDeClaveImagenATamano {
  std::size_t operator()(const ClaveImagenATamano& clave) const;
};

// A picture's own size before any scaling.
struct TamanoOriginal {
  double ancho = 0;
  double alto = 0;
  bool operator==(const TamanoOriginal&) const = default;
};

// The own sizes of the pictures decoded lately, newest last, at most 512.
class OriginalesDeImagenes {
 public:
  static constexpr std::size_t kMaximo = 512;

  // Records the size; the key becomes the newest and the oldest past the
  // bound goes.
  void recordar(const ClaveImagenATamano& clave, TamanoOriginal tamano);
  std::optional<TamanoOriginal> de(const ClaveImagenATamano& clave) const;
  std::size_t size() const { return orden_.size(); }

  // The process-wide table (main loop only).
  static OriginalesDeImagenes& compartidos();

 private:
  using Orden = std::list<std::pair<ClaveImagenATamano, TamanoOriginal>>;
  Orden orden_;
  std::unordered_map<ClaveImagenATamano, Orden::iterator, HashDeClaveImagenATamano> indice_;
};

}  // namespace zavilo
