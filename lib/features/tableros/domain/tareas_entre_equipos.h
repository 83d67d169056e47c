#pragma once
// Asking another team for a task, without widgets: which teams are offered
// and in which order, with the people of each that the user knows; the team
// the request is made on behalf of; the team proposed for a message; the
// message quoted; and what tells the user a created task lies outside their
// groups.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/tareas/domain/hito_para_equipo.h"
#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/equipos.h"

namespace zavilo {

// My teams first, then the others, each in the state's order; a team of
// another is offered only while requests between teams are allowed, and
// only a team with a chat or a reserved one. Each keeps, in member order,
// the members found among `personas` (a later entry of an id wins).
std::vector<EquipoDestino> equiposDestino(const EquiposEstado& estado, const std::vector<AvailabilityPerson>& personas);

// The team a request is made on behalf of: the chat's team, else the team
// of its "equipoId", else my first team; none without one.
std::optional<EquipoRef> equipoDesdeElQuePido(const EquiposEstado& estado, const Json* chat = nullptr);
EquipoRef refDeEquipo(const Equipo& equipo);

// The destination proposed for a message of chat `chatId`: the first whose
// chat is another; the first when every one is this chat's. "" for none.
std::string equipoPropuesto(const std::vector<EquipoDestino>& destinos, const std::string& chatId);

// The message as the sheet quotes it ("Vos" for the user's own).
MensajeCitado mensajeCitado(const Json& message, const std::string& nombreDelChat);

// "La tarea está en el tablero de <team or "otro grupo">, y no estás en ese grupo."
std::string textoDeTareaAjena(const std::optional<std::string>& equipoNombre);

}  // namespace zavilo
