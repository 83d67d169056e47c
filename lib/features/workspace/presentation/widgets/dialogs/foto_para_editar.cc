/*
 * Decodes a photo in the background from construction on and keeps the picture for its owner. The
 * callback runs after imagen_ is set, even when that is null, so it can read the outcome.
 */
#include "features/workspace/presentation/widgets/dialogs/foto_para_editar.h"

#include "core/media/decodificar_a_tamano.h"
#include "core/media/imagen_a_enviar.h"

namespace zavilo {

FotoParaEditar::FotoParaEditar(std::vector<std::uint8_t> bytes, std::function<void()> alLlegar)
    : alLlegar_(std::move(alLlegar)) {
  spawn(decodificar(std::move(bytes)), "[media] ");
}

FotoParaEditar::~FotoParaEditar() { vida_.dispose(); }

Task<> FotoParaEditar::decodificar(std::vector<std::uint8_t> bytes) {
  auto vivo = vida_.token();
  // The same size as the send dialog's own picture of the photo.
  constexpr int kLado = EdicionDeImagenAEnviar::kLadoDeVista;
  auto imagen = co_await decodificarATamanoEnSegundoPlano(std::move(bytes), kLado, kLado);
  // The holder may have been destroyed during the decode, taking imagen_ and alLlegar_ with it.
  if (!vivo) co_return;
  imagen_ = std::move(imagen);
  if (alLlegar_) alLlegar_();
}

}  // namespace zavilo
