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

Task<> CadenasPorTarea::esperarTurno(Turno turno) {
  if (turno.anterior) co_await turno.anterior->task();
}

void CadenasPorTarea::terminar(const Turno& turno) {
  auto ultima = ultimas_.find(turno.tareaId);
  if (ultima != ultimas_.end() && ultima->second.numero == turno.numero) ultimas_.erase(ultima);
  turno.fin.resolve();
}

}  // namespace zavilo
