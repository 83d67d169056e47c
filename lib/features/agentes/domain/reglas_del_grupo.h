#pragma once
// What the group information panel decides without GTK: which controls the
// user's rights show, the options of a member's row, and the open-task
// texts of the tasks box. Rights come from the controller, which denies
// them all while the user's own id is unknown.

#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/member.h"

namespace zavilo::agentes {

// The user's rights in the active group.
struct DerechosEnElGrupo {
  bool conocido = false;  // the user's own id is known
  bool admin = false;     // isActiveChatAdmin
  bool gestiona = false;  // canManageActiveChat
  bool elimina = false;   // puedoEliminarGrupo
};

// One member's row as the user may act on it.
struct OpcionesDeMiembro {
  bool propia = false;  // the user's own row: no options, no tap
  std::optional<std::string> admin;  // "Hacer admin" or "Quitar admin"
  bool quitar = false;               // "Quitar del grupo de trabajo"
};

// `protegido`: the member is responsable or the group's owner. Without a
// known own id no row is the user's and, the rights being closed, none has
// options.
OpcionesDeMiembro opcionesDeMiembro(const DerechosEnElGrupo& derechos, const Member& miembro, bool protegido,
                                    const std::optional<std::string>& miId);

// "Sin tareas abiertas", "1 abierta", "5 abiertas" (the tasks row).
std::string abiertasDeTareas(std::size_t abiertas);
// "Sin tareas abiertas", "1 tarea abierta", "5 tareas abiertas" (the board row).
std::string abiertasDelTablero(std::size_t abiertas);
// "3 MIEMBROS".
std::string encabezadoDeMiembros(std::size_t cantidad);

// The name a rename dialog's answer gives: trimmed, none when blank.
std::optional<std::string> nombreNuevo(const std::optional<std::string>& escrito);

// A search is sent for 2 characters or more once trimmed; the text goes as typed.
bool buscaUsuarios(std::string_view texto);

}  // namespace zavilo::agentes
