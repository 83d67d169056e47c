/*
 * Decides from a message alone which parts its bubble holds and which controls and widths they
 * get. partesDe builds the ordered list, relying on pareceImagen to tell pictures from documents
 * and on esDeTexto to catch structured kinds that lack their payload. horaJuntoAlTexto settles
 * whether the footer shares the text's last line or becomes a part of its own. Nothing is stored
 * between calls, so a changed message needs its parts worked out again.
 */
#include "features/workspace/presentation/contenidos/partes_de_burbuja.h"

#include <algorithm>

#include "core/media/extension_de_archivo.h"
#include "core/utils/links.h"
#include "core/utils/utf16.h"
#include "features/workspace/presentation/feed/filas_del_feed.h"
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"

namespace zavilo::contenidos {
namespace {

bool propioSinFallo(const Message& m) {
  return m.isMe.value_or(false) && m.status != MessageStatus::failed;
}

// A message with no progress value, or one that has reached 1, does not count as uploading.
bool subiendo(const Message& m) { return propioSinFallo(m) && m.uploadProgress && *m.uploadProgress < 1; }

}  // namespace

bool pareceImagen(const Message& m) {
  if (m.type != MessageType::image) return false;
  return feed::pareceImagen(m.mediaUrl, m.bytes.has_value());
}

bool esDeTexto(const Message& m) {
  switch (m.type) {
    case MessageType::image:
    case MessageType::video:
    case MessageType::audio:
    case MessageType::file:
    case MessageType::sticker:
      return false;
    case MessageType::poll: return !m.poll;
    case MessageType::contact: return !m.contact;
    case MessageType::event: return !m.event;
    case MessageType::location: return !m.location;
    case MessageType::user:
    case MessageType::system:
      return true;
  }
  return true;
}

std::optional<std::string> primeraUrl(const std::string& texto) {
  // The non-const reference lets the found piece's text be moved out instead of copied.
  for (auto& pieza : piezasConLinks(texto)) {
    if (pieza.esLink) return std::move(pieza.texto);
  }
  return std::nullopt;
}

bool horaJuntoAlTexto(const Message& m) {
  // A link rules this out, so a text with an address gets a separate footer part from partesDe.
  if (esDeTexto(m)) return !trim(m.text).empty() && !primeraUrl(m.text);
  if (pareceImagen(m)) return m.pieDeFoto().has_value();
  return m.type == MessageType::video && m.pieDeVideo().has_value();
}

std::vector<Parte> partesDe(const Message& m) {
  std::vector<Parte> partes;
  const bool imagen = pareceImagen(m);
  const bool conMedio = m.bytes.has_value() || (m.mediaUrl && !m.mediaUrl->empty());
  // A picture with neither bytes nor a non-empty address gets no picture part, though its caption
  // is still listed.
  if (imagen && conMedio) partes.push_back(Parte::imagen);
  if (imagen && m.pieDeFoto()) partes.push_back(Parte::pieDeFoto);
  if (m.type == MessageType::video) partes.push_back(Parte::video);
  if (m.type == MessageType::video && m.pieDeVideo()) partes.push_back(Parte::pieDeVideo);
  if (m.type == MessageType::audio) partes.push_back(Parte::notaDeVoz);
  // An image message that does not pass as a picture falls back to the file card, so it still
  // shows something.
  if (m.type == MessageType::file || (m.type == MessageType::image && !imagen)) partes.push_back(Parte::archivo);
  if (m.type == MessageType::sticker) partes.push_back(Parte::sticker);
  if (m.type == MessageType::poll && m.poll) partes.push_back(Parte::encuesta);
  if (m.type == MessageType::contact && m.contact) partes.push_back(Parte::contacto);
  if (m.type == MessageType::event && m.event) partes.push_back(Parte::evento);
  if (m.type == MessageType::location && m.location) partes.push_back(Parte::ubicacion);
  // The push order is the column order: the failure notice comes after the media and structured
  // bodies and before the link preview and text.
  if (feed::noSalio(m)) partes.push_back(Parte::avisoDeFallo);
  const bool deTexto = esDeTexto(m);
  const bool vacio = trim(m.text).empty();
  if (deTexto && !vacio && primeraUrl(m.text)) partes.push_back(Parte::vistaPreviaDeEnlace);
  // Blank text of the text kind gets the fallback part, so a poll without its payload or text is
  // not left with the footer alone.
  if (deTexto && vacio) partes.push_back(Parte::respaldo);
  if (deTexto && !vacio) partes.push_back(Parte::texto);
  // The payload matters here: a poll without one reads as text and follows the ordinary footer
  // rule.
  const bool conPiePropio = (m.type == MessageType::poll && m.poll) || (m.type == MessageType::event && m.event);
  // A voice note carries its footer inside; a task's note gets the row too.
  const bool notaSinTarea = m.type == MessageType::audio && !m.isMilestone.value_or(false);
  // The footer is a separate part only when no other place holds it. A plain text skips it; a text
  // with a link, a sticker or a contact gets it.
  if (!horaJuntoAlTexto(m) && !conPiePropio && !notaSinTarea) partes.push_back(Parte::pie);
  return partes;
}

// The bubble's maximum less a fixed margin, held between 0 and a cap: for m = 320 a poll gets 296,
// a contact 280 and a note in a card 280; for m = 400 the poll stops at 300.
double anchoDe(Cuerpo cuerpo, double m) {
  switch (cuerpo) {
    case Cuerpo::encuesta:
    case Cuerpo::evento:
    case Cuerpo::notaDeVoz:
      return std::clamp(m - 24, 0.0, 300.0);
    case Cuerpo::contacto:
    case Cuerpo::ubicacion:
      return std::clamp(m - 24, 0.0, 280.0);
    case Cuerpo::notaEnTarjeta:
      return std::clamp(m - 40, 0.0, 300.0);
  }
  return 0;
}

ControlDeEnvio controlDeEnvio(const Message& m) {
  // Tested first, and it cannot clash with the retry below for a failed status, since subiendo
  // excludes failed messages.
  if (subiendo(m)) return ControlDeEnvio::subiendo;
  // A cancelled send was the user's own choice: nothing offers it again.
  const bool cancelado = m.fallo && m.fallo->codigo == CodigoDeFallo::cancelado;
  if (feed::noSalio(m) && feed::reintentable(m) && !cancelado) return ControlDeEnvio::reintentar;
  return ControlDeEnvio::ninguno;
}

EstadoDeArchivo estadoDeArchivo(const Message& m) {
  EstadoDeArchivo estado;
  estado.subidaPendiente = subiendo(m);
  estado.fuera = !estado.subidaPendiente && !feed::noSalio(m);
  // The file's name is read from the message text, and that name decides whether it can be played.
  estado.conReproductor = estado.fuera && esAudioReproducible(m.text) && m.mediaUrl && !m.mediaUrl->empty();
  return estado;
}

bool admiteAcciones(const Message& m) {
  return m.status != MessageStatus::pending && m.status != MessageStatus::failed;
}

}  // namespace zavilo::contenidos
