/*
 * Runs crops and marks on a photo as coroutines over two copies: base_, where crops start, and
 * bytes_, the result shown and sent. An operation raises ocupado_, awaits, checks that the object
 * still lives, then stores its result or an error and notifies through alCambiar. A crop replaces
 * bytes_ alone, while marks replace both copies. New bytes go through cambiarBytes, which starts a
 * fresh decode for the screen.
 */
#include "core/media/imagen_a_enviar.h"

#include <utility>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/pintar_anotaciones.h"

namespace zavilo {

// Members are initialised in declaration order, base_ before bytes_, so the copy is taken before
// the argument is moved from.
EdicionDeImagenAEnviar::EdicionDeImagenAEnviar(Bytes bytes, Operaciones operaciones)
    : ops_(std::move(operaciones)), base_(bytes), bytes_(std::move(bytes)) {
  if (!ops_.medir) ops_.medir = medirImagenEnSegundoPlano;
  if (!ops_.ajustar) ops_.ajustar = aplicarAjusteEnSegundoPlano;
  if (!ops_.marcar) ops_.marcar = aplicarAnotacionesEnSegundoPlano;
  if (!ops_.vista) {
    ops_.vista = [](Bytes b) { return decodificarATamanoEnSegundoPlano(std::move(b), kLadoDeVista, kLadoDeVista); };
  }
  spawn(decodificarVista(), "[media] ");
}

void EdicionDeImagenAEnviar::cambiarBytes(Bytes nuevos) {
  bytes_ = std::move(nuevos);
  // Raised before the new decode starts, so that decode notes the new number and those still
  // running find theirs outdated.
  ++revision_;
  spawn(decodificarVista(), "[media] ");
}

Task<> EdicionDeImagenAEnviar::decodificarVista() {
  const int revision = revision_;
  auto vivo = vida_.token();
  GObjectPtr<GdkPixbuf> imagen;
  // An exception leaves imagen null, which is handled below just like bytes that do not decode.
  try {
    imagen = co_await ops_.vista(bytes_);
  } catch (const std::exception&) {
  }
  // Decodes finish in order: an older one is simply dropped.
  if (!vivo || revision != revision_) co_return;
  vista_ = std::move(imagen);
  leida_ = true;
  if (!vista_) {
    ilegible_ = true;
    error_ = kNoSePudoAbrir;
  }
  avisar();
}

bool EdicionDeImagenAEnviar::editada() const {
  return marcada_ || (ajusteAplicado_ && !ajusteAplicado_->sinCambios());
}

void EdicionDeImagenAEnviar::avisar() {
  if (alCambiar) alCambiar();
}

Task<> EdicionDeImagenAEnviar::abrirRecorte() {
  if (ocupado_ || !legible()) co_return;
  // Measured only when no crop is stored; otherwise the crop opens with the last applied values.
  if (!ajusteAplicado_) {
    ocupado_ = true;
    avisar();
    auto vivo = vida_.token();
    const auto tamano = co_await ops_.medir(base_);
    if (!vivo) co_return;
    if (!tamano) {
      ocupado_ = false;
      error_ = kNoSePudoRecortarAbrir;
      avisar();
      co_return;
    }
    ajusteAplicado_ = AjusteDeImagen::inicial(tamano->ancho, tamano->alto);
  }
  ocupado_ = false;
  error_.reset();
  recortando_ = true;
  avisar();
}

Task<> EdicionDeImagenAEnviar::aplicarRecorte(AjusteDeImagen ajuste) {
  recortando_ = false;
  ocupado_ = true;
  avisar();
  auto vivo = vida_.token();
  std::optional<Bytes> resultado;
  try {
    // Starts from base_, not bytes_, so a second crop replaces the first instead of cutting into
    // its result.
    resultado = co_await ops_.ajustar(base_, ajuste);
  } catch (const std::exception&) {
  }
  if (!vivo) co_return;
  ocupado_ = false;
  if (resultado) {
    ajusteAplicado_ = ajuste;
    error_.reset();
    cambiarBytes(std::move(*resultado));
  } else {
    // bytes_ and the stored crop are left as they were, so the previous picture is still the one
    // to send.
    error_ = kNoSePudoRecortar;
  }
  avisar();
}

void EdicionDeImagenAEnviar::cancelarRecorte() {
  recortando_ = false;
  avisar();
}

Task<> EdicionDeImagenAEnviar::abrirMarcas() {
  if (ocupado_ || !legible()) co_return;
  ocupado_ = true;
  avisar();
  auto vivo = vida_.token();
  // Marks go on the picture as it is now, crop included, so bytes_ is measured here and not base_.
  const auto tamano = co_await ops_.medir(bytes_);
  if (!vivo) co_return;
  ocupado_ = false;
  if (tamano) {
    tamanoParaMarcas_ = Medida{static_cast<double>(tamano->ancho), static_cast<double>(tamano->alto)};
    error_.reset();
    marcando_ = true;
  } else {
    error_ = kNoSePudoMarcarAbrir;
  }
  avisar();
}

Task<> EdicionDeImagenAEnviar::aplicarMarcas(std::vector<Anotacion> marcas) {
  // With no marks the picture is not encoded again and marcada_ keeps its value, as if the user
  // had cancelled.
  if (marcas.empty()) {
    cancelarMarcas();
    co_return;
  }
  marcando_ = false;
  ocupado_ = true;
  avisar();
  auto vivo = vida_.token();
  std::optional<Bytes> resultado;
  try {
    resultado = co_await ops_.marcar(bytes_, std::move(marcas));
  } catch (const std::exception&) {
  }
  if (!vivo) co_return;
  ocupado_ = false;
  if (resultado) {
    // The marks fix whatever crop came before: a later crop starts afresh
    // from the marked picture.
    base_ = *resultado;
    ajusteAplicado_.reset();
    marcada_ = true;
    error_.reset();
    // Moved only now, after base_ has taken its copy of the same result.
    cambiarBytes(std::move(*resultado));
  } else {
    error_ = kNoSePudoMarcar;
  }
  avisar();
}

void EdicionDeImagenAEnviar::cancelarMarcas() {
  marcando_ = false;
  avisar();
}

void EdicionDeImagenAEnviar::salidaRechazada() {
  if (marcando_) cancelarMarcas();
  if (recortando_) cancelarRecorte();
}

}  // namespace zavilo
