#pragma once
// The user's personal board ("Mi tablero"): its own columns, where each task
// sits in them, and the board by state with the placement of each task.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {

// A column of the personal board.
struct ColumnaPropia {
  std::string id;
  std::string nombre;
  std::string color;  // normally "#RRGGBB"

  // Nothing when "nombre" or "color" is present and not a text.
  static std::optional<ColumnaPropia> fromJson(const Json& map);
};

// The personal board.
struct MiTablero {
  std::vector<ColumnaPropia> columnas;
  std::map<std::string, std::string> ubicaciones;  // task id → own column id
  std::optional<TableroPorEstado> estados;
  std::map<std::string, std::string> colocacion;  // task id → column-by-state id

  // Nothing when "columnas" is present and not a list, "ubicaciones" or
  // "colocacion" present and not a map, or a column or the board by state
  // cannot be read.
  static std::optional<MiTablero> fromJson(const Json& map);
};

}  // namespace zavilo
