/*
 * Applies writes to a JSON map while keeping, for each key, the value written and the value an
 * undo restores. The undo compares the map with what was written and touches only keys that still
 * match. The record holds no reference to the map, so the caller has to pass the same one to every
 * call.
 */
#include "features/workspace/presentation/controllers/acciones/cambio_de_claves.h"

#include <utility>

namespace zavilo {

namespace {

bool mismoValor(const std::optional<Json>& a, const std::optional<Json>& b) {
  // An absent key equals only another absent key; it differs from a key that holds a JSON null.
  if (!a || !b) return !a && !b;
  return json::deepEqual(*a, *b);
}

}  // namespace

std::optional<Json> CambioDeClaves::valorDe(const Json& mapa, const std::string& clave) {
  const Json* valor = json::find(mapa, clave);
  return valor ? std::optional<Json>(*valor) : std::nullopt;
}

void CambioDeClaves::ponerValor(Json& mapa, const std::string& clave, const std::optional<Json>& valor) {
  if (valor) {
    mapa[clave] = *valor;
  } else if (mapa.is_object()) {
    mapa.erase(clave);
  }
}

void CambioDeClaves::poner(Json& mapa, const std::string& clave, std::optional<Json> valor,
                           std::optional<std::optional<Json>> alDeshacer) {
  // Read before the write below, which would otherwise replace the value to remember.
  std::optional<Json> antes = valorDe(mapa, clave);
  ponerValor(mapa, clave, valor);
  for (Clave& previa : claves_) {
    // A key written twice undoes to what it held before the first write.
    if (previa.nombre != clave) continue;
    previa.escrito = std::move(valor);
    // Without a new alDeshacer the first one stays: a key holding 1, written as 2 and then as 3,
    // goes back to 1.
    if (alDeshacer) previa.alDeshacer = std::move(*alDeshacer);
    return;
  }
  claves_.push_back({clave, std::move(valor), alDeshacer ? std::move(*alDeshacer) : std::move(antes)});
}

const CambioDeClaves::Clave* CambioDeClaves::buscar(const std::string& clave) const {
  for (const Clave& escrita : claves_) {
    if (escrita.nombre == clave) return &escrita;
  }
  return nullptr;
}

bool CambioDeClaves::sigueSiendoPropio(const Json& mapa, const std::string& clave) const {
  const Clave* escrita = buscar(clave);
  return escrita && mismoValor(valorDe(mapa, clave), escrita->escrito);
}

bool CambioDeClaves::deshacer(Json& mapa) const {
  bool cambio = false;
  for (const Clave& clave : claves_) {
    if (!mismoValor(valorDe(mapa, clave.nombre), clave.escrito)) continue;
    // When the written and the restored value are equal, nothing would change, so this key must
    // not make the answer true.
    if (mismoValor(clave.escrito, clave.alDeshacer)) continue;
    ponerValor(mapa, clave.nombre, clave.alDeshacer);
    cambio = true;
  }
  return cambio;
}

}  // namespace zavilo
