#pragma once
// A network picture as the screens show it: the file from its store, decoded
// on the image worker at the size it is shown, kept in the memory of decoded
// pictures. Views of one picture at one size share one decode.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/memoria_de_imagenes.h"
#include "core/runtime/pedidos_compartidos.h"
#include "core/runtime/task.h"
#include "features/multimedia/services/almacen_de_imagenes.h"

namespace zavilo {

// A decoded picture shared by whoever shows it.
using ImagenCompartida = std::shared_ptr<GdkPixbuf>;

// Which picture, from where, at what size.
struct PedidoDeImagen {
  std::string url;                   // absolute media URL
  AlmacenDeImagenes* almacen = nullptr;
  std::string claveDeCache;          // empty: the URL is the key
  std::optional<int> ancho;          // physical pixels; none: its own size
  std::optional<int> alto;

  ClaveImagenATamano clave() const;
};

class CargadorDeImagenes {
 public:
  // How a file's bytes become the picture of a pedido's size (physical
  // pixels; `ancho` is INT_MAX for its own size); none when they do not.
  // Runs on the image worker.
  using Decodificador =
      std::function<std::optional<ImagenDecodificada>(std::span<const std::uint8_t>, int ancho,
                                                      std::optional<int> alto)>;

  // An empty `decodificador` decodes encoded pictures (`decodificarATamano`).
  CargadorDeImagenes(MemoriaDeImagenes& memoria = MemoriaDeImagenes::compartida(),
                     OriginalesDeImagenes& originales = OriginalesDeImagenes::compartidos(),
                     Decodificador decodificador = {});

  // The picture held in memory now, or null.
  ImagenCompartida enMemoria(const PedidoDeImagen& pedido);
  // The picture, from memory or loaded; throws when the file cannot be had
  // or does not decode.
  Task<ImagenCompartida> cargar(PedidoDeImagen pedido);

  static CargadorDeImagenes& compartido();

 private:
  Task<ImagenCompartida> decodificar(PedidoDeImagen pedido);

  MemoriaDeImagenes& memoria_;
  OriginalesDeImagenes& originales_;
  Decodificador decodificador_;
  PedidosCompartidos<ImagenCompartida> enCurso_;
};

}  // namespace zavilo
