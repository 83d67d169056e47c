/*
 * Answers where a message sits in a chat's list, and spares the walk when its id is not there.
 * Each lookup in buscar goes through leida, which reuses the stored hashes while the array's
 * address and length match and otherwise reads the list again. After inserting a message the
 * caller runs anotar with the changed list, which keeps the stored hashes usable for the next
 * lookup.
 */
#include "features/workspace/presentation/controllers/ids_del_turno.h"

#include <algorithm>
#include <functional>

#include "features/workspace/presentation/controllers/historial_de_mensajes.h"

namespace zavilo {

namespace {

// Needs an array; the public methods check that before coming here.
const Json* valoresDe(const Json& mensajes) { return mensajes.get_ref<const Json::array_t&>().data(); }

}  // namespace

std::optional<std::size_t> posicionDeId(const Json& mensajes, const std::string& id) {
  if (!mensajes.is_array()) return std::nullopt;
  for (std::size_t i = 0; i < mensajes.size(); ++i) {
    const std::string* suyo = idEnSuLugar(mensajes[i]);
    if (suyo && *suyo == id) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> IdsDelTurno::buscar(const std::string& chatId, const Json& mensajes,
                                                const std::string& id) {
  if (!mensajes.is_array()) return std::nullopt;
  const std::vector<std::size_t>& ids = leida(chatId, mensajes).ids;
  // Two ids with one hash cost only a walk, because posicionDeId compares the texts.
  if (std::find(ids.begin(), ids.end(), std::hash<std::string>{}(id)) == ids.end()) return std::nullopt;
  // Held: where, the list says (a message that went out of it leaves its
  // id behind, and is not found).
  return posicionDeId(mensajes, id);
}

void IdsDelTurno::anotar(const std::string& chatId, const Json& mensajes, const std::string& id) {
  auto lista = listas_.find(chatId);
  // A list not read yet needs no note: its first reading will include this message.
  if (lista == listas_.end() || !mensajes.is_array()) return;
  // The insertion may have moved the storage and has changed the length; without these two updates
  // the next lookup would read everything again.
  lista->second.valores = valoresDe(mensajes);
  lista->second.cuantos = mensajes.size();
  lista->second.ids.push_back(std::hash<std::string>{}(id));
}

void IdsDelTurno::olvidar() {
  listas_.clear();
  fin_.cancelar();
}

IdsDelTurno::Lista& IdsDelTurno::leida(const std::string& chatId, const Json& mensajes) {
  Lista& lista = listas_[chatId];
  // An empty array may have a null address, just like a new entry, so null never counts as already
  // read.
  if (lista.valores == valoresDe(mensajes) && lista.cuantos == mensajes.size() && lista.valores) return lista;
  lista.valores = valoresDe(mensajes);
  lista.cuantos = mensajes.size();
  lista.ids.clear();
  lista.ids.reserve(mensajes.size() + 16);
  for (const Json& mensaje : mensajes) {
    if (const std::string* id = idEnSuLugar(mensaje)) lista.ids.push_back(std::hash<std::string>{}(*id));
  }
  // Every reading asks for the clearing at the end of the turn, so no stored list outlives it.
  fin_.pedir();
  return lista;
}

}  // namespace zavilo
