/*
 * Turns a message map into a typed record and back. Reading goes through a small class that wraps
 * the map and converts each value to the kind its field needs, giving nothing when it cannot.
 * Polls, contacts, events and locations go to their own readers behind an exception guard, so one
 * bad payload does not lose the message. A second, smaller reading fills just a few basic fields.
 * Writing skips unset fields, and skips event and location maps for payloads flagged as coming
 * from text.
 */
#include "features/workspace/domain/models/message.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

// The message map's values, read the tolerant way this record reads them.
class Lector {
 public:
  // Keeps a reference, not a copy, so the map must outlive this reader and the pointers it hands
  // out.
  explicit Lector(const Json& map) : map_(map) {}

  const Json* at(std::string_view key) const { return json::find(map_, key); }

  // Texts as they are; numbers and booleans written out.
  std::optional<std::string> texto(std::string_view key) const {
    const Json* v = at(key);
    return v ? json::asText(*v) : std::nullopt;
  }

  // `texto`, repaired for display; the empty text when absent.
  std::string textoSaneado(std::string_view key) const {
    const Json* v = at(key);
    // Strings are repaired straight from the stored value; numbers and booleans written out as
    // text need no repair.
    if (v && v->is_string()) return utf16::sanearUtf16(v->get_ref<const std::string&>());
    return v ? json::asText(*v).value_or("") : std::string();
  }

  // Unlike `textoSaneado`, an absent value stays absent here instead of becoming the empty text,
  // and valid text skips the repair.
  std::optional<std::string> saneadoONull(std::string_view key) const {
    auto t = texto(key);
    if (t && !utf16::isValid(*t)) return utf16::sanearUtf16(*t);
    return t;
  }

  // Integers as they are; reals and numeric texts rounded.
  std::optional<std::int64_t> entero(std::string_view key) const {
    const Json* v = at(key);
    if (!v) return std::nullopt;
    // Signed integers are taken exactly. Unsigned ones go through the double below, so a value too
    // large for a signed 64-bit integer reaches the rounding helper instead of wrapping. Doubles
    // are exact up to 2^53, well above a millisecond time such as 1700000000000.
    if (v->is_number_integer() && !v->is_number_unsigned()) return v->get<std::int64_t>();
    if (v->is_number()) return reading::roundToInteger(v->get<double>());
    if (v->is_string()) {
      auto number = reading::parseNumber(v->get_ref<const std::string&>());
      return number ? reading::roundToInteger(*number) : std::nullopt;
    }
    return std::nullopt;
  }

  // Booleans; numbers (true unless 0); the texts "true" and "false".
  std::optional<bool> booleano(std::string_view key) const {
    const Json* v = at(key);
    if (!v) return std::nullopt;
    if (v->is_boolean()) return v->get<bool>();
    // Fractions and negatives count as true as well, for example 0.5 and -1.
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
      const auto& s = v->get_ref<const std::string&>();
      if (s == "true") return true;
      if (s == "false") return false;
    }
    return std::nullopt;
  }

  // A pixel side: a finite number rounded, above 0.
  std::optional<std::int64_t> lado(std::string_view key) const {
    const Json* v = at(key);
    auto real = v ? json::asReal(*v) : std::nullopt;
    // Rounding comes before the test against 0, so 0.4 becomes 0 and is refused, while 0.6 becomes
    // 1 and is kept.
    auto side = real ? reading::roundToInteger(*real) : std::nullopt;
    return side && *side > 0 ? side : std::nullopt;
  }

  // Gives the record a map of its own to keep, whereas `mapa` points into the source map for a
  // payload reader to use at once.
  std::optional<Json> copiaDeMapa(std::string_view key) const {
    const Json* v = at(key);
    return v && v->is_object() ? std::optional<Json>(*v) : std::nullopt;
  }

  const Json* mapa(std::string_view key) const {
    const Json* v = at(key);
    return v && v->is_object() ? v : nullptr;
  }

  // A key that is absent or null counts as absent.
  const Json* presente(std::string_view key) const {
    const Json* v = at(key);
    return v && !v->is_null() ? v : nullptr;
  }

 private:
  const Json& map_;
};

