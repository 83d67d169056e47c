#include "features/workspace/presentation/feed/indice_de_mensajes.h"

#include <algorithm>

namespace zavilo::feed {
namespace {

const std::string* idDe(const Json& mensaje) {
  const Json* valor = mensaje.is_object() ? json::find(mensaje, "id") : nullptr;
  return valor && valor->is_string() ? &valor->get_ref<const std::string&>() : nullptr;
}

}  // namespace

IndiceDeMensajes::IndiceDeMensajes(const Json& mensajes, std::uint64_t version) : version_(version) {
  if (!mensajes.is_array()) return;
  entradas_.reserve(mensajes.size());
  ids_.resize(mensajes.size(), nullptr);
  for (std::size_t p = 0; p < mensajes.size(); ++p) agregar(p, idDe(mensajes[p]));
}

void IndiceDeMensajes::agregar(std::size_t posicion, const std::string* texto) {
  if (!texto) {
    ids_[posicion] = nullptr;
    return;
  }
  Id& id = *entradas_.try_emplace(*texto).first;
  ids_[posicion] = &id;
  if (esClave(id)) --unicos_;
  if (++id.second.veces == 1) id.second.lugar = static_cast<std::int64_t>(posicion) - origen_;
  if (esClave(id)) ++unicos_;
}

void IndiceDeMensajes::quitar(Id* id) {
  if (!id) return;
  if (esClave(*id)) --unicos_;
  if (--id->second.veces == 0) {
    entradas_.erase(entradas_.find(id->first));
    return;
  }
  if (id->second.veces > 1) return;
  // The id's one message left is found by looking: ids are seldom repeated.
  const auto queda = std::find(ids_.begin(), ids_.end(), id);
  id->second.lugar = static_cast<std::int64_t>(queda - ids_.begin()) - origen_;
  if (esClave(*id)) ++unicos_;
}

bool IndiceDeMensajes::seguir(const VersionDeMensajes& nueva) {
  if (nueva.anterior == 0 || nueva.anterior != version_) return false;
  const Json& lista = nueva.mensajes;
  const std::size_t n = ids_.size();
  switch (nueva.cambio) {
    case CambioDeMensajes::otro:
      return false;
    case CambioDeMensajes::alFinal:
      if (nueva.posicion != n || lista.size() != n + nueva.cantidad) return false;
      ids_.resize(lista.size(), nullptr);
      for (std::size_t p = n; p < lista.size(); ++p) agregar(p, idDe(lista[p]));
      break;
    case CambioDeMensajes::alPrincipio:
      if (lista.size() != n + nueva.cantidad) return false;
      // Positions kept move by the count, which `origen_` takes for all of them.
      origen_ += static_cast<std::int64_t>(nueva.cantidad);
      ids_.insert(ids_.begin(), nueva.cantidad, nullptr);
      for (std::size_t p = 0; p < nueva.cantidad; ++p) agregar(p, idDe(lista[p]));
      break;
    case CambioDeMensajes::reemplazo: {
      if (nueva.posicion >= n || lista.size() != n) return false;
      const std::size_t p = nueva.posicion;
      Id* antes = ids_[p];
      agregar(p, idDe(lista[p]));
      quitar(antes);
      break;
    }
    case CambioDeMensajes::quitado: {
      if (nueva.posicion >= n || lista.size() + 1 != n) return false;
      const std::size_t p = nueva.posicion;
      Id* antes = ids_[p];
      ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(p));
      // Every id after it moves up one place.
      for (auto& [id, entrada] : entradas_) {
        if (entrada.veces == 1 && entrada.lugar + origen_ > static_cast<std::int64_t>(p)) --entrada.lugar;
      }
      quitar(antes);
      break;
    }
  }
  version_ = nueva.version;
  return true;
}

const std::string* IndiceDeMensajes::claveEn(std::size_t posicion) const {
  const Id* id = posicion < ids_.size() ? ids_[posicion] : nullptr;
  return id && esClave(*id) ? &id->first : nullptr;
}

std::optional<std::size_t> IndiceDeMensajes::posicionDe(std::string_view texto) const {
  if (texto.empty()) return std::nullopt;
  const auto it = entradas_.find(std::string(texto));
  if (it == entradas_.end() || !esClave(*it)) return std::nullopt;
  return static_cast<std::size_t>(it->second.lugar + origen_);
}

std::vector<std::string> IndiceDeMensajes::ids() const {
  std::vector<std::string> todos;
  todos.reserve(ids_.size());
  for (const Id* id : ids_) {
    if (id) todos.push_back(id->first);
  }
  return todos;
}

std::shared_ptr<const IndiceDeMensajes> IndicesDeMensajes::para(const VersionDeMensajes& lista) {
  auto tomar = [&](auto it) {
    auto indice = std::move(*it);
    guardados_.erase(it);
    return indice;
  };
  std::shared_ptr<IndiceDeMensajes> indice;
  const auto mismo = std::find_if(guardados_.begin(), guardados_.end(),
                                  [&](const auto& i) { return i->version() == lista.version; });
  if (mismo != guardados_.end()) {
    indice = tomar(mismo);
  } else {
    // An index still read by an earlier build is never changed under it.
    const auto previo = std::find_if(guardados_.begin(), guardados_.end(), [&](const auto& i) {
      return lista.anterior != 0 && i->version() == lista.anterior && i.use_count() == 1;
    });
    if (previo != guardados_.end() && (*previo)->seguir(lista)) indice = tomar(previo);
  }
  if (!indice) indice = std::make_shared<IndiceDeMensajes>(lista.mensajes, lista.version);
  guardados_.push_front(indice);
  if (guardados_.size() > capacidad_) guardados_.pop_back();
  return indice;
}

}  // namespace zavilo::feed
