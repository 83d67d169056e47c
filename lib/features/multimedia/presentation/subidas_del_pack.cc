/*
 * Remembers one address per name and hands it back only if the caller's check accepts it.
 */
#include "features/multimedia/presentation/subidas_del_pack.h"

namespace zavilo {

std::optional<std::string> SubidasDelPack::direccion(const std::string& nombre,
                                                     const EnLaColeccion& enLaColeccion) const {
  auto it = direcciones_.find(nombre);
  // An empty check counts as a refusal. A refused address stays stored until recordar overwrites
  // it.
  if (it == direcciones_.end() || !enLaColeccion || !enLaColeccion(it->second)) return std::nullopt;
  return it->second;
}

void SubidasDelPack::recordar(const std::string& nombre, std::string url) { direcciones_[nombre] = std::move(url); }

SubidasDelPack& SubidasDelPack::compartidas() {
  static SubidasDelPack subidas;
  return subidas;
}

}  // namespace zavilo
