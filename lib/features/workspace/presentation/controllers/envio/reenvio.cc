/*
 * Turns an existing message into content that can be sent again, then derives from it the local
 * copy, the outgoing payload and the chat preview. contenidoReenviado comes first and builds a
 * fresh map, so the original's id, sender and reply don't travel along. The other functions work
 * on that content, not on the original message.
 */
#include "features/workspace/presentation/controllers/envio/reenvio.h"

#include <optional>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/ubicacion.h"
#include "features/workspace/domain/models/vista_previa.h"

namespace zavilo {
namespace {

bool conMedia(const Json& message) {
  const Json* url = json::find(message, "mediaUrl");
  return url && url->is_string() && !url->get_ref<const std::string&>().empty();
}

std::optional<Json> encuestaReenviada(const Json& message) {
  const Json* poll = json::find(message, "poll");
  if (!poll || !poll->is_object()) return std::nullopt;
  auto leida = Encuesta::fromMap(*poll);
  if (!leida) return std::nullopt;
  std::vector<std::string> opciones;
  for (const OpcionDeEncuesta& opcion : leida->options) opciones.push_back(opcion.text);
  // Rebuilding the poll as a new one passes on only the question, the option texts and the two
  // settings, so votes already cast stay behind.
  const NuevaEncuesta nueva(leida->question, opciones, leida->multiple, leida->hideVoters);
  return Json{{"text", nueva.question}, {"type", "poll"}, {"poll", nueva.comoEncuestaLocal().toMap()}};
}

std::optional<Json> eventoReenviado(const Json& message) {
  auto evento = Evento::deMensaje(message);
  if (!evento) return std::nullopt;
  const Json payload = evento->aPayload();
  // The text is made from the payload read back, so it describes what is really sent; the event as
  // first read serves if that reading fails.
  const Evento releido = Evento::fromMap(payload).value_or(*evento);
  return Json{{"text", textoDeEvento(releido)}, {"type", "event"}, {"event", payload}};
}

std::optional<Json> ubicacionReenviada(const Json& message) {
  auto ubicacion = Ubicacion::deMensaje(message);
  if (!ubicacion) return std::nullopt;
  return Json{{"text", textoDeUbicacion(*ubicacion)}, {"type", "location"}, {"location", ubicacion->aPayload()}};
}

std::optional<Json> contactoReenviado(const Json& message) {
  const Json* contact = json::find(message, "contact");
  if (!contact || !contact->is_object()) return std::nullopt;
  const ContactoCompartido leido = ContactoCompartido::fromMap(*contact);
  // Text and payload both come from the contact as read, not from the raw map.
  return Json{{"text", textoDeContacto(leido.name)}, {"type", "contact"}, {"contact", leido.toMap()}};
}

// The general form, used for texts, media and any structured message that could not be read.
Json textoOMedia(const Json& message) {
  const bool media = conMedia(message);
  Json contenido{{"text", json::text(message, "text")},
                 {"type", media ? json::text(message, "type", "file") : std::string("user")}};
  if (media) contenido["mediaUrl"] = *json::find(message, "mediaUrl");
  for (const char* key : {"size", "duration"})
    if (const Json* value = json::find(message, key); value && !value->is_null()) contenido[key] = *value;
  // Dimensions only make sense beside media, while size and duration are copied whenever present.
  if (media)
    for (const char* key : {"width", "height"})
      if (const Json* value = json::find(message, key); value && !value->is_null()) contenido[key] = *value;
  return contenido;
}

}  // namespace

Json contenidoReenviado(const Json& message) {
  const std::string type = json::text(message, "type");
  std::optional<Json> propio;
  if (type == "poll") propio = encuestaReenviada(message);
  else if (type == "event") propio = eventoReenviado(message);
  else if (type == "location") propio = ubicacionReenviada(message);
  else if (type == "contact") propio = contactoReenviado(message);
  // Falls back when the type has no form of its own or its reader gave nothing, so forwarding
  // always has some content to check with reenvioVacio.
  return propio ? std::move(*propio) : textoOMedia(message);
}

// Blank text is fine as long as there is media: a sticker with no text is not empty, a text of
// spaces is.
bool reenvioVacio(const Json& contenido) {
  return trim(json::text(contenido, "text")).empty() && !conMedia(contenido);
}

// Always marked pending, unlike the builders that look at whether the send is connected. The same
// "forwarded" mark goes on the payload, so both sides agree.
Json copiaReenviada(const Json& contenido, const std::string& id) {
  Json copia = contenido;
  copia["id"] = id;
  copia["sender"] = "Tú";
  copia["time"] = "Ahora";
  copia["isMe"] = true;
  copia["status"] = "pending";
  copia["forwarded"] = true;
  return copia;
}

Json payloadReenviado(const Json& contenido) {
  Json payload = contenido;
  payload["forwarded"] = true;
  return payload;
}

// The bracketed label stands in for a sticker, whose text may be empty; kinds without a case of
// their own show their text as it is.
std::string vistaPreviaDeReenvio(const Json& contenido) {
  const std::string type = json::text(contenido, "type");
  if (type == "sticker") return "[Sticker]";
  if (type == "poll") return vistaPreviaDeEncuesta(json::text(contenido, "text"));
  if (type == "contact" || type == "event" || type == "location") return etiquetaDeMensaje(contenido);
  return json::text(contenido, "text");
}

}  // namespace zavilo
