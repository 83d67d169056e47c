/*
 * Answers questions about how one message's bubble looks, mostly from the message's own fields:
 * its measures, its corners, its failure state, its tick and its fallback texts. The failure rules
 * build on each other: noSalio, conBotonAlCostado and tickDe start from the same tests for a
 * failed or cancelled send, so a change in those tests reaches all three. The one piece of state
 * is a process-wide set of message ids whose long text was opened, filled by abrirTexto and read
 * by the two queries beside it.
 */
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"

#include <algorithm>
#include <set>

#include "core/config/api_config.h"
#include "core/utils/links.h"
#include "core/utils/utf16.h"

namespace zavilo::feed {
namespace {

bool esAdjunto(MessageType tipo) {
  return tipo == MessageType::image || tipo == MessageType::video || tipo == MessageType::audio ||
         tipo == MessageType::file;
}

bool esDeTexto(const Message& m) {
  switch (m.type) {
    case MessageType::image: case MessageType::video: case MessageType::audio: case MessageType::file:
    case MessageType::poll: case MessageType::contact: case MessageType::event: case MessageType::location:
      return false;
    // Kinds not listed above count as text, system messages and stickers among them.
    default:
      return true;
  }
}

bool fallido(const Message& m) { return m.status == MessageStatus::failed; }
bool cancelado(const Message& m) { return m.fallo && m.fallo->codigo == CodigoDeFallo::cancelado; }

}  // namespace

bool noSalio(const Message& m) {
  if (!m.isMe.value_or(false) || !fallido(m)) return false;
  // A failed attachment counts even without a failure record, whereas a contact, event or location
  // needs one. Any other kind, such as a plain text or a poll, gives false.
  if (esAdjunto(m.type)) return true;
  const bool estructurado =
      m.type == MessageType::contact || m.type == MessageType::event || m.type == MessageType::location;
  return estructurado && m.fallo.has_value();
}

double anchoMaximoDeBurbuja(double anchoDeFila, bool botonAlCostado) {
  const double w = botonAlCostado ? anchoDeFila - 48 : anchoDeFila;
  // A row of 1000 with the button leaves 952 and gives 685.44; one of 1100 without it would give
  // 792 and is held at 760. At exactly 700 the other branch applies and gives 525.
  return w > 700 ? std::min(0.72 * w, 760.0) : 0.75 * w;
}

Esquinas esquinasDe(bool propio, bool empiezaGrupo) {
  Esquinas e;
  // The conditional picks the corner itself, not a copy, so the 6 lands in the right-hand corner
  // for own messages and the left-hand one for the others.
  if (empiezaGrupo) (propio ? e.arribaDerecha : e.arribaIzquierda) = 6;
  return e;
}

double holguraInferior(const Message& m) {
  if (m.type == MessageType::system || m.type == MessageType::sticker || m.deleted.value_or(false)) return 0;
  // The array test comes first, so reactions that are null or of another JSON type leave no room.
  return m.reactions.is_array() && !m.reactions.empty() ? 8 : 0;
}

bool reintentable(const Message& m) { return !m.fallo || permiteReintento(m.fallo->codigo); }

bool conBotonAlCostado(const Message& m) {
  return m.isMe.value_or(false) && fallido(m) && !m.deleted.value_or(false) && m.type != MessageType::system &&
         !cancelado(m);
}

bool horaJuntoAlTexto(const Message& m) {
  if (esDeTexto(m)) {
    const auto piezas = piezasConLinks(m.text);
    const bool conLink = std::any_of(piezas.begin(), piezas.end(), [](const auto& p) { return p.esLink; });
    // A text of nothing but white space gives false, as does one with a single link anywhere in
    // it.
    return !trim(m.text).empty() && !conLink;
  }
  if (m.type == MessageType::image) return m.pieDeFoto().has_value();
  if (m.type == MessageType::video) return m.pieDeVideo().has_value();
  return false;
}

TickDeEstado tickDe(const Message& m) {
  // Comes before the status because a cancelled send also has the failed status. A cancelled plain
  // text does not pass noSalio and gets the error tick below.
  if (noSalio(m) && cancelado(m)) return {GlifoDeTick::cancelado, 13, ColorDeTick::apagado, "Envío cancelado", false};
  // A message without a status is drawn as sent.
  switch (m.status.value_or(MessageStatus::sent)) {
    case MessageStatus::pending:
      return {GlifoDeTick::reloj, 12, ColorDeTick::apagado, "Enviando", false};
    case MessageStatus::sent:
      return {GlifoDeTick::check, 12, ColorDeTick::apagado, "Enviado", false};
    case MessageStatus::delivered:
      return {GlifoDeTick::dobleCheck, 12, ColorDeTick::apagado, "Entregado", false};
    case MessageStatus::read:
      return {GlifoDeTick::dobleCheck, 12, ColorDeTick::azulLegible, "Leído", false};
    case MessageStatus::failed:
      break;
  }
  // Only attachments consult the failure code; a failed message of any other kind offers the
  // retry.
  const bool conReintento = !esAdjunto(m.type) || reintentable(m);
  return {GlifoDeTick::error, 14, ColorDeTick::rojo,
          conReintento ? "No se envió. Tocá para reintentar" : "No se envió", conReintento};
}

std::string etiquetaDe(MessageType tipo) {
  switch (tipo) {
    case MessageType::image: return "Foto";
    case MessageType::video: return "Video";
    case MessageType::audio: return "Audio";
    case MessageType::file: return "Archivo";
    case MessageType::sticker: return "Sticker";
    case MessageType::contact: return "Contacto";
    case MessageType::event: return "Evento";
    case MessageType::location: return "Ubicación";
    case MessageType::poll: return "Encuesta";
    default: return "Mensaje";
  }
}

TextosDeRespaldo textosDeRespaldo(const Message& m) {
  TextosDeRespaldo textos;
  if (m.mediaUrl) textos.archivo = ApiConfig::mediaUrl(*m.mediaUrl);
  textos.titulo = etiquetaDe(m.type);
  if (!m.sender.empty() && !m.isMe.value_or(false)) textos.titulo += " \u00B7 " + m.sender;
  // Without a media address there is nothing to download, so the subtitle says the message could
  // not be shown instead of inviting a tap.
  if (!textos.archivo) {
    textos.subtitulo = "No se pudo mostrar este mensaje";
  } else if (m.type == MessageType::image || m.type == MessageType::sticker) {
    textos.subtitulo = "Tocá para ver o descargar";
  } else {
    textos.subtitulo = "Tocá para descargar";
  }
  if (!m.time.empty()) textos.subtitulo += " \u00B7 " + m.time;
  return textos;
}

// Expects renglones to be at least 1, since the cut is taken at fin - 1. With "a\nb\nc" and 2, fin
// goes to 2 and then 4, and the result is "a\nb" plus the ellipsis.
std::string primerosRenglones(const std::string& texto, int renglones) {
  std::size_t fin = 0;
  for (int i = 0; i < renglones; ++i) {
    fin = texto.find('\n', fin);
    // Fewer line feeds than asked for: the text is returned whole.
    if (fin == std::string::npos) return texto;
    ++fin;
  }
  // The cut falls right after a line feed; the ellipsis closes the last line.
  std::string cortado = texto.substr(0, fin - 1);
  // When the last line feed counted also ends the text, only that line feed is dropped and no
  // ellipsis is added.
  return fin < texto.size() ? cortado + "…" : cortado;
}

namespace {
std::set<std::string>& textosAbiertos() {
  // Created on first use. Ids are added and not removed, and there is no lock around the set.
  static std::set<std::string> abiertos;
  return abiertos;
}
}  // namespace

bool textoAbierto(const std::string& id) { return textosAbiertos().count(id) > 0; }

void abrirTexto(const std::string& id) { textosAbiertos().insert(id); }

bool algunTextoAbierto() { return !textosAbiertos().empty(); }

}  // namespace zavilo::feed
