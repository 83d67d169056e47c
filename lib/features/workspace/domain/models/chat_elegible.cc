/*
 * Reads a chat offered to an agent from its map, filling gaps in most fields with defaults and
 * refusing the record when a strictly read field has the wrong kind.
 */
#include "features/workspace/domain/models/chat_elegible.h"

#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {

std::optional<ChatElegible> ChatElegible::fromMap(const Json& map) {
  StrictMapReader reader(map);
  ChatElegible chat;
  chat.id = textFormOf(map, "id", "null");
  chat.nombre = textFormOf(map, "nombre");
  chat.tipo = textFormOf(map, "tipo", "grupo");
  // An "equipo" that is not a map counts as no team; inside a map, a wrongly typed name or colour
  // drops the chat.
  if (const Json* equipo = json::find(map, "equipo"); equipo && equipo->is_object()) {
    StrictMapReader team(*equipo);
    chat.equipoNombre = team.text("nombre");
    chat.equipoColor = team.text("color");
    if (!team.ok()) return std::nullopt;
  }
  chat.fijado = json::flag(map, "fijado");
  chat.ultimoMensajeAt = reader.integer("ultimoMensajeAt");
  const Json* permitido = json::find(map, "permitido");
  // Only an explicit false forbids the chat: a missing key, null or 0 leaves it permitted.
  chat.permitido = !(permitido && permitido->is_boolean() && !permitido->get<bool>());
  chat.elegido = json::flag(map, "elegido");
  if (!reader.ok()) return std::nullopt;
  return chat;
}

}  // namespace zavilo
