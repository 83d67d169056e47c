/*
 * Builds the JSON an outgoing message sends to the server, and rebuilds it from a stored message
 * for another attempt. Plain functions turn text, models or upload data into a payload, and
 * sobreDeEnvio wraps that payload with the chat and the temporary id. A retry reads the stored map
 * back into its model and calls the same builder as a first send, so both produce the same shape.
 * No state is kept and nothing is sent from here; an empty optional tells the caller there is
 * nothing to rebuild.
 */
#include "features/workspace/presentation/controllers/envio/sobre_de_envio.h"

#include "features/workspace/domain/models/contacto_compartido.h"

namespace zavilo {
namespace {

// Without a reply the key is left out instead of written as null. Where a builder calls this
// decides where the key falls in the documented order.
void conRespuesta(Json& payload, const std::optional<std::string>& replyToId) {
  if (replyToId) payload["replyToId"] = *replyToId;
}

// The value under `key` when the map holds one that is not null.
std::optional<Json> presente(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  if (!value || value->is_null()) return std::nullopt;
  return *value;
}

// A stored poll passes through Encuesta and NuevaEncuesta to reach the builder of a first send. No
// reply id is asked for, because that builder has no place for one.
std::optional<Json> reintentoDeEncuesta(const Json& message) {
  const Json* poll = json::find(message, "poll");
  if (!poll || !poll->is_object()) return std::nullopt;
  auto leida = Encuesta::fromMap(*poll);
  if (!leida) return std::nullopt;
  return payloadDeEncuesta(NuevaEncuesta::desde(*leida));
}

std::optional<Json> reintentoDeEvento(const Json& message, const std::optional<std::string>& replyToId) {
  const Json* event = json::find(message, "event");
  if (!event || !event->is_object()) return std::nullopt;
  if (auto leido = Evento::fromMap(*event)) return payloadDeEvento(*leido, replyToId);
  // An event map this client cannot read is sent back as it was stored.
  Json payload{{"type", "event"}, {"text", json::text(message, "text")}, {"event", *event}};
  conRespuesta(payload, replyToId);
  return payload;
}

std::optional<Json> reintentoDeUbicacion(const Json& message, const std::optional<std::string>& replyToId) {
  const Json* location = json::find(message, "location");
  if (!location || !location->is_object()) return std::nullopt;
  auto leida = Ubicacion::fromMap(*location);
  if (!leida) return std::nullopt;
  return payloadDeUbicacion(*leida, replyToId);
}

std::optional<Json> reintentoDeContacto(const Json& message, const std::optional<std::string>& replyToId) {
  const Json* contact = json::find(message, "contact");
  if (!contact || !contact->is_object()) return std::nullopt;
  // Reading a contact has no failure result to test here, so only a missing or non-map contact
  // gives nothing. The message text is made again from the name, not copied from the stored one.
  const ContactoCompartido leido = ContactoCompartido::fromMap(*contact);
  return payloadDeContacto(json::text(*contact, "userId"), leido.name, replyToId);
}

}  // namespace

Json sobreDeEnvio(const std::string& chatId, const std::string& clientTempId, Json payload) {
  return Json{{"type", "message.send"}, {"chatId", chatId}, {"clientTempId", clientTempId}, {"payload", std::move(payload)}};
}

Json payloadDeTexto(const std::string& text, const std::optional<std::string>& replyToId,
                    const std::vector<std::string>& mentions) {
  Json payload{{"text", text}, {"type", "user"}};
  conRespuesta(payload, replyToId);
  if (!mentions.empty()) payload["mentions"] = mentions;
  return payload;
}

Json payloadDeEncuesta(const NuevaEncuesta& encuesta) {
  return Json{{"type", "poll"}, {"text", encuesta.question}, {"poll", encuesta.aPayload()}};
}

Json payloadDeEvento(const Evento& evento, const std::optional<std::string>& replyToId) {
  Json payload{{"type", "event"}, {"text", textoDeEvento(evento)}, {"event", evento.aPayload()}};
  conRespuesta(payload, replyToId);
  return payload;
}

Json payloadDeUbicacion(const Ubicacion& ubicacion, const std::optional<std::string>& replyToId) {
  Json payload{{"type", "location"}, {"text", textoDeUbicacion(ubicacion)}, {"location", ubicacion.aPayload()}};
  conRespuesta(payload, replyToId);
  return payload;
}

Json payloadDeContacto(const std::string& userId, const std::string& name,
                       const std::optional<std::string>& replyToId) {
  Json payload{{"type", "contact"}, {"text", textoDeContacto(name)}, {"contact", Json{{"userId", userId}}}};
  conRespuesta(payload, replyToId);
  return payload;
}

Json payloadDeSticker(const std::string& mediaUrl, const std::optional<std::string>& replyToId) {
  Json payload{{"type", "sticker"}, {"mediaUrl", mediaUrl}};
  conRespuesta(payload, replyToId);
  return payload;
}

Json payloadDeAdjunto(const DatosDeAdjunto& datos, const std::string& mediaUrl) {
  Json payload{{"text", datos.text}, {"type", datos.type}, {"mediaUrl", mediaUrl}};
  if (datos.duration) payload["duration"] = *datos.duration;
  if (datos.size) payload["size"] = *datos.size;
  if (datos.width) payload["width"] = *datos.width;
  if (datos.height) payload["height"] = *datos.height;
  conRespuesta(payload, datos.replyToId);
  return payload;
}

// Optional fields pass through presente, so a stored null counts as absent: {"width": null} leaves
// width empty, and payloadDeAdjunto then writes no such key.
DatosDeAdjunto datosDeAdjuntoDe(const Json& message) {
  return DatosDeAdjunto{
      .text = json::text(message, "text"),
      .type = json::text(message, "type"),
      .duration = presente(message, "duration"),
      .size = presente(message, "size"),
      .width = presente(message, "width"),
      .height = presente(message, "height"),
      .replyToId = replyToIdDe(message),
  };
}

std::optional<std::string> replyToIdDe(const Json& message) {
  const Json* reply = json::find(message, "replyTo");
  if (!reply || !reply->is_object()) return std::nullopt;
  auto id = json::find(*reply, "id");
  // An empty id is treated like no reply, so a rebuilt payload does not carry a blank replyToId.
  if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) return std::nullopt;
  return id->get<std::string>();
}

// The stored type picks the builder. An "image" or a "sticker" falls through to the test for
// "user" and gives nothing, so the caller has to send those another way; an image can go through
// datosDeAdjuntoDe and payloadDeAdjunto.
std::optional<Json> payloadParaReintentar(const Json& message) {
  const std::string type = json::text(message, "type");
  const auto replyToId = replyToIdDe(message);
  if (type == "poll") return reintentoDeEncuesta(message);
  if (type == "event") return reintentoDeEvento(message, replyToId);
  if (type == "location") return reintentoDeUbicacion(message, replyToId);
  if (type == "contact") return reintentoDeContacto(message, replyToId);
  if (type != "user") return std::nullopt;
  return payloadDeTexto(json::text(message, "text"), replyToId, json::textList(message, "mentions"));
}

}  // namespace zavilo
