/*
 * Prepares the data for asking another team for a task: the teams on offer, the one asking, the
 * default target and the texts shown. The destinations from equiposDestino are what
 * equipoPropuesto chooses from, so the order built there decides the proposal.
 */
#include "features/tableros/domain/tareas_entre_equipos.h"

#include <map>

namespace zavilo {

std::vector<EquipoDestino> equiposDestino(const EquiposEstado& estado,
                                          const std::vector<AvailabilityPerson>& personas) {
  // Indexes the names by user id once, so each team member below needs a single lookup.
  std::map<std::string, std::string> nombres;
  for (const AvailabilityPerson& persona : personas) nombres[persona.userId] = persona.name;
  std::vector<EquipoDestino> destinos;
  std::vector<Equipo> equipos = estado.mios();
  for (Equipo& otro : estado.otros()) equipos.push_back(std::move(otro));
  for (const Equipo& equipo : equipos) {
    // Own teams pass whatever `permitirPedidos` says; the setting only holds back the others.
    if (!(equipo.soyMiembro || estado.permitirPedidos)) continue;
    if (!equipo.chatId && !equipo.reservado) continue;
    EquipoDestino destino;
    destino.id = equipo.id;
    destino.nombre = equipo.nombre;
    destino.color = equipo.color;
    destino.chatId = equipo.chatId;
    destino.esMio = equipo.soyMiembro;
    for (const EquipoMiembro& miembro : equipo.miembros) {
      const auto nombre = nombres.find(miembro.userId);
      // A member missing from `personas` has no name to show and is left out, so a team can be
      // offered with an empty list of people.
      if (nombre != nombres.end()) destino.personas.push_back({miembro.userId, nombre->second});
    }
    destinos.push_back(std::move(destino));
  }
  return destinos;
}

EquipoRef refDeEquipo(const Equipo& equipo) { return {equipo.id, equipo.nombre, equipo.color}; }

std::optional<EquipoRef> equipoDesdeElQuePido(const EquiposEstado& estado, const Json* chat) {
  if (chat) {
    // The team found by the chat's id takes precedence; "equipoId" is consulted only when that
    // search finds nothing.
    if (auto delChat = estado.porChat(json::optionalText(*chat, "id"))) return refDeEquipo(*delChat);
    if (auto id = json::optionalText(*chat, "equipoId"))
      if (auto porId = estado.porId(*id)) return refDeEquipo(*porId);
  }
  const std::vector<Equipo> mios = estado.mios();
  // front() on an empty vector is undefined, so having no team has to return first.
  if (mios.empty()) return std::nullopt;
  return refDeEquipo(mios.front());
}

// With destinations in chats c1 and c2 and a message from c1, the proposal is the team of c2; if
// c1 is the only one, its own team is proposed.
std::string equipoPropuesto(const std::vector<EquipoDestino>& destinos, const std::string& chatId) {
  for (const EquipoDestino& destino : destinos)
    if (destino.chatId != chatId) return destino.id;
  return destinos.empty() ? "" : destinos.front().id;
}

MensajeCitado mensajeCitado(const Json& message, const std::string& nombreDelChat) {
  return {json::flag(message, "isMe") ? "Vos" : json::text(message, "sender"), json::text(message, "text"),
          nombreDelChat, json::text(message, "time")};
}

std::string textoDeTareaAjena(const std::optional<std::string>& equipoNombre) {
  return "La tarea está en el tablero de " + equipoNombre.value_or("otro grupo") + ", y no estás en ese grupo.";
}

}  // namespace zavilo
