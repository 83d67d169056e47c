#pragma once
// A task's history as the detail writes it and as it is shown in short:
// entries {"user", "details", "time"}, newest first, and the summary that
// folds one person's run of attachments into one entry.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// A new entry by `usuario` ("Vos" when blank) with the time "Ahora".
Json entradaDeActividad(const std::string& usuario, std::string detalles);

// The attachment kind an entry's text names ("adjuntó foto: …" gives
// "foto", "adjuntó la foto del mensaje" gives "foto"), or none.
std::optional<std::string> tipoDeAdjunto(const Json& entrada);

// Runs of two or more attachment entries of one user become one entry
// "adjuntó N <kinds>" with "agrupadas" N.
std::vector<Json> resumirActividad(const std::vector<Json>& entradas);

// What a summary shows while collapsed, and what its button reads.
struct VistaDeActividad {
  std::vector<Json> visibles;
  std::optional<std::string> boton;  // "Ver 2 más", "Ver menos", or none
};
VistaDeActividad vistaDeActividad(const std::vector<Json>& entradas, bool expandida, std::size_t cuantas = 3);

}  // namespace zavilo
