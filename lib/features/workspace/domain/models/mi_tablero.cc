/*
 * Builds the personal board from its JSON map. Each column is read with a reader of its own, and
 * one unreadable column rejects the whole board. Faults in the board's own keys gather in the
 * outer reader, which is asked once all of them have been read.
 */
#include "features/workspace/domain/models/mi_tablero.h"

#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

std::map<std::string, std::string> textMap(const Json* map) {
  std::map<std::string, std::string> out;
  if (map)
    for (const auto& [key, value] : map->items()) out[key] = textForm(value);
  return out;
}

}  // namespace

std::optional<ColumnaPropia> ColumnaPropia::fromJson(const Json& map) {
  StrictMapReader reader(map);
  // The id does not pass through the reader, so its kind cannot make ok() fail as the other two
  // can.
  ColumnaPropia columna{textFormOf(map, "id", "null"), reader.text("nombre").value_or(""),
                        reader.text("color").value_or("")};
  if (!reader.ok()) return std::nullopt;
  return columna;
}

std::optional<MiTablero> MiTablero::fromJson(const Json& map) {
  StrictMapReader reader(map);
  MiTablero tablero;
  if (const Json* columnas = reader.list("columnas")) {
    for (const Json& item : *columnas) {
      if (!item.is_object()) continue;
      auto columna = ColumnaPropia::fromJson(item);
      if (!columna) return std::nullopt;
      tablero.columnas.push_back(std::move(*columna));
    }
  }
  tablero.ubicaciones = textMap(reader.map("ubicaciones"));
  // A value that is not a list leaves estados unset; a list that cannot be read rejects the board.
  if (const Json* estados = json::find(map, "estados"); estados && estados->is_array()) {
    tablero.estados = TableroPorEstado::fromJson(*estados);
    if (!tablero.estados) return std::nullopt;
  }
  tablero.colocacion = textMap(reader.map("colocacion"));
  if (!reader.ok()) return std::nullopt;
  return tablero;
}

}  // namespace zavilo
