#include "features/workspace/presentation/controllers/mensajes_compartidos.h"

#include <algorithm>
#include <atomic>

namespace zavilo {
namespace {

std::uint64_t siguienteVersion() {
  static std::atomic<std::uint64_t> ultima{0};
  return ++ultima;
}

// A version is a copy of the chat's list, so a message that did not change
// is the same map key for key, in the same order: comparing in order is
// enough, and costs less than comparing keys in any order. A message that
// only reordered its keys (or holds a NaN) counts as changed, which only
// costs a version.
bool mismo(const Json& a, const Json& b) { return a == b; }

// How `nuevos` differs from `viejos`, found from the messages both ends
// share; none when they are equal.
std::optional<std::pair<CambioDeMensajes, std::size_t>> diferencia(const Json& viejos, const Json& nuevos,
                                                                   std::size_t& cantidad) {
  const std::size_t m = viejos.size(), n = nuevos.size();
  const std::size_t menor = std::min(m, n);
  std::size_t comun = 0;
  while (comun < menor && mismo(viejos[comun], nuevos[comun])) ++comun;
  if (comun == m && m == n) return std::nullopt;
  std::size_t alFinal = 0;
  while (alFinal < menor - comun && mismo(viejos[m - 1 - alFinal], nuevos[n - 1 - alFinal])) ++alFinal;
  if (n > m && comun + alFinal == m) {
    cantidad = n - m;
    if (comun == m) return std::pair(CambioDeMensajes::alFinal, m);
    if (comun == 0) return std::pair(CambioDeMensajes::alPrincipio, std::size_t{0});
  }
  if (n + 1 == m && comun + alFinal == n) {
    cantidad = 1;
    return std::pair(CambioDeMensajes::quitado, comun);
  }
  if (n == m && comun + alFinal + 1 == m) {
    cantidad = 1;
    return std::pair(CambioDeMensajes::reemplazo, comun);
  }
  cantidad = 0;
  return std::pair(CambioDeMensajes::otro, std::size_t{0});
}

}  // namespace

std::shared_ptr<const VersionDeMensajes> VersionDeMensajes::suelta(Json mensajes) {
  auto version = std::make_shared<VersionDeMensajes>();
  if (mensajes.is_array()) version->mensajes = std::move(mensajes);
  version->version = siguienteVersion();
  return version;
}

MensajesDeChat MensajesCompartidos::de(const Json& chat) {
  const std::string id = json::text(chat, "id");
  const Json& actuales = json::list(chat, "messages");
  auto guardada = std::find_if(guardadas_.begin(), guardadas_.end(), [&](const auto& par) { return par.first == id; });
  MensajesDeChat anterior;
  if (guardada != guardadas_.end()) {
    anterior = std::move(guardada->second);
    guardadas_.erase(guardada);
  }
  std::size_t cantidad = 0;
  const auto cambio = anterior ? diferencia(anterior->mensajes, actuales, cantidad)
                               : std::optional(std::pair(CambioDeMensajes::otro, std::size_t{0}));
  MensajesDeChat vigente = anterior;
  if (cambio) {
    auto nueva = std::make_shared<VersionDeMensajes>();
    nueva->mensajes = actuales;
    nueva->version = siguienteVersion();
    nueva->anterior = anterior ? anterior->version : 0;
    nueva->cambio = cambio->first;
    nueva->posicion = cambio->second;
    nueva->cantidad = cantidad;
    vigente = std::move(nueva);
  }
  guardadas_.emplace_front(id, vigente);
  if (guardadas_.size() > capacidad_) guardadas_.pop_back();
  return vigente;
}

}  // namespace zavilo
