#pragma once
// What the contents of one bubble are handed besides the message: the
// bubble's maximum width, the voice-note playback to follow, the picture
// stores, the avatar maker and one callback per tap, each already bound to
// the message. Absent callbacks leave their control inert.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "features/workspace/presentation/contenidos/estructurados.h"
#include "features/workspace/presentation/contenidos/nota_de_voz.h"
#include "features/workspace/presentation/contenidos/tarjetas.h"

namespace Gtk {
class Widget;
}

namespace zavilo {

class AlmacenDeImagenes;

// Builds a person's round picture of `radio`; the contents use initials
// when none is given.
using FabricaDeAvatar =
    std::function<Gtk::Widget&(const std::string& nombre, const std::optional<std::string>& url, int radio)>;

struct AccionesDeContenido {
  double anchoMaximo = 400;  // the bubble's maximum width
  Clock* reloj = nullptr;    // none: the system clock
  // Picture stores; none: the application's own.
  AlmacenDeImagenes* fotos = nullptr;
  AlmacenDeImagenes* imagenes = nullptr;
  AlmacenDeImagenes* iconos = nullptr;
  AlmacenDeImagenes* teselas = nullptr;
  FabricaDeAvatar avatar;
  std::optional<std::string> authorPhotoUrl;

  // Playback of this message's note, read again on every signal of
  // `reproduccion`; only a changed state redraws.
  Notifier* reproduccion = nullptr;
  std::function<contenidos::EstadoDeNota()> estadoDeNota;
  std::function<void()> onPlay;
  std::function<void()> onPause;
  std::function<void(double fraccion)> onSeek;

  std::function<void()> onCancelSend;
  // The upload's live progress while it runs (the ring follows it).
  std::shared_ptr<ValueNotifier<double>> uploadProgress;
  std::function<void()> onRetry;
  std::function<void()> onAbrirImagen;
  std::function<void()> onAbrirVideo;
  std::function<void()> onStickerTap;
  std::function<void(contenidos::AperturaDeArchivo como)> onAbrirArchivo;
  std::function<void()> onDescargar;
  std::function<void(const std::string& optionId)> onVotar;
  std::function<void()> onVerVotos;
  std::function<void()> onEscribirle;
  std::function<void()> onAgregarAlCalendario;
  std::function<void(contenidos::AccionDeEvento accion)> onAccionDeEvento;
  std::function<void()> onAbrirUbicacion;
  // A tap on the reactions pill, with the pill to anchor the panel at.
  std::function<void(Gtk::Widget& pastilla)> onReacciones;

  Clock& relojOSistema() const { return reloj ? *reloj : Clock::system(); }
};

}  // namespace zavilo
