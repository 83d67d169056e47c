#pragma once
// How a failed send is written on its message map, stored and explained:
// the changes themselves, without the controller that makes them.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/utils/json.h"
#include "features/workspace/domain/models/causa_de_fallo.h"
#include "features/workspace/domain/models/fallo_de_envio.h"

namespace zavilo {

// "type" is "image", "video", "audio" or "file".
bool esAdjunto(const Json& message);

// My own message, not yet sent: "isMe" true and "status" "pending" or "failed".
bool esMensajeNoEnviado(const Json& message);

// Marks the message failed: "status" "failed", "uploadProgress" null, the
// failure when given, then the cause (the given one, else the one the keys
// imply) with the reason; a cancelled upload gets no cause at all. Answers
// whether the message was already failed, in which case nobody is told again.
bool marcarFallidoEn(Json& message, const std::optional<FalloDeEnvio>& fallo, std::optional<CausaDeFallo> causa,
                     std::optional<std::string_view> motivo);

// A pending message whose confirmation never came: "failed", for an
// attachment the failure "sin_confirmar" (the file is on the server, a retry
// sends only the message), and the cause `sinServidor`.
void marcarSinConfirmarEn(Json& message);

// An attachment whose file this device no longer has.
FalloDeEnvio falloSinFuente();

// The copy of an unsent message that goes to the local store: without the
// in-memory "bytes", and with "createdAtMs" (now when it has none).
Json copiaNoEnviadaParaGuardar(const Json& message, std::int64_t ahoraMs);

// Whether the failure can be announced at once. A server that did not
// answer while the socket is down may mean there is no internet at all,
// which is worth asking first.
bool anunciarSinConsultar(const Json& message, bool socketConectado);

// The answer of the internet check on a message still failed: no internet
// turns the cause into `sinInternet`. Answers whether the message changed.
bool aplicarConsultaDeInternet(Json& message, std::optional<bool> hayInternet);

}  // namespace zavilo
