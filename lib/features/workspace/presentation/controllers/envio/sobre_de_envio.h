#pragma once
// What goes to the server for an outgoing message: the "message.send"
// envelope and its payload for every kind, key order included, and the
// payload rebuilt from a stored message when it is sent again.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo {

// Exactly {"type": "message.send", "chatId", "clientTempId", "payload"}.
Json sobreDeEnvio(const std::string& chatId, const std::string& clientTempId, Json payload);

// "text" (unchanged), "type" "user", "replyToId"?, "mentions" when not empty.
Json payloadDeTexto(const std::string& text, const std::optional<std::string>& replyToId,
                    const std::vector<std::string>& mentions);
// "type" "poll", "text" (the question), "poll"; a poll never answers anyone.
Json payloadDeEncuesta(const NuevaEncuesta& encuesta);
// "type" "event", "text", "event", "replyToId"?
Json payloadDeEvento(const Evento& evento, const std::optional<std::string>& replyToId);
// "type" "location", "text", "location", "replyToId"?
Json payloadDeUbicacion(const Ubicacion& ubicacion, const std::optional<std::string>& replyToId);
// "type" "contact", "text" "Contacto: <name>", "contact" {"userId"}, "replyToId"?
Json payloadDeContacto(const std::string& userId, const std::string& name,
                       const std::optional<std::string>& replyToId);
// "type" "sticker", "mediaUrl", "replyToId"?
Json payloadDeSticker(const std::string& mediaUrl, const std::optional<std::string>& replyToId);

// An uploaded file as a message: every attachment kind writes the same keys
// in the same order, each optional one only when it has a value.
struct DatosDeAdjunto {
  std::string text;
  std::string type;                             // "image", "file", "video" or "audio"
  std::optional<Json> duration = std::nullopt;  // seconds
  std::optional<Json> size = std::nullopt;      // the size text shown on a file
  std::optional<Json> width = std::nullopt;
  std::optional<Json> height = std::nullopt;
  std::optional<std::string> replyToId = std::nullopt;
};
// "text", "type", "mediaUrl", "duration"?, "size"?, "width"?, "height"?, "replyToId"?
Json payloadDeAdjunto(const DatosDeAdjunto& datos, const std::string& mediaUrl);
// The attachment a stored message describes ("duration", "size", "width"
// and "height" when it has them), for sending its file again.
DatosDeAdjunto datosDeAdjuntoDe(const Json& message);

// The id a message answers, when its "replyTo" is a map with a non-empty text "id".
std::optional<std::string> replyToIdDe(const Json& message);

// The payload of a failed poll, event, location, contact or text, rebuilt
// from the message for sending it again; nothing for a kind that cannot be
// rebuilt (a sticker, or a payload map that is missing or unreadable).
std::optional<Json> payloadParaReintentar(const Json& message);

}  // namespace zavilo
