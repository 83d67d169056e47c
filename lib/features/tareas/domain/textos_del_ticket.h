#pragma once
// The texts a task's page derives from its map: where it came from, when and
// by whom it was created, its board and column, and which attachments are
// photos.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

// A photo is an attachment of type "foto" or "captura".
bool esFotoDeTarea(const Json& adjunto);
// The photo maps of a task's "attachments", in order.
std::vector<Json> fotosDeTarea(const Json& tarea);
// The same map, or the same "id" when the first has one.
bool mismaFoto(const Json& a, const Json& b);

// Who created the task: "createdBy" {"name", "avatarUrl"} with a name.
struct CreadorDeTarea {
  std::string nombre;
  std::optional<std::string> avatarUrl;
};
std::optional<CreadorDeTarea> creadorDeTarea(const Json& tarea);

// "en el tablero", "desde un mensaje suyo", "desde un mensaje de Ana", … or "".
std::string origenDeTarea(const Json& tarea, const std::optional<std::string>& creador = std::nullopt);
// "hoy, 09:05" or "3 Feb, 14:07"; "" without "createdAtMs".
std::string fechaDeCreacion(const Json& tarea, std::int64_t ahoraMs, const ZonaHoraria& zona = ZonaHoraria::local());
// "Hoy, 09:05 por Ana"; "" when there is nothing to say.
std::string textoDeCreada(const std::string& fecha, const std::string& creador);
// The creator line's meta text: origin and date joined by " · ".
std::string metaDeCreacion(const std::string& origen, const std::string& fecha);
// The board's name when a board or a column is named; none otherwise.
std::optional<std::string> textoDeEquipo(const std::optional<std::string>& chatName,
                                         const std::optional<std::string>& columnName);

// "01:15".
std::string formatDuration(std::int64_t segundos);

// The first character upper-cased (UTF-8 aware).
std::string conMayuscula(const std::string& texto);

}  // namespace zavilo
