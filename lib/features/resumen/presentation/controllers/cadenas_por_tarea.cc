/*
 * Builds each task's queue out of linked completions. Entering a task stores the newcomer's
 * completion as the latest and hands it the one stored before, which its call then awaits. While
 * the owner lives, each turn has to reach terminar, or the next change of that task waits forever.
 */
#include "features/resumen/presentation/controllers/cadenas_por_tarea.h"

namespace zavilo {

CadenasPorTarea::Turno CadenasPorTarea::entrar(const std::string& tareaId) {
  Turno turno{tareaId, ++siguiente_, Completion<>(), std::nullopt};
  auto previa = ultimas_.find(tareaId);
  if (previa != ultimas_.end()) {
    turno.anterior = previa->second.fin;
    previa->second = Ultima{turno.numero, turno.fin};
  } else {
    ultimas_.emplace(tareaId, Ultima{turno.numero, turno.fin});
  }
  return turno;
}

Task<std::exception_ptr> CadenasPorTarea::llamarEnSuTurno(Turno turno, AliveToken vivo,
                                                         std::function<Task<>()> llamada) {
  std::exception_ptr fallo;
  try {
    if (turno.anterior) co_await turno.anterior->task();
    if (vivo) co_await llamada();
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) turno.fin.resolve();
  co_return fallo;
}

void CadenasPorTarea::terminar(const Turno& turno) {
  auto ultima = ultimas_.find(turno.tareaId);
  // A later change may be the latest by now: with turns 4 and 5 queued, ending 4 keeps the entry,
  // which belongs to 5.
  if (ultima != ultimas_.end() && ultima->second.numero == turno.numero) ultimas_.erase(ultima);
  turno.fin.resolve();
}

}  // namespace zavilo
