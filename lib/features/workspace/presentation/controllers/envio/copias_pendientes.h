#pragma once
// The local copies of outgoing messages that the feed shows at once, before
// the server has them, one builder per kind with its keys in writing order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// What every copy carries besides its content: its temporary id, the reply
// it answers (the reduced reply map) and whether a server is to confirm it;
// only then does the copy say "status" "pending".
struct EnvioLocal {
  std::string id;
  std::optional<Json> replyTo;
  bool conectado = true;
};

// The id the envelope names as "replyToId": the reply's "id".
std::optional<std::string> idRespondido(const EnvioLocal& envio);

// "id", "sender" "Tú", "text", "type" "user", "time" "Ahora", "isMe",
// "status"?, "mentions" when not empty, "replyTo"?
Json copiaDeTexto(const EnvioLocal& envio, const std::string& text, const std::vector<std::string>& mentions);

// A poll, event, location or contact: "id", "sender", "senderId"?, "text",
// "type", the payload under the key named like the type, "time",
// "createdAtMs", "isMe", "status"?, "replyTo"?
Json copiaEstructurada(const EnvioLocal& envio, const std::optional<std::string>& senderId, const std::string& text,
                       const std::string& type, Json contenido, std::int64_t createdAtMs);

// "id", "sender", "text" "", "type" "sticker", "mediaUrl", "time", "isMe",
// "status" "pending", "replyTo"?
Json copiaDeSticker(const EnvioLocal& envio, const std::string& mediaUrl);

// "id", "sender", "text", "type" "image", "bytes" (memory only),
// "uploadProgress", "time", "isMe", "status"?, "replyTo"?
Json copiaDeFoto(const EnvioLocal& envio, const std::string& text, std::vector<std::uint8_t> bytes,
                 double uploadProgress);
// "id", "sender", "text", "type" "file", "size", "uploadProgress", "time",
// "isMe", "status"?, "replyTo"?
Json copiaDeArchivo(const EnvioLocal& envio, const std::string& name, const std::string& size, double uploadProgress);

// Where a video to upload lies and the part of it to keep.
struct VideoLocal {
  std::string path;
  std::optional<std::int64_t> recorteDesdeMs;
  std::optional<std::int64_t> recorteHastaMs;
};
// "id", "sender", "text", "type" "video", "uploadProgress" 0, "time", "isMe",
// "status"?, "replyTo"?, then with a connected send "localPath",
// "recorteDesdeMs"?, "recorteHastaMs"?
Json copiaDeVideo(const EnvioLocal& envio, const std::string& text, const VideoLocal& video);

// An audio file or a voice note: "replyTo"?, "id", "sender", "text", "type"
// "audio", "duration", "uploadProgress", "time", "isMe", "status"?,
// "localPath"?
Json copiaDeAudio(const EnvioLocal& envio, const std::string& text, std::int64_t duration, double uploadProgress,
                  const std::optional<std::string>& localPath);

// The failed stand-in of a file above the upload limit: "id", "sender",
// "text" (the name), "type" "file", "size" (as people read it), "time", "isMe".
Json copiaDeArchivoQueNoEntra(const std::string& id, const std::string& name, std::int64_t bytes);

}  // namespace zavilo
