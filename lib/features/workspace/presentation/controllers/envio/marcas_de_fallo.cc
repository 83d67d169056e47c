/*
 * Writes the outcome of a failed send onto its message map and decides when that outcome can be
 * announced. A message is first marked failed with a cause; if the cause is an unanswering server,
 * an internet check may later replace it. The functions share no state beyond the keys of the
 * message itself.
 */
#include "features/workspace/presentation/controllers/envio/marcas_de_fallo.h"

namespace zavilo {
namespace {

bool estadoEs(const Json& message, std::string_view status) {
  const Json* value = json::find(message, "status");
  return value && value->is_string() && value->get_ref<const std::string&>() == status;
}

}  // namespace

bool esAdjunto(const Json& message) {
  const Json* type = json::find(message, "type");
  if (!type || !type->is_string()) return false;
  const auto& t = type->get_ref<const std::string&>();
  return t == "image" || t == "video" || t == "audio" || t == "file";
}

bool esMensajeNoEnviado(const Json& message) {
  return json::flag(message, "isMe") && (estadoEs(message, "failed") || estadoEs(message, "pending"));
}

bool marcarFallidoEn(Json& message, const std::optional<FalloDeEnvio>& fallo, std::optional<CausaDeFallo> causa,
                     std::optional<std::string_view> motivo) {
  // Something that is not a message reports "already failed", so nobody is told about it.
  if (!message.is_object()) return true;
  // Read before the status is overwritten, or every call would look like a repeat.
  const bool yaFallido = estadoEs(message, "failed");
  message["status"] = "failed";
  message["uploadProgress"] = nullptr;
  // The failure goes in before the cause, because without a given cause it is worked out from the
  // message's keys as they stand by then.
  if (fallo) fallo->anotarEn(message);
  if (fallo && fallo->codigo == CodigoDeFallo::cancelado) {
    borrarCausa(message);
  } else {
    anotarCausa(message, causa ? *causa : causaDeFalloDe(message), motivo);
  }
  return yaFallido;
}

void marcarSinConfirmarEn(Json& message) {
  if (!message.is_object()) return;
  message["status"] = "failed";
  // Only attachments get this failure, since its text speaks of an uploaded file; a text message
  // gets just the status and cause.
  if (esAdjunto(message)) {
    FalloDeEnvio{CodigoDeFallo::sinConfirmar, "Se subió, pero el servidor no confirmó el mensaje",
                 "El archivo llegó al servidor pero el mensaje no se confirmó, seguramente porque se cortó la "
                 "conexión. Al reintentar no se vuelve a subir: solo se manda el mensaje."}
        .anotarEn(message);
  }
  anotarCausa(message, CausaDeFallo::sinServidor, std::nullopt);
}

FalloDeEnvio falloSinFuente() {
  return {CodigoDeFallo::sinFuente, "El archivo ya no está disponible. Volvé a adjuntarlo",
          "Este envío quedó a medias y la app ya no tiene el archivo para volver a subirlo. Quitá este mensaje y "
          "adjuntalo de nuevo."};
}

Json copiaNoEnviadaParaGuardar(const Json& message, std::int64_t ahoraMs) {
  Json copia = message;
  if (!copia.is_object()) return copia;
  copia.erase("bytes");
  const Json* creado = json::find(copia, "createdAtMs");
  // An existing time is kept, so storing the same message again doesn't move it; a null counts as
  // missing.
  if (!creado || creado->is_null()) copia["createdAtMs"] = ahoraMs;
  return copia;
}

bool anunciarSinConsultar(const Json& message, bool socketConectado) {
  // Any cause other than an unanswering server is settled already, whatever the socket's state.
  if (causaDeFalloDe(message) != CausaDeFallo::sinServidor) return true;
  return socketConectado && json::text(message, "falloCodigo") != "sin_conexion";
}

bool aplicarConsultaDeInternet(Json& message, std::optional<bool> hayInternet) {
  // Only a definite "no internet" passes: an unknown answer leaves the message alone, just like a
  // yes. The status is checked again because a retry may have changed it while the check ran.
  if (hayInternet != false || !estadoEs(message, "failed")) return false;
  anotarCausa(message, CausaDeFallo::sinInternet, std::nullopt);
  return true;
}

}  // namespace zavilo
