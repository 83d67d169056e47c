#pragma once
// How the controller reads the error of a failed server call: the text for a
// debug line, the text a failed action shows, and the status of a refusal.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace zavilo {

// The error as a debug line shows it (an `ApiException` with its status).
std::string textoDelError(const std::exception_ptr& error);
// What a failed action shows: the `ApiException`'s message, else `fijo`.
std::string textoParaMostrar(const std::exception_ptr& error, std::string_view fijo);
// What a failed action that the user can simply try again shows: the
// server's message when it answered with a status and a message that is not
// blank, else `base` followed by ". Revisá la conexión y probá de nuevo.".
std::string motivoConReintento(const std::exception_ptr& error, std::string_view base);
// The status code of an `ApiException`, when the error is one and has it.
std::optional<int> estadoDelError(const std::exception_ptr& error);

}  // namespace zavilo