// A payload reader that throws leaves the payload out, never the message.
template <typename Build>
auto oNull(Build build) -> decltype(build()) {
  // `build` must return an optional, because the failure path returns an empty one. That is why
  // the contact reader's result is wrapped by its caller.
  try {
    return build();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The failure of a failed send; nothing when "falloCodigo" is absent or any
// of the failure keys has a kind the client never writes.
std::optional<FalloDeEnvio> falloDe(const Lector& m) {
  const Json* codigo = m.presente("falloCodigo");
  if (!codigo || !codigo->is_string()) return std::nullopt;
  FalloDeEnvio fallo;
  // The text is known to be present here, so the lookup gives a code for it and an unknown one
  // becomes `desconocido`.
  fallo.codigo = codigoDeFalloDesde(codigo->get_ref<const std::string&>()).value_or(CodigoDeFallo::desconocido);
  const Json* texto = m.presente("falloTexto");
  // One key of the wrong kind drops the whole failure: a valid code with a number as "falloTexto"
  // gives no failure at all, while a missing text gets the default wording.
  if (texto && !texto->is_string()) return std::nullopt;
  fallo.texto = texto ? utf16::sanearUtf16(texto->get_ref<const std::string&>()) : "No se pudo enviar";
  const Json* detalle = m.presente("falloDetalle");
  if (detalle && !detalle->is_string()) return std::nullopt;
  if (detalle) fallo.detalle = utf16::sanearUtf16(detalle->get_ref<const std::string&>());
  return fallo;
}

// Accepts the JSON binary kind alone; an array of numbers gives nothing.
std::optional<std::vector<std::uint8_t>> bytesDe(const Json* value) {
  if (!value || !value->is_binary()) return std::nullopt;
  const auto& binary = value->get_binary();
  return std::vector<std::uint8_t>(binary.begin(), binary.end());
}

template <typename T>
void putIf(Json& map, const char* key, const std::optional<T>& value) {
  if (value) map[key] = *value;
}

}  // namespace

Message Message::fromMap(const Json& map) {
  const Lector m(map);
  Message msg;
  msg.id = m.texto("id").value_or("");
  msg.sender = m.textoSaneado("sender");
  msg.text = m.textoSaneado("text");
  msg.type = messageTypeFromString(m.texto("type"));
  // The raw type text is kept beside the parsed enum because the event and location fallbacks
  // below compare against these exact words.
  const std::optional<std::string_view> typeText = reading::stringAt(map, "type");
  msg.time = m.textoSaneado("time");
  msg.createdAtMs = m.entero("createdAtMs");
  msg.duration = m.entero("duration");
  msg.isMe = m.booleano("isMe");
  msg.isExternal = m.booleano("isExternal");
  msg.deleted = m.booleano("deleted");
  msg.edited = m.booleano("edited");
  msg.forwarded = m.booleano("forwarded");
  msg.starred = m.booleano("starred");
  msg.isMilestone = m.booleano("isMilestone");
  msg.milestoneClosed = m.booleano("milestoneClosed");
  msg.senderId = m.texto("senderId");
  msg.mediaUrl = m.texto("mediaUrl");
  msg.senderUsername = m.saneadoONull("senderUsername");
  msg.size = m.saneadoONull("size");
  msg.myReaction = m.saneadoONull("myReaction");
  msg.bytes = bytesDe(m.at("bytes"));
  if (const Json* progress = m.at("uploadProgress")) msg.uploadProgress = json::asReal(*progress);
  auto width = m.lado("width");
  auto height = m.lado("height");
  // One usable side is not enough: a width of 800 with a height of 0 leaves both unset, which
  // keeps the rule that they come in pairs.
  if (width && height) {
    msg.width = width;
    msg.height = height;
  }
  msg.milestoneEstado = m.copiaDeMapa("milestoneEstado");
  msg.replyTo = m.copiaDeMapa("replyTo");
  // Absence is tested first because `messageStatusFromString` turns an absent text into `sent`,
  // which would give a status to messages that carry none.
  if (m.presente("status")) msg.status = messageStatusFromString(m.texto("status"));
  msg.fallo = oNull([&] { return falloDe(m); });
  if (const Json* reactions = m.at("reactions"); reactions && reactions->is_array()) {
    for (const Json& group : *reactions)
      if (group.is_object()) msg.reactions.push_back(group);
  }
  // Elements that cannot be written as text are skipped one by one, and the rest keep their order.
  if (const Json* mentions = m.at("mentions"); mentions && mentions->is_array()) {
    for (const Json& mention : *mentions)
      if (auto id = json::asText(mention)) msg.mentions.push_back(std::move(*id));
  }
  if (const Json* poll = m.mapa("poll")) msg.poll = oNull([&] { return Encuesta::fromMap(*poll); });
  if (const Json* contact = m.mapa("contact"))
    msg.contact = oNull([&] { return std::optional(ContactoCompartido::fromMap(*contact)); });
  // The map takes precedence. When it is present but its reader refuses it, the text is not tried
  // as a second source; the location below follows the same rule.
  if (const Json* event = m.mapa("event")) {
    msg.event = oNull([&] { return Evento::fromMap(*event); });
  } else if (typeText == "event") {
    if (auto text = m.texto("text")) msg.event = oNull([&] { return Evento::desdeTextoDeRespaldo(*text); });
  }
  if (const Json* location = m.mapa("location")) {
    msg.location = oNull([&] { return Ubicacion::fromMap(*location); });
  } else if (typeText == "location") {
    if (auto text = m.texto("text")) msg.location = oNull([&] { return Ubicacion::desdeTexto(*text); });
  }
  return msg;
}

Message Message::respaldo(const Json& map) {
  const Lector m(map);
  Message msg;
  msg.id = reading::plainString(m.at("id")).value_or("");
  msg.sender = reading::displayString(m.at("sender")).value_or("");
  msg.time = reading::displayString(m.at("time")).value_or("");
  msg.type = messageTypeFromString(reading::stringAt(map, "type"));
  msg.createdAtMs = reading::truncatedNumber(m.at("createdAtMs"));
  // Takes a real boolean only, whereas `fromMap` also accepts 1 or "true".
  if (const Json* isMe = m.at("isMe"); isMe && isMe->is_boolean()) msg.isMe = isMe->get<bool>();
  msg.mediaUrl = reading::plainString(m.at("mediaUrl"));
  return msg;
}

Json Message::toMap() const {
  Json map = Json::object();
  map["id"] = id;
  map["sender"] = sender;
  map["text"] = text;
  map["type"] = std::string(wireCode(type));
  map["time"] = time;
  putIf(map, "createdAtMs", createdAtMs);
  putIf(map, "isMe", isMe);
  putIf(map, "senderId", senderId);
  putIf(map, "senderUsername", senderUsername);
  putIf(map, "isExternal", isExternal);
  // Written as binary, the one kind that `bytesDe` accepts when the map is read again.
  if (bytes) map["bytes"] = Json::binary(*bytes);
  putIf(map, "mediaUrl", mediaUrl);
  putIf(map, "uploadProgress", uploadProgress);
  putIf(map, "duration", duration);
  putIf(map, "size", size);
  putIf(map, "width", width);
  putIf(map, "height", height);
  putIf(map, "edited", edited);
  putIf(map, "forwarded", forwarded);
  putIf(map, "starred", starred);
  putIf(map, "isMilestone", isMilestone);
  putIf(map, "milestoneClosed", milestoneClosed);
  putIf(map, "milestoneEstado", milestoneEstado);
  putIf(map, "myReaction", myReaction);
  putIf(map, "replyTo", replyTo);
  if (status) map["status"] = std::string(wireCode(*status));
  // Same keys as `FalloDeEnvio::anotarEn`, but with nothing to erase, since this map starts empty.
  if (fallo) {
    map["falloCodigo"] = std::string(wireCode(fallo->codigo));
    map["falloTexto"] = fallo->texto;
    putIf(map, "falloDetalle", fallo->detalle);
  }
  if (!reactions.empty()) map["reactions"] = reactions;
  if (!mentions.empty()) map["mentions"] = mentions;
  if (poll) map["poll"] = poll->toMap();
  if (contact) map["contact"] = contact->toMap();
  // An event flagged `deRespaldo` gets no map of its own; its message text has already been
  // written under "text". Locations flagged `deTexto` are treated alike.
  if (event && !event->deRespaldo) map["event"] = event->toMap();
  if (location && !location->deTexto) map["location"] = location->aPayload();
  return map;
}

std::optional<std::string> Message::pieDeFoto() const {
  if (type != MessageType::image) return std::nullopt;
  std::string_view caption = trim(text);
  // The prefix needs the colon and the space: "Foto: playa" gives no caption, while "Foto playa"
  // is kept.
  if (caption.empty() || caption == "Foto" || caption.starts_with("Foto: ")) return std::nullopt;
  return std::string(caption);
}

std::optional<std::string> Message::pieDeVideo() const {
  if (type != MessageType::video) return std::nullopt;
  std::string_view caption = trim(text);
  // There is no prefix test here, so "Video: playa" is kept whole as the caption.
  if (caption.empty() || caption == "Video") return std::nullopt;
  return std::string(caption);
}

}  // namespace zavilo
