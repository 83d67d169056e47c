#pragma once
// The phone's group boards' rules on task maps, without GTK: the two ids a
// task is known by, and the classic board as the per-state pager's states
// (each state's own column, then the label columns holding open tasks of
// that state; states never split).

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "core/utils/zavilo_colors.h"
#include "features/tableros/domain/navegacion_por_estado.h"

namespace zavilo {

// The pager's id of a group task: its "id" text, else its "title" text.
std::string idDeTareaEnNavegador(const Json& tarea);
// The id a move, the detail and the chooser need: a non-empty "id" text.
std::optional<std::string> idMovibleDeTarea(const Json& tarea);

// The classic board of the chat map as three states for the pager; label
// columns are named as the board names them (`colores` gives their look).
std::vector<EstadoNav<Json>> estadosDelTableroClasico(const Json& chat, const ZaviloColors& colores);

}  // namespace zavilo
