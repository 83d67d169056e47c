/*
 * Turns the error of a failed upload into the failure shown to the user. falloDeSubida() settles a
 * user's cancel first, then sends an ApiException to porEstado() when it has a status and to
 * sinRespuesta() when it has none. Other errors end as unknown.
 */
#include "features/workspace/data/fallo_de_subida.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/network/api_exception.h"
#include "features/workspace/domain/models/strict_map_reader.h"
#include "core/runtime/error_text.h"

namespace zavilo {
namespace {

FalloDeEnvio fallo(CodigoDeFallo codigo, std::string texto, std::optional<std::string> detalle = std::nullopt) {
  return FalloDeEnvio{codigo, std::move(texto), std::move(detalle)};
}

// Nothing answered: whether anything had gone out decides between a lost
// connection and no connection at all.
FalloDeEnvio sinRespuesta(const ApiException& error, std::optional<double> progreso) {
  const bool algoSubio = progreso && *progreso > 0;  // false for NaN as well
  const HttpErrorKind kind = error.type.value_or(HttpErrorKind::unknown);
  // Comes before the progress test, so a cancel at 0 % is not reported as a missing connection.
  if (kind == HttpErrorKind::cancel) return fallo(CodigoDeFallo::cancelado, "Envío cancelado");
  // From here on the progress is above zero. A timeout before that also reads as no connection.
  if (!algoSubio) return fallo(CodigoDeFallo::sinConexion, "Sin conexión. Revisá tu internet y reintentá");
  const std::string porcentaje = porcentajeDeSubida(*progreso);
  // At 0.37 a send timeout gives "La subida dejó de avanzar (37 %)", while an error without a type
  // gives "Se cortó la subida al 37 %".
  switch (kind) {
    case HttpErrorKind::connectionTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
      return fallo(CodigoDeFallo::sinAvance, "La subida dejó de avanzar (" + porcentaje + ")",
                   "La conexión está muy lenta o se colgó: pasó un rato largo sin que subiera nada. Probá de nuevo "
                   "con mejor señal.");
    default:
      return fallo(CodigoDeFallo::seCorto, "Se cortó la subida al " + porcentaje,
                   "La conexión se cayó mientras subía. Al reintentar empieza de nuevo desde el principio.");
  }
}

FalloDeEnvio porEstado(const ApiException& error, int status, std::int64_t maxUploadBytes,
                       std::optional<std::int64_t> fileSize) {
  const std::string estado = std::to_string(status);
  if (status == 413) {
    // The limit in the server's answer wins; the caller's maxUploadBytes serves when the body has
    // no readable "maxBytes".
    std::optional<std::int64_t> maximo;
    if (error.body) {
      if (const Json* value = json::find(*error.body, "maxBytes")) maximo = integerPart(*value);
    }
    return FalloDeEnvio::muyGrande(maximo.value_or(maxUploadBytes), fileSize);
  }
  if (status == 401) return fallo(CodigoDeFallo::sesionVencida, "Tu sesión venció. Volvé a entrar para enviarlo");
  if (status == 403) return fallo(CodigoDeFallo::sinPermiso, "No tenés permiso para enviar esto", error.message);
  // The specific statuses must be handled before this range: 404 ends here as rejected, and 503
  // goes on to the server failure.
  if (status < 500)
    return fallo(CodigoDeFallo::rechazado, "El servidor rechazó el archivo", "Error " + estado + ": " + error.message);
  return fallo(CodigoDeFallo::servidor, "El servidor tuvo un problema. Probá de nuevo en un rato",
               "El servidor respondió con un error " + estado + ". No es un problema de tu archivo ni de tu conexión.");
}

}  // namespace

// 0.379 gives "37 %", 1.7 gives "100 %" and a negative value "0 %".
std::string porcentajeDeSubida(double progreso) {
  const double share = progreso > 0 ? std::min(progreso, 1.0) : 0.0;  // NaN reads as 0
  // The small margin keeps 0.29 at 29: 0.29 × 100 is 28.999... in binary.
  return std::to_string(static_cast<int>(std::floor(share * 100 + 1e-9))) + " %";
}

FalloDeEnvio falloDeSubida(std::exception_ptr error, bool porUsuario, std::int64_t maxUploadBytes,
                           std::optional<std::int64_t> fileSize, std::optional<double> progreso) {
  if (porUsuario) return fallo(CodigoDeFallo::cancelado, "Envío cancelado");
  try {
    // A null pointer throws nothing and falls through to the unknown failure, with "sin detalle"
    // as its detail.
    if (error) std::rethrow_exception(error);
  } catch (const ApiException& e) {
    return e.statusCode ? porEstado(e, *e.statusCode, maxUploadBytes, fileSize) : sinRespuesta(e, progreso);
  } catch (...) {
  }
  return fallo(CodigoDeFallo::desconocido, "No se pudo enviar", error ? describeError(error) : std::string("sin detalle"));
}

}  // namespace zavilo
