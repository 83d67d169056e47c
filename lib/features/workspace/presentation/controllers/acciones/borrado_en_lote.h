#pragma once
// Deleting several messages at once: how a failed deletion is explained,
// what the user is told about a batch, and the pool that keeps a bounded
// number of requests in flight.

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "core/runtime/task.h"

namespace zavilo {

// The text of a failed deletion: "Ese mensaje ya no existe" (404), the
// server's message of a 403 trimmed (else "No tenés permiso para eliminar
// ese mensaje"), "Sin conexión: el mensaje no se eliminó" without an
// answer, else "No se pudo eliminar el mensaje".
std::string motivoDeBorradoFallido(const std::exception_ptr& error);

// The outcome of deleting the selected messages.
struct ResultadoDeBorrado {
  int total = 0;      // selected, unsent copies included
  int fallidos = 0;   // refused, a message already gone aside
  std::optional<std::string> motivo;  // the first refusal's text

  // None when nothing failed; the reason alone for a single message; else
  // how many of how many failed, followed by ". " and the reason.
  std::optional<std::string> aviso() const;
};

// Runs `trabajo` for every index below `cantidad`, in order of index, with
// at most `maximo` of them in flight; ends when all have ended. A failure
// of one does not stop the others.
Task<> enParalelo(std::size_t cantidad, std::size_t maximo, std::function<Task<>(std::size_t)> trabajo);

}  // namespace zavilo
