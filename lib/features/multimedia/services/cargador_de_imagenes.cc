/*
 * Turns a picture request into a shared, decoded GdkPixbuf. A picture already in memory is handed
 * back at once; otherwise the request joins the loads in progress under a name made of its key and
 * size. The load itself takes the file from the request's store, reads and decodes it on the image
 * worker, and puts the result into memory for the next view. A failure reaches the caller as an
 * exception.
 */
#include "features/multimedia/services/cargador_de_imagenes.h"

#include <climits>
#include <stdexcept>

#include "core/runtime/lectura_de_archivos.h"
#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {
namespace {

ImagenCompartida compartir(GObjectPtr<GdkPixbuf> imagen) {
  return ImagenCompartida(imagen.release(), [](GdkPixbuf* p) {
    if (p) g_object_unref(p);
  });
}

}  // namespace

ClaveImagenATamano PedidoDeImagen::clave() const {
  return ClaveImagenATamano{claveDeCache.empty() ? url : claveDeCache, ancho.value_or(0), alto};
}

CargadorDeImagenes::CargadorDeImagenes(MemoriaDeImagenes& memoria, OriginalesDeImagenes& originales,
                                       Decodificador decodificador)
    : memoria_(memoria), originales_(originales), decodificador_(std::move(decodificador)) {
  if (!decodificador_) {
    decodificador_ = [](std::span<const std::uint8_t> bytes, int ancho, std::optional<int> alto) {
      return decodificarATamano(bytes, ancho, alto);
    };
  }
}

ImagenCompartida CargadorDeImagenes::enMemoria(const PedidoDeImagen& pedido) {
  return compartir(memoria_.buscar(pedido.clave()));
}

Task<ImagenCompartida> CargadorDeImagenes::cargar(PedidoDeImagen pedido) {
  // The picture is passed as a parameter because a coroutine keeps its parameters in its own
  // frame, while captures would die with this temporary lambda.
  if (auto guardada = enMemoria(pedido)) return [](ImagenCompartida imagen) -> Task<ImagenCompartida> {
      co_return imagen;
    }(std::move(guardada));
  const ClaveImagenATamano clave = pedido.clave();
  // The size is part of the name, so two sizes of one picture load separately. Origin "a" at width
  // 320 without a height gives "a@320x0".
  std::string nombre = clave.origen + "@" + std::to_string(clave.ancho) + "x" + std::to_string(clave.alto.value_or(0));
  return enCurso_.pedir(nombre, [this, pedido = std::move(pedido)] { return decodificar(pedido); });
}

Task<ImagenCompartida> CargadorDeImagenes::decodificar(PedidoDeImagen pedido) {
  if (!pedido.almacen) throw std::invalid_argument("falta el almacén de la imagen");
  const ClaveImagenATamano clave = pedido.clave();
  memoria_.marcarCargando(clave);
  try {
    const std::filesystem::path ruta = co_await pedido.almacen->archivo(pedido.url);
    // The job takes copies of what it needs, so nothing it touches on the worker belongs to this
    // coroutine's frame.
    auto decodificada = co_await trabajadorDeImagenes().run(
        [ruta, ancho = pedido.ancho, alto = pedido.alto, decodificador = decodificador_] {
          const std::vector<std::uint8_t> bytes = leerArchivo(ruta.string());
          return std::make_shared<std::optional<ImagenDecodificada>>(
              decodificador(bytes, ancho.value_or(INT_MAX), alto));
        });
    if (!*decodificada) throw std::runtime_error("la imagen no se pudo decodificar");
    if (pedido.ancho) originales_.recordar(clave, (*decodificada)->original);
    memoria_.poner(clave, (*decodificada)->imagen.get());
    co_return compartir(std::move((*decodificada)->imagen));
  } catch (...) {
    // Takes back the loading mark set before the try, so a failed key does not stay marked as
    // loading.
    memoria_.olvidarCarga(clave);
    throw;
  }
}

CargadorDeImagenes& CargadorDeImagenes::compartido() {
  static CargadorDeImagenes cargador;
  return cargador;
}

}  // namespace zavilo
