#pragma once
// The typed, read-only view of one message map, built on demand for each
// row of the chat feed. Reading is tolerant: a missing key or a value of
// another kind gives the default, and a payload whose own reader refuses it
// is left out while the rest of the message is kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/fallo_de_envio.h"
#include "features/workspace/domain/models/message_status.h"
#include "features/workspace/domain/models/message_type.h"
#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo {

// One message, one field per key of the message map.
struct Message {
  std::string id;
  std::string sender;
  std::string text;
  MessageType type = MessageType::user;
  std::string time;
  std::optional<std::int64_t> createdAtMs;
  std::optional<bool> isMe;
  std::optional<std::string> senderId;
  std::optional<std::string> senderUsername;
  std::optional<bool> isExternal;
  std::optional<std::vector<std::uint8_t>> bytes;  // a photo's bytes while it is sent
  std::optional<std::string> mediaUrl;
  std::optional<double> uploadProgress;
  std::optional<std::int64_t> duration;  // seconds
  std::optional<std::string> size;       // display text of a file's size
  std::optional<std::int64_t> width;     // width and height: both or neither
  std::optional<std::int64_t> height;
  std::optional<bool> deleted;
  std::optional<bool> edited;
  std::optional<bool> forwarded;
  std::optional<bool> starred;
  std::optional<bool> isMilestone;
  std::optional<bool> milestoneClosed;
  std::optional<Json> milestoneEstado;
  std::optional<MessageStatus> status;
  std::optional<FalloDeEnvio> fallo;
  Json reactions = Json::array();  // the map elements of "reactions", copied
  std::optional<std::string> myReaction;
  std::optional<Json> replyTo;
  std::vector<std::string> mentions;
  std::optional<Encuesta> poll;
  std::optional<ContactoCompartido> contact;
  std::optional<Evento> event;       // the "event" map, or the fallback text
  std::optional<Ubicacion> location;  // the "location" map, or the fallback text

  // Never throws on missing keys or values of another kind.
  static Message fromMap(const Json& map);
  // A minimal message for a map that could not be read: id, sender, time,
  // type, createdAtMs, isMe and mediaUrl only.
  static Message respaldo(const Json& map);
  // The map of the record, for the demo data. "deleted" is not written.
  Json toMap() const;

  // The caption of a photo: the trimmed text unless empty, "Foto" or "Foto: ...".
  std::optional<std::string> pieDeFoto() const;
  // The caption of a video: the trimmed text unless empty or "Video".
  std::optional<std::string> pieDeVideo() const;
};

}  // namespace zavilo
