#pragma once
// What one optimistic action wrote into one map (a chat, a message, a task),
// key by key, with what each key held before. Undoing it puts back only the
// keys that still hold what this action wrote: a value that a realtime event
// or a later action has changed since is theirs, and stays.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// The keys an action changed in one map, and how to undo exactly that.
class CambioDeClaves {
 public:
  // Writes `valor` under `clave` (none removes the key) and remembers the
  // value it replaces. `alDeshacer`, when given, is what an undo puts back
  // instead of that old value (none: the key is removed).
  void poner(Json& mapa, const std::string& clave, std::optional<Json> valor,
             std::optional<std::optional<Json>> alDeshacer = std::nullopt);
  // Whether `mapa` still holds under `clave` what this change wrote there.
  bool sigueSiendoPropio(const Json& mapa, const std::string& clave) const;
  // Puts back every key that still holds what this change wrote; answers
  // whether any key changed.
  bool deshacer(Json& mapa) const;
  bool vacio() const { return claves_.empty(); }

  // The value under a key, or none when the key is absent.
  static std::optional<Json> valorDe(const Json& mapa, const std::string& clave);
  // Writes a value, or removes the key for none.
  static void ponerValor(Json& mapa, const std::string& clave, const std::optional<Json>& valor);

 private:
  struct Clave {
    std::string nombre;
    std::optional<Json> escrito;
    std::optional<Json> alDeshacer;
  };
  const Clave* buscar(const std::string& clave) const;

  std::vector<Clave> claves_;
};

}  // namespace zavilo
