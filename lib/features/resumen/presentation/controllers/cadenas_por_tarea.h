#pragma once
// Queues the changes of one task behind each other: a change takes its turn,
// waits for the turn before it, and ends its own so the next may start.
// Changes of different tasks never wait for each other.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"

namespace zavilo {

class CadenasPorTarea {
 public:
  // One change's place in its task's queue.
  struct Turno {
    std::string tareaId;
    std::uint64_t numero = 0;
    Completion<> fin;                     // ended by `terminar`
    std::optional<Completion<>> anterior;  // the change it waits for
  };

  // Takes the last place in the task's queue.
  Turno entrar(const std::string& tareaId);
  // Makes the call once the change before this one has ended, and answers
  // its failure, or none. When the owner is gone by then (`vivo` false, on
  // the way in or out), the turn is let go at once so the next change can
  // find that out too, and the owner must not be touched.
  static Task<std::exception_ptr> llamarEnSuTurno(Turno turno, AliveToken vivo, std::function<Task<>()> llamada);
  // Ends the change: the task leaves the map when this was its last change,
  // and the next change may start.
  void terminar(const Turno& turno);

  // Some change of the task is queued or running.
  bool ocupada(const std::string& tareaId) const { return ultimas_.contains(tareaId); }

 private:
  struct Ultima {
    std::uint64_t numero;
    Completion<> fin;
  };
  std::map<std::string, Ultima> ultimas_;
  std::uint64_t siguiente_ = 0;
};

}  // namespace zavilo
