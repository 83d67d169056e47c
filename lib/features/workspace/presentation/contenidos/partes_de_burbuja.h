#pragma once
// What a message bubble holds between its quote and its footer, decided
// without GTK: the parts in order, the widths of the structured bodies, the
// upload or retry control of a media message and the state of a file's
// upload. The widgets in widgets/contenidos build exactly these parts.

#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/message.h"

namespace zavilo::contenidos {

// One part of a bubble's column below the reply quote, in column order.
enum class Parte {
  imagen,
  pieDeFoto,
  video,
  pieDeVideo,
  notaDeVoz,
  archivo,
  sticker,
  encuesta,
  contacto,
  evento,
  ubicacion,
  avisoDeFallo,
  vistaPreviaDeEnlace,
  respaldo,
  texto,
  pie,
};

// Whether the message shows as a picture: an image with bytes or with an
// address that does not name a document.
bool pareceImagen(const Message& mensaje);

// Text kind: none of the media kinds, nor a structured kind with its payload
// (a poll without its poll reads as text).
bool esDeTexto(const Message& mensaje);

// The footer goes in the text's last line: a text without links, or the
// caption of a picture or a video.
bool horaJuntoAlTexto(const Message& mensaje);

// The parts of the message's column, in order.
std::vector<Parte> partesDe(const Message& mensaje);

// The first web address in a text, if any.
std::optional<std::string> primeraUrl(const std::string& texto);

// Widths of the structured bodies for a bubble of maximum width `m`.
enum class Cuerpo { encuesta, evento, contacto, ubicacion, notaDeVoz, notaEnTarjeta };
double anchoDe(Cuerpo cuerpo, double m);

// The control a media message shows over its picture, play button or card.
enum class ControlDeEnvio { ninguno, subiendo, reintentar };
ControlDeEnvio controlDeEnvio(const Message& mensaje);

// A file's upload: pending while an own, not failed file is below 1; the
// file is out once it is neither pending nor left unsent.
struct EstadoDeArchivo {
  bool subidaPendiente = false;
  bool fuera = true;
  bool conReproductor = false;  // a playable audio file that is out and has an address
  bool operator==(const EstadoDeArchivo&) const = default;
};
EstadoDeArchivo estadoDeArchivo(const Message& mensaje);

// Votes and event answers are off while the message is pending or failed.
bool admiteAcciones(const Message& mensaje);

}  // namespace zavilo::contenidos
