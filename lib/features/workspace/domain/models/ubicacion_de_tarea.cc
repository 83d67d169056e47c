/*
 * Reads where a task stands (state, column, whether it was deleted) from a map with Spanish or
 * English keys, then words it and compares it. Without a column map there is no location at all.
 * Deletion overrides the rest in both texts: descripcion says only "Eliminada" and linea gives
 * nothing.
 */
#include "features/workspace/domain/models/ubicacion_de_tarea.h"

#include <tuple>

#include "features/workspace/domain/models/tablero_por_estado.h"

namespace zavilo {
namespace {

// The first of two keys that is present, as the server writes either.
const Json* unaDe(const Json& map, const char* primera, const char* segunda) {
  // When both keys are there, the first one wins.
  if (const Json* valor = json::find(map, primera)) return valor;
  return json::find(map, segunda);
}

}  // namespace

std::optional<UbicacionDeTarea> UbicacionDeTarea::fromJson(const Json* map) {
  if (!map || !map->is_object()) return std::nullopt;
  const Json* columna = json::find(*map, "columna");
  if (!columna || !columna->is_object()) return std::nullopt;
  UbicacionDeTarea ubicacion;
  const Json* estado = unaDe(*map, "workflowState", "estado");
  // Read before the column, because ColumnaDeTarea::fromJson takes the state.
  ubicacion.estado = estadoDeTexto(estado ? json::asString(*estado) : std::nullopt);
  ubicacion.columna = ColumnaDeTarea::fromJson(*columna, ubicacion.estado);
  const bool cerrada = json::flag(*map, "cerrada") || json::flag(*map, "closed");
  const Json* resolucion = unaDe(*map, "resolucion", "resolution");
  // Needs both signs: a closed task with another resolution is not deleted, nor is an open one
  // marked "deleted".
  ubicacion.eliminada = cerrada && resolucion && *resolucion == "deleted";
  return ubicacion;
}

std::string UbicacionDeTarea::descripcion() const {
  if (eliminada) return "Eliminada";
  std::string texto(nombre(estado));
  if (!columna) return texto;
  // The column name and the board name are each added only when known, so either can be missing
  // without the other.
  if (const auto visible = columna->nombreVisible()) texto += ", columna " + *visible;
  if (columna->tableroNombre) texto += ", " + *columna->tableroNombre;
  return texto;
}

std::optional<std::string> UbicacionDeTarea::linea(bool mostrarTablero) const {
  if (eliminada || !columna) return std::nullopt;
  return columna->linea(mostrarTablero);
}

bool UbicacionDeTarea::operator==(const UbicacionDeTarea& other) const {
  // Two absent columns compare equal, and an absent one differs from any present one. Only the
  // fields in this tuple count, so a new column field must be added here to affect equality.
  auto clave = [](const std::optional<ColumnaDeTarea>& c) {
    return c ? std::optional(std::tuple(c->id, c->nombre, c->estado, c->base, c->tableroNombre)) : std::nullopt;
  };
  return estado == other.estado && eliminada == other.eliminada && clave(columna) == clave(other.columna);
}

}  // namespace zavilo
