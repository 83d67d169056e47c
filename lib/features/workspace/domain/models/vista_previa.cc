/*
 * Message labels and previews pass through here in both directions, and the two sides are tied
 * together by the markers at the start of a label, such as "📊" or "[Imagen]". A marker changed in
 * etiquetaDeMensaje has to change in vistaPreviaDeEtiqueta too, or the label reads back as plain
 * text. textoBuscableDeEtiqueta builds on that reader, while vistaPreviaDeMensaje skips labels and
 * works from a type and a text. Nothing is kept between calls.
 */
#include "features/workspace/domain/models/vista_previa.h"

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/message_type.h"
#include "features/workspace/domain/models/nota_de_voz.h"
#include "features/workspace/domain/models/tolerant_reading.h"
#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo {
namespace {

// The trimmed text, or the fallback when it is empty.
std::string pieO(std::string_view text, std::string_view fallback) {
  // The view points into `text`, so the result is copied into a string of its own before
  // returning.
  std::string_view trimmed = trim(text);
  return std::string(trimmed.empty() ? fallback : trimmed);
}

// Removes the prefix at most once and returns a view into the same storage, so the caller's text
// must outlive the result. Text without the prefix comes back whole.
std::string_view sinPrefijo(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

// The text form of a payload's key, when the payload is a map that has it.
std::optional<std::string> payloadText(const Json& message, std::string_view payload, std::string_view key) {
  const Json* value = json::find(json::map(message, payload), key);
  return value ? json::asText(*value) : std::nullopt;
}

// The payload's title wins. Only without one is the title cut out of the message text.
std::string etiquetaDeEvento(const Json& message, std::string_view text) {
  if (auto title = payloadText(message, "event", "title")) {
    if (json::flag(json::map(message, "event"), "cancelled"))
      return "📅 Evento cancelado: " + std::string(trim(*title));
    return vistaPreviaDeEvento(*title);
  }
  std::string_view rest = sinPrefijo(trim(text), "Evento:");
  // For "Evento: Cena · 20:00" the prefix is already gone, and the cut leaves " Cena". Without a
  // separator `cut` is npos, and substr then keeps the whole rest.
  std::size_t cut = rest.find(" · ");
  return vistaPreviaDeEvento(rest.substr(0, cut));
}

struct EmojiLabel {
  std::string_view emoji;
  TipoDeVistaPrevia tipo;
  std::string_view fallback;
};

// Each row ties a leading emoji to its kind and to the text shown when nothing follows the emoji.
// A label written with an emoji that has no row here is not recognised by this table.
constexpr EmojiLabel kEmojiLabels[] = {
    {"📊", TipoDeVistaPrevia::encuesta, "Encuesta"},
    {"👤", TipoDeVistaPrevia::contacto, "Contacto"},
    {"📅", TipoDeVistaPrevia::evento, "Evento"},
    {"📍", TipoDeVistaPrevia::ubicacion, "Ubicación"},
};

// The text between a bracketed prefix and the closing "]", when the label
// has that form.
std::optional<std::string_view> entreCorchetes(std::string_view label, std::string_view prefix) {
  // The length test keeps the prefix and the closing bracket from sharing a character, so the
  // subtraction below cannot wrap around. "[Archivo:a.pdf]" has 15 bytes and a prefix of 9, which
  // leaves the 5 bytes of "a.pdf".
  if (label.size() < prefix.size() + 1 || !label.starts_with(prefix) || !label.ends_with(']')) return std::nullopt;
  return label.substr(prefix.size(), label.size() - prefix.size() - 1);
}

}  // namespace

std::string etiquetaDeMensaje(const Json& message) {
  const std::string text = json::text(message, "text");
  switch (messageTypeFromString(reading::stringAt(message, "type"))) {
    case MessageType::image: {
      std::string_view caption = trim(text);
      // A caption of just "Foto" counts as no caption, since the reader puts "Foto" back for a
      // bare "[Imagen]". "Playa" gives "[Imagen] Playa".
      return caption.empty() || caption == "Foto" ? "[Imagen]" : "[Imagen] " + std::string(caption);
    }
    case MessageType::video: {
      std::string_view caption = trim(text);
      return caption.empty() || caption == "Video" ? "[Video]" : "[Video] " + std::string(caption);
    }
    case MessageType::audio: {
      // A message without a duration hands over a null value, so the voice note's wording is still
      // chosen in one place.
      const Json* duration = json::find(message, "duration");
      return vistaPreviaDeNotaDeVoz(duration ? *duration : Json());
    }
    case MessageType::file:
      return "[Archivo: " + text + "]";
    case MessageType::sticker:
      return "[Sticker]";
    case MessageType::poll: {
      // The poll's own question comes first; the message text stands in when the payload has none.
      std::string question = payloadText(message, "poll", "question").value_or(text);
      return "📊 Encuesta: " + std::string(trim(question));
    }
    case MessageType::contact: {
      if (auto name = payloadText(message, "contact", "name")) return vistaPreviaDeContacto(*name);
      return vistaPreviaDeContacto(sinPrefijo(trim(text), "Contacto:"));
    }
    case MessageType::event:
      return etiquetaDeEvento(message, text);
    case MessageType::location: {
      auto ubicacion = Ubicacion::deMensaje(message);
      return vistaPreviaDeUbicacion(ubicacion ? ubicacion->address : std::nullopt);
    }
    // Both kinds leave the switch and return the text as it is, untrimmed and with no marker.
    case MessageType::user:
    case MessageType::system:
      break;
  }
  return text;
}

// Tests the markers from the start of the trimmed label, and the first match decides the kind. `t`
// is a view into `label`, so the cleaned copy has to stay alive until the result is built.
ResumenDeMensaje vistaPreviaDeEtiqueta(std::string_view given) {
  const std::string label = utf16::sanearUtf16(given);
  const std::string_view t = trim(label);
  if (auto rest = sinMarcaDeNotaDeVoz(t))
    return {TipoDeVistaPrevia::notaDeVoz, rest->empty() ? "Nota de voz" : *rest};
  // Only the emoji is dropped: "📊 Encuesta: ¿Hoy?" becomes a poll with the text "Encuesta: ¿Hoy?".
  for (const EmojiLabel& e : kEmojiLabels)
    if (t.starts_with(e.emoji)) return {e.tipo, pieO(t.substr(e.emoji.size()), e.fallback)};
  if (t == "[Sticker]") return {TipoDeVistaPrevia::sticker, "Sticker"};
  // 8 is the byte length of "[Imagen]", as 7 is that of "[Video]" below. Both numbers must follow
  // any change to the markers.
  if (t.starts_with("[Imagen]")) return {TipoDeVistaPrevia::foto, pieO(t.substr(8), "Foto")};
  if (t.starts_with("[Video]")) return {TipoDeVistaPrevia::video, pieO(t.substr(7), "Video")};
  // The form with a name inside the brackets does not match the test for "[Imagen]" above, because
  // a colon stands where that one has its bracket. The name itself is not shown, except for a
  // screenshot.
  if (auto name = entreCorchetes(t, "[Imagen: ")) {
    bool captura = trim(*name) == "Captura de pantalla";
    return {TipoDeVistaPrevia::foto, captura ? "Captura de pantalla" : "Foto"};
  }
  // The prefix ends at the colon, without a space, so "[Archivo:]" matches too and falls back to
  // "Archivo". pieO trims the space before a real name.
  if (auto name = entreCorchetes(t, "[Archivo:")) return {TipoDeVistaPrevia::archivo, pieO(*name, "Archivo")};
  // Plain text keeps its outer spaces: the cleaned label is returned, not the trimmed view.
  return {TipoDeVistaPrevia::texto, label};
}

// "[Imagen]" gives "[Imagen]" and "Foto" on two lines, so a search can match the marker or the
// word the reader sees.
std::string textoBuscableDeEtiqueta(std::string_view label) {
  ResumenDeMensaje resumen = vistaPreviaDeEtiqueta(label);
  if (resumen.tipo == TipoDeVistaPrevia::texto) return std::string(label);
  return std::string(label) + "\n" + resumen.texto;
}

// Unlike the label reader, this trims plain text as well. Where the text is blank, most kinds show
// their own name instead, and a sticker ignores its text altogether.
ResumenDeMensaje vistaPreviaDeMensaje(std::optional<std::string_view> type, std::string_view given) {
  const std::string text = utf16::sanearUtf16(trim(given));
  switch (messageTypeFromString(type)) {
    case MessageType::image:
      return {TipoDeVistaPrevia::foto, pieO(text, "Foto")};
    case MessageType::video:
      return {TipoDeVistaPrevia::video, pieO(text, "Video")};
    case MessageType::audio:
      return {TipoDeVistaPrevia::notaDeVoz, pieO(text, "Nota de voz")};
    case MessageType::file:
      return {TipoDeVistaPrevia::archivo, pieO(text, "Archivo")};
    case MessageType::sticker:
      return {TipoDeVistaPrevia::sticker, "Sticker"};
    case MessageType::poll:
      return {TipoDeVistaPrevia::encuesta, pieO(text, "Encuesta")};
    case MessageType::contact:
      return {TipoDeVistaPrevia::contacto, pieO(text, "Contacto")};
    case MessageType::event:
      return {TipoDeVistaPrevia::evento, pieO(text, "Evento")};
    case MessageType::location:
      return {TipoDeVistaPrevia::ubicacion, resumenDeTextoDeUbicacion(text)};
    case MessageType::user:
    case MessageType::system:
      break;
  }
  return {TipoDeVistaPrevia::texto, text};
}

}  // namespace zavilo
