/*
 * Builds the message maps shown for outgoing sends, one function per kind. Most start from a
 * shared head and add their own content, then the time and ownership, the pending status and the
 * reply. The order of the assignments is the order in which the keys are written, so moving a line
 * changes the layout of the map.
 */
#include "features/workspace/presentation/controllers/envio/copias_pendientes.h"

#include "features/workspace/domain/models/fallo_de_envio.h"

namespace zavilo {
namespace {

Json cabeza(const std::string& id, const std::string& text, const std::string& type) {
  return Json{{"id", id}, {"sender", "Tú"}, {"text", text}, {"type", type}};
}

void ahoraYMio(Json& copia) {
  copia["time"] = "Ahora";
  copia["isMe"] = true;
}

// Without a server to confirm it the copy gets no status at all, so checks for "pending" or
// "failed" pass it by.
void pendiente(Json& copia, const EnvioLocal& envio) {
  if (envio.conectado) copia["status"] = "pending";
}

void respuesta(Json& copia, const EnvioLocal& envio) {
  if (envio.replyTo) copia["replyTo"] = *envio.replyTo;
}

}  // namespace

// Empty both when the send answers nothing and when the reply map yields no id.
std::optional<std::string> idRespondido(const EnvioLocal& envio) {
  return envio.replyTo ? json::optionalText(*envio.replyTo, "id") : std::nullopt;
}

Json copiaDeTexto(const EnvioLocal& envio, const std::string& text, const std::vector<std::string>& mentions) {
  Json copia = cabeza(envio.id, text, "user");
  ahoraYMio(copia);
  pendiente(copia, envio);
  if (!mentions.empty()) copia["mentions"] = mentions;
  respuesta(copia, envio);
  return copia;
}

Json copiaEstructurada(const EnvioLocal& envio, const std::optional<std::string>& senderId, const std::string& text,
                       const std::string& type, Json contenido, std::int64_t createdAtMs) {
  // Written out instead of using the shared head, because the optional "senderId" belongs between
  // "sender" and "text".
  Json copia{{"id", envio.id}, {"sender", "Tú"}};
  if (senderId) copia["senderId"] = *senderId;
  copia["text"] = text;
  copia["type"] = type;
  // The type doubles as the key of the payload: type "poll" stores it under "poll". A type equal
  // to another key, such as "text", would overwrite that field.
  copia[type] = std::move(contenido);
  copia["time"] = "Ahora";
  copia["createdAtMs"] = createdAtMs;
  copia["isMe"] = true;
  pendiente(copia, envio);
  respuesta(copia, envio);
  return copia;
}

Json copiaDeSticker(const EnvioLocal& envio, const std::string& mediaUrl) {
  Json copia = cabeza(envio.id, "", "sticker");
  copia["mediaUrl"] = mediaUrl;
  ahoraYMio(copia);
  pendiente(copia, envio);
  respuesta(copia, envio);
  return copia;
}

Json copiaDeFoto(const EnvioLocal& envio, const std::string& text, std::vector<std::uint8_t> bytes,
                 double uploadProgress) {
  Json copia = cabeza(envio.id, text, "image");
  // The picture travels inside the map as binary, taking over the caller's buffer;
  // copiaNoEnviadaParaGuardar drops this key before the copy is stored.
  copia["bytes"] = Json::binary(std::move(bytes));
  copia["uploadProgress"] = uploadProgress;
  ahoraYMio(copia);
  pendiente(copia, envio);
  respuesta(copia, envio);
  return copia;
}

Json copiaDeArchivo(const EnvioLocal& envio, const std::string& name, const std::string& size, double uploadProgress) {
  Json copia = cabeza(envio.id, name, "file");
  copia["size"] = size;
  copia["uploadProgress"] = uploadProgress;
  ahoraYMio(copia);
  pendiente(copia, envio);
  respuesta(copia, envio);
  return copia;
}

Json copiaDeVideo(const EnvioLocal& envio, const std::string& text, const VideoLocal& video) {
  Json copia = cabeza(envio.id, text, "video");
  copia["uploadProgress"] = 0.0;
  ahoraYMio(copia);
  pendiente(copia, envio);
  respuesta(copia, envio);
  // The path and trim bounds are kept only when there is an upload to make. A bound of 0 is still
  // written, since the test is for presence, not value.
  if (envio.conectado) {
    copia["localPath"] = video.path;
    if (video.recorteDesdeMs) copia["recorteDesdeMs"] = *video.recorteDesdeMs;
    if (video.recorteHastaMs) copia["recorteHastaMs"] = *video.recorteHastaMs;
  }
  return copia;
}

Json copiaDeAudio(const EnvioLocal& envio, const std::string& text, std::int64_t duration, double uploadProgress,
                  const std::optional<std::string>& localPath) {
  // The reply is written before the head here, unlike in the other builders, which is why the head
  // is merged in afterwards with update.
  Json copia = Json::object();
  respuesta(copia, envio);
  copia.update(cabeza(envio.id, text, "audio"));
  copia["duration"] = duration;
  copia["uploadProgress"] = uploadProgress;
  ahoraYMio(copia);
  pendiente(copia, envio);
  // Depends on the argument alone, not on whether the send is connected as for a video.
  if (localPath) copia["localPath"] = *localPath;
  return copia;
}

// Takes no EnvioLocal, so there is no reply, and sets neither "status" nor "uploadProgress"; the
// size arrives as a byte count and is turned into text here.
Json copiaDeArchivoQueNoEntra(const std::string& id, const std::string& name, std::int64_t bytes) {
  Json copia = cabeza(id, name, "file");
  copia["size"] = textoDeTamano(bytes);
  ahoraYMio(copia);
  return copia;
}

}  // namespace zavilo
