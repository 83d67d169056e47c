#pragma once
// The marks of tasks just moved: a move marks its task before it starts, and
// the card built for that task within a second pulses once where it lands.
// One map for the whole process; marks are taken by the card or cleared by a
// failed move, and those over a second old are pruned when a new one comes.

#include <map>
#include <optional>
#include <string>

#include "core/runtime/clock.h"

namespace zavilo {

class MarcasDeMovida {
 public:
  static constexpr std::int64_t kVigenciaMs = 1000;
  static constexpr std::int64_t kPulsoMs = 450;

  // The process's marks, on the main loop's clock.
  static MarcasDeMovida& delProceso();
  explicit MarcasDeMovida(Clock& reloj) : reloj_(&reloj) {}

  // Marks the task now, replacing an older mark; answers the mark's time.
  std::int64_t marcar(const std::string& id);
  // Removes the task's mark (and stops its pulse); answers it when there was one.
  std::optional<std::int64_t> quitar(const std::string& id);
  // Removes the task's mark; true when it was there and under a second old.
  bool tomar(const std::string& id);
  // For a card being built at `lugar` (its column): how far into its pulse
  // it is, in ms, when it should pulse. A fresh mark starts the pulse (and
  // is taken); a card rebuilt in the same place while its pulse runs goes on
  // with it.
  std::optional<std::int64_t> tomarPulso(const std::string& id, const std::string& lugar = {});
  // Tests hand in their manual clock; nullptr restores the main loop's.
  void usarReloj(Clock* reloj);
  std::size_t cantidad() const { return marcas_.size(); }

 private:
  std::optional<std::int64_t> extraer(const std::string& id);

  Clock* reloj_;
  std::map<std::string, std::int64_t> marcas_;
  struct Pulso {
    std::int64_t desde;
    std::string lugar;
  };
  std::map<std::string, Pulso> pulsos_;
};

inline std::int64_t markTaskMoved(const std::string& id) { return MarcasDeMovida::delProceso().marcar(id); }
inline std::optional<std::int64_t> clearTaskMoved(const std::string& id) {
  return MarcasDeMovida::delProceso().quitar(id);
}

}  // namespace zavilo
