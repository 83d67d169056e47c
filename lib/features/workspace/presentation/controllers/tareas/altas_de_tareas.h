#pragma once
// The state of task creation: the keys of the creations in flight, which
// keep a double submit from creating the same task twice, and the counter
// of the local ids the demo workspace gives new tasks and subtasks.

#include <cstdint>
#include <set>
#include <string>

namespace zavilo {

// Creations in flight and local ids of new tasks.
class AltasDeTareas {
 public:
  // "<chat id>/<message id>", or "<chat id>/<trimmed title>" without one.
  static std::string claveDe(const std::string& chatId, const std::string& messageIdOTitulo);
  // False when a creation with that key is already in flight.
  bool reservar(const std::string& clave) { return enCurso_.insert(clave).second; }
  void soltar(const std::string& clave) { enCurso_.erase(clave); }
  bool enCurso(const std::string& clave) const { return enCurso_.contains(clave); }

  // "ms_<µs>_<n>" and "sub_<µs>_<n>", one counter for both.
  std::string idDeTarea(std::int64_t microsegundos) { return nuevoId("ms_", microsegundos); }
  std::string idDeSubtarea(std::int64_t microsegundos) { return nuevoId("sub_", microsegundos); }

 private:
  std::string nuevoId(const char* prefijo, std::int64_t microsegundos) {
    return prefijo + std::to_string(microsegundos) + "_" + std::to_string(contador_++);
  }

  std::set<std::string> enCurso_;
  std::int64_t contador_ = 0;
};

}  // namespace zavilo
