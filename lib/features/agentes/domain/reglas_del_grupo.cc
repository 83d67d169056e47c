/*
 * Pure functions that turn rights, counts and typed text into what the group panel shows or
 * accepts, keeping no state between calls.
 */
#include "features/agentes/domain/reglas_del_grupo.h"

#include "core/utils/utf16.h"

namespace zavilo::agentes {

OpcionesDeMiembro opcionesDeMiembro(const DerechosEnElGrupo& derechos, const Member& miembro, bool protegido,
                                    const std::optional<std::string>& miId) {
  OpcionesDeMiembro opciones;
  opciones.propia = miId && !miId->empty() && miembro.id == *miId;
  // Returns with both options unset, so the steps below deal only with another member's row and
  // known rights.
  if (opciones.propia || !derechos.conocido) return opciones;
  // Protection only blocks taking admin away: a protected member who isn't admin still gets "Hacer
  // admin".
  if (derechos.admin && !(protegido && miembro.isAdmin))
    opciones.admin = miembro.isAdmin ? "Quitar admin" : "Hacer admin";
  opciones.quitar = derechos.gestiona && !protegido;
  return opciones;
}

std::string abiertasDeTareas(std::size_t abiertas) {
  if (abiertas == 0) return "Sin tareas abiertas";
  return abiertas == 1 ? "1 abierta" : std::to_string(abiertas) + " abiertas";
}

std::string abiertasDelTablero(std::size_t abiertas) {
  if (abiertas == 0) return "Sin tareas abiertas";
  return abiertas == 1 ? "1 tarea abierta" : std::to_string(abiertas) + " tareas abiertas";
}

std::string encabezadoDeMiembros(std::size_t cantidad) { return std::to_string(cantidad) + " MIEMBROS"; }

std::optional<std::string> nombreNuevo(const std::optional<std::string>& escrito) {
  if (!escrito) return std::nullopt;
  // A view of the caller's text, copied into a new string on return.
  const std::string_view limpio = trim(*escrito);
  if (limpio.empty()) return std::nullopt;
  return std::string(limpio);
}

// Outer blanks don't count: " a " trims to one character and isn't searched.
bool buscaUsuarios(std::string_view texto) { return utf16::length(trim(texto)) >= 2; }

}  // namespace zavilo::agentes
