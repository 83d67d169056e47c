#pragma once
// A task requested from another team out of a message: the message map lists
// these under "tareasCreadas", and the chat shows a one-line summary of each
// under the message.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// One task requested from another team.
struct TareaCreada {
  std::string id;
  std::string titulo;
  std::string chatId;  // the chat that holds the task
  std::optional<std::string> columna;  // the shown name of its column, while open
  std::optional<std::string> equipoNombre;
  std::optional<std::string> equipoColor;
  std::string estado = "pending";  // a state's wire code
  std::string vence;  // the due date as the server writes it

  // Tolerant of every key but "columna": nothing when that column's state,
  // board name or board chat id is present and not a text.
  static std::optional<TareaCreada> fromJson(const Json& map);
  // The requested tasks of a message map: the entries of "tareasCreadas"
  // that are maps with a non-null "id" and can be read, in order.
  static std::vector<TareaCreada> deMensaje(const Json& message);

  // The label of the state ("Activa" for a code no state has).
  std::string estadoTexto() const;
  // "Tarea para <team> · <state>[ / <column>][ · <due>]".
  std::string texto() const;
};

}  // namespace zavilo
