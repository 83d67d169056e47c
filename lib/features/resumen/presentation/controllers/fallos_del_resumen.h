#pragma once
// How a failed server call reads for the overview's user.

#include <exception>
#include <string>

namespace zavilo {

// A task move or change the task's group has closed meanwhile (409).
inline constexpr const char* kTareaCerradaEnSuGrupo = "Esa tarea ya fue cerrada en su grupo: no se puede cambiar.";

// The server's own message for an `ApiException` below status 500, else
// `propio`.
std::string textoDeFalloDelServidor(const std::exception_ptr& fallo, const std::string& propio);

}  // namespace zavilo
