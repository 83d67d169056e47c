#pragma once
// The decisions of one message bubble that need no GTK: its width from the
// row's, its corners, the room the feed leaves for its reactions, whether an
// own failed message gets the retry button beside it, the status tick it
// shows and whether the time goes beside the text.

#include <optional>
#include <string>

#include "features/workspace/domain/models/message.h"

namespace zavilo::feed {

// The bubble's maximum width: min(0.72 W, 760) past 700, else 0.75 W, where
// W is the row's width less 48 when the side retry button takes room.
double anchoMaximoDeBurbuja(double anchoDeFila, bool botonAlCostado);

// Corner radii; the small one is the tail of a group's first bubble.
struct Esquinas {
  double arribaIzquierda = 18, arribaDerecha = 18, abajo = 18;
  bool operator==(const Esquinas&) const = default;
};
Esquinas esquinasDe(bool propio, bool empiezaGrupo);

// 8 for a bubble that shows a reactions pill, else 0.
double holguraInferior(const Message& mensaje);

// An own failed message that was not cancelled: the retry button beside it.
bool conBotonAlCostado(const Message& mensaje);
// An own message that never went out: a failed upload, or a structured
// message whose send failed (it shows the failure notice).
bool noSalio(const Message& mensaje);
// Whether a retry may succeed: the failure code says so, and without a
// failure record it may.
bool reintentable(const Message& mensaje);

// The footer goes in the text's last line: a text without links, or a
// photo's or video's caption.
bool horaJuntoAlTexto(const Message& mensaje);

// How the status tick of an own message is drawn.
enum class ColorDeTick { apagado, azulLegible, rojo };
enum class GlifoDeTick { reloj, check, dobleCheck, error, cancelado };
struct TickDeEstado {
  GlifoDeTick glifo = GlifoDeTick::check;
  int tamano = 12;
  ColorDeTick color = ColorDeTick::apagado;
  std::string etiqueta;
  bool tocable = false;  // a failed send that a tap retries
  bool operator==(const TickDeEstado&) const = default;
};
TickDeEstado tickDe(const Message& mensaje);

// The lines a long text (`esTextoLargo`) shows until opened.
inline constexpr int kRenglonesDeTextoLargo = 20;
// The text up to its `renglones`-th line feed, with an ellipsis when that
// cut anything.
std::string primerosRenglones(const std::string& texto, int renglones);
// Long texts the user opened, by message id, for the rest of the process.
bool textoAbierto(const std::string& id);
void abrirTexto(const std::string& id);
// Whether the user opened any: until then no message needs asking.
bool algunTextoAbierto();

// The kind of a message in words ("Foto", "Archivo", ..., "Mensaje").
std::string etiquetaDe(MessageType tipo);

// The texts of the bubble that stands in for a message that cannot be read.
struct TextosDeRespaldo {
  std::string titulo;
  std::string subtitulo;
  std::optional<std::string> archivo;  // the absolute media address, when any
  bool operator==(const TextosDeRespaldo&) const = default;
};
TextosDeRespaldo textosDeRespaldo(const Message& mensaje);

}  // namespace zavilo::feed
