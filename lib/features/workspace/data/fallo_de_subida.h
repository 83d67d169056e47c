#pragma once
// What an upload's failure means for the message that waited on it: the
// send failure shown on the bubble, from the error the upload threw.

#include <cstdint>
#include <exception>
#include <optional>

#include "features/workspace/domain/models/fallo_de_envio.h"

namespace zavilo {

// `porUsuario` is the handle's flag, `maxUploadBytes` the limit of the
// server's policies, `fileSize` the file's size when known, `progreso` the
// last progress reported (0 to 1; none or not a number counts as none).
FalloDeEnvio falloDeSubida(std::exception_ptr error, bool porUsuario, std::int64_t maxUploadBytes,
                           std::optional<std::int64_t> fileSize, std::optional<double> progreso);

// "37 %": the progress clamped to 0..1, in whole percent rounded down.
std::string porcentajeDeSubida(double progreso);

}  // namespace zavilo
