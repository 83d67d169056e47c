#include "features/workspace/presentation/feed/indice_de_mensajes.h"

#include <algorithm>

namespace zavilo::feed {
namespace {

std::optional<std::string> idDe(const Json& mensaje) {
  const Json* valor = mensaje.is_object() ? json::find(mensaje, "id") : nullptr;
  if (!valor || !valor->is_string()) return std::nullopt;
  return valor->get_ref<const std::string&>();
}

}  // namespace

IndiceDeMensajes::IndiceDeMensajes(const Json& mensajes, std::uint64_t version) : version_(version) {
  if (!mensajes.is_array()) return;
  entradas_.reserve(mensajes.size());
  for (const Json& mensaje : mensajes) ids_.push_back(idDe(mensaje));
  for (std::size_t p = 0; p < ids_.size(); ++p) agregar(p);
}

IndiceDeMensajes::Entrada* IndiceDeMensajes::entradaDe(std::string_view id) {
  auto it = entradas_.find(std::string(id));
  return it == entradas_.end() ? nullptr : &it->second;
}

const IndiceDeMensajes::Entrada* IndiceDeMensajes::entradaDe(std::string_view id) const {
  return const_cast<IndiceDeMensajes&>(*this).entradaDe(id);
}

void IndiceDeMensajes::agregar(std::size_t posicion) {
  const auto& id = ids_[posicion];
  if (!id || id->empty()) return;
  auto [it, nueva] = entradas_.try_emplace(*id);
  Entrada& entrada = it->second;
  if (entrada.veces == 1) --unicos_;
  if (++entrada.veces == 1) {
    ++unicos_;
    entrada.lugar = static_cast<std::int64_t>(posicion) - origen_;
  }
}

void IndiceDeMensajes::quitar(const std::string& id) {
  if (id.empty()) return;
  auto it = entradas_.find(id);
  if (it == entradas_.end()) return;
  Entrada& entrada = it->second;
  if (entrada.veces == 1) --unicos_;
  if (--entrada.veces == 0) {
    entradas_.erase(it);
    return;
  }
  if (entrada.veces > 1) return;
  // The id's one message left is found by looking: ids are seldom repeated.
  ++unicos_;
  const auto queda = std::find(ids_.begin(), ids_.end(), id);
  entrada.lugar = static_cast<std::int64_t>(queda - ids_.begin()) - origen_;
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
      for (std::size_t p = n; p < lista.size(); ++p) {
        ids_.push_back(idDe(lista[p]));
        agregar(p);
      }
      break;
    case CambioDeMensajes::alPrincipio:
      if (lista.size() != n + nueva.cantidad) return false;
      // Positions kept move by the count, which `origen_` takes for all of them.
      origen_ += static_cast<std::int64_t>(nueva.cantidad);
      for (std::size_t k = nueva.cantidad; k-- > 0;) ids_.push_front(idDe(lista[k]));
      for (std::size_t p = 0; p < nueva.cantidad; ++p) agregar(p);
      break;
    case CambioDeMensajes::reemplazo: {
      if (nueva.posicion >= n || lista.size() != n) return false;
      const std::size_t p = nueva.posicion;
      auto antes = std::exchange(ids_[p], idDe(lista[p]));
      if (antes) quitar(*antes);
      agregar(p);
      break;
    }
    case CambioDeMensajes::quitado: {
      if (nueva.posicion >= n || lista.size() + 1 != n) return false;
      const std::size_t p = nueva.posicion;
      auto antes = std::move(ids_[p]);
      ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(p));
      // Every id after it moves up one place.
      for (auto& [id, entrada] : entradas_) {
        if (entrada.veces == 1 && entrada.lugar + origen_ > static_cast<std::int64_t>(p)) --entrada.lugar;
      }
      if (antes) quitar(*antes);
      break;
    }
  }
  version_ = nueva.version;
  return true;
}

const std::string* IndiceDeMensajes::claveEn(std::size_t posicion) const {
  if (posicion >= ids_.size()) return nullptr;
  const auto& id = ids_[posicion];
  if (!id || id->empty()) return nullptr;
  const Entrada* entrada = entradaDe(*id);
  return entrada && entrada->veces == 1 ? &*id : nullptr;
}

std::optional<std::size_t> IndiceDeMensajes::posicionDe(std::string_view id) const {
  if (id.empty()) return std::nullopt;
  const Entrada* entrada = entradaDe(id);
  if (!entrada || entrada->veces != 1) return std::nullopt;
  return static_cast<std::size_t>(entrada->lugar + origen_);
}

std::vector<std::string> IndiceDeMensajes::ids() const {
  std::vector<std::string> todos;
  todos.reserve(ids_.size());
  for (const auto& id : ids_) {
    if (id) todos.push_back(*id);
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
