/*
 * Words the outcome of failed deletions for the user and runs numbered jobs through a limited pool
 * of coroutines. The workers of a pool share one Reparto: each takes the next index until none is
 * left, and the last to end resolves the completion the caller awaits. The pool swallows what a
 * job throws, so a job whose failure should be counted has to record it itself.
 */
#include "features/workspace/presentation/controllers/acciones/borrado_en_lote.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/network/api_exception.h"
#include "core/utils/utf16.h"

namespace zavilo {

namespace {

constexpr const char* kNoSePudo = "No se pudo eliminar el mensaje";

// The shared queue of a pool: the next index and the workers still running.
struct Reparto {
  std::size_t siguiente = 0;
  std::size_t cantidad = 0;
  std::size_t activos = 0;
  std::function<Task<>(std::size_t)> trabajo;
  Completion<> fin;
};

Task<> trabajador(std::shared_ptr<Reparto> reparto) {
  while (reparto->siguiente < reparto->cantidad) {
    // The index is claimed before the job can suspend, so no other worker gets the same one. With
    // five jobs and two workers busy on 0 and 1, whichever ends first takes 2.
    const std::size_t indice = reparto->siguiente++;
    try {
      co_await reparto->trabajo(indice);
    } catch (...) {
      // One failed job leaves the rest of the queue to run.
    }
  }
  if (--reparto->activos == 0) reparto->fin.resolve();
}

}  // namespace

std::string motivoDeBorradoFallido(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& api) {
    if (!api.statusCode) return "Sin conexión: el mensaje no se eliminó";
    if (*api.statusCode == 404) return "Ese mensaje ya no existe";
    if (*api.statusCode == 403) {
      std::string_view mensaje = trim(api.message);
      return mensaje.empty() ? std::string("No tenés permiso para eliminar ese mensaje") : std::string(mensaje);
    }
  } catch (...) {
  }
  return kNoSePudo;
}

std::optional<std::string> ResultadoDeBorrado::aviso() const {
  if (fallidos == 0) return std::nullopt;
  // A single message needs no count. With total 5, fallidos 2 and a motivo, the text is "No se
  // pudieron eliminar 2 de los 5 mensajes. " and then the motivo.
  if (total == 1) return motivo.value_or(kNoSePudo);
  std::string texto = fallidos == 1 ? "No se pudo eliminar 1 de los " + std::to_string(total) + " mensajes"
                                    : "No se pudieron eliminar " + std::to_string(fallidos) + " de los " +
                                          std::to_string(total) + " mensajes";
  if (motivo) texto += ". " + *motivo;
  return texto;
}

Task<> enParalelo(std::size_t cantidad, std::size_t maximo, std::function<Task<>(std::size_t)> trabajo) {
  const std::size_t trabajadores = std::min(cantidad, maximo);
  // Without workers nobody would resolve fin, and the wait below would never end.
  if (trabajadores == 0) co_return;
  auto reparto = std::make_shared<Reparto>();
  reparto->cantidad = cantidad;
  // Set in full before the first spawn, so a worker that ends early cannot bring the count to zero
  // while others are yet to start.
  reparto->activos = trabajadores;
  reparto->trabajo = std::move(trabajo);
  for (std::size_t i = 0; i < trabajadores; ++i) spawn(trabajador(reparto), "[borrar] ");
  co_await reparto->fin.task();
}

}  // namespace zavilo
