/*
 * Holds the selection twice: a vector keeps the order of marking and a set answers lookups. Every
 * change updates both before listeners are told, so they see the same ids in each. Pruning goes
 * through the same filter as any other bulk removal, while reading the selected messages walks the
 * given list and so follows its order.
 */
#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"

#include <algorithm>
#include <unordered_map>

namespace zavilo {

bool mensajeSeleccionable(const Json& message) {
  const Json* id = json::find(message, "id");
  if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) return false;
  const Json* type = json::find(message, "type");
  // A missing or non-text type does not prevent selection; only the exact text "system" does.
  return !(type && type->is_string() && type->get_ref<const std::string&>() == "system");
}

void SeleccionDeMensajes::avisar() {
  if (!cerrada_) notifyListeners();
}

bool SeleccionDeMensajes::sumar(const std::string& id) {
  // The set decides, so a repeated id never enters the vector twice.
  if (!presentes_.insert(id).second) return false;
  ids_.push_back(id);
  return true;
}

void SeleccionDeMensajes::alternar(const std::string& id) {
  if (presentes_.erase(id) > 0) {
    std::erase(ids_, id);
  } else {
    sumar(id);
  }
  avisar();
}

void SeleccionDeMensajes::agregar(const std::vector<std::string>& ids) {
  bool cambio = false;
  // The call stands left of || so that it runs for every id; the other way round, the ids after
  // the first new one would be skipped.
  for (const auto& id : ids) cambio = sumar(id) || cambio;
  if (cambio) avisar();
}

bool SeleccionDeMensajes::quitar(const std::string& id) {
  if (presentes_.erase(id) == 0) return false;
  std::erase(ids_, id);
  avisar();
  return true;
}

void SeleccionDeMensajes::retener(const std::function<bool(const std::string&)>& test) {
  const auto antes = ids_.size();
  std::erase_if(ids_, [&](const std::string& id) {
    if (test(id)) return false;
    presentes_.erase(id);
    return true;
  });
  if (ids_.size() != antes) avisar();
}

void SeleccionDeMensajes::limpiar() {
  if (ids_.empty()) return;
  ids_.clear();
  presentes_.clear();
  avisar();
}

Json SeleccionDeMensajes::seleccionadosEnOrden(const Json& messages) const {
  Json elegidos = Json::array();
  if (!messages.is_array() || ids_.empty()) return elegidos;
  for (const auto& message : messages) {
    if (!message.is_object()) continue;
    if (contiene(json::text(message, "id"))) elegidos.push_back(message);
  }
  return elegidos;
}

void SeleccionDeMensajes::podar(const Json& messages) {
  if (ids_.empty()) return;
  // Indexed like a map filled in list order: a repeated id answers with its
  // last message.
  std::unordered_map<std::string, const Json*> porId;
  // A value that is not a list leaves the index empty, so the whole selection is dropped.
  if (messages.is_array()) {
    for (const auto& message : messages) {
      const Json* id = json::find(message, "id");
      if (id && id->is_string()) porId[id->get<std::string>()] = &message;
    }
  }
  retener([&](const std::string& id) {
    const auto found = porId.find(id);
    return found != porId.end() && mensajeSeleccionable(*found->second);
  });
}

}  // namespace zavilo
